/*
 * Puts game-supplied files onto the player's desktop: a wallpaper chosen by screen shape, a screen
 * saver, and copies into the Documents, Music and Pictures folders. Source names are resolved
 * against the application folder. Desktop and folder services come from port::Services and may be
 * absent; then the operation fails and is logged. The two-name wallpaper variant decodes the
 * image, writes it as a BMP into Documents (or the log folder) and places it without overwriting a
 * different file of that name.
 */
#include "platform/DesktopIntegration.h"

#include <cctype>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <system_error>

#include "hge/HGE_Impl.h"
#include "platform/DisplayModes.h"
#include "platform/GameLog.h"
#include "platform/SaveFolder.h"
#include "port/gfx/Image.h"
#include "port/os/AtomicFile.h"
#include "port/os/Paths.h"
#include "port/os/Shell.h"
#include "port/services.h"

namespace {

namespace paths = port::os::paths;

// The order is the index into the suffix and choice arrays of SetSystemWallpaper.
enum class ScreenKind { Is1024, Smaller, Larger, Wide };

// Any screen that is not exactly 4:3 counts as wide; among 4:3 screens the
// width decides.
ScreenKind ClassifyScreen() {
  int width = 0, height = 0;
  GetScreenSize(width, height);
  // 1024x768 and 1280x960 divide to exactly 4.0 / 3.0. 1280x800, 1280x1024 and a zero height all
  // count as Wide.
  if (height <= 0 || static_cast<double>(width) / height != 4.0 / 3.0) return ScreenKind::Wide;
  if (width == 1024) return ScreenKind::Is1024;
  return width < 1024 ? ScreenKind::Smaller : ScreenKind::Larger;
}

void SetWallpaperFile(const std::string& path) {
  auto* desktop = port::Services().desktop;
  if (!desktop || !desktop->SetWallpaper(paths::NativePath(path))) {
    port::Log("Unable to set the desktop wallpaper: " + path);
  }
}

// "a.EXE" gives "exe". A name without a dot, or "dir.v/file" where the last dot comes before a
// separator, gives an empty string.
std::string LowerExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return {};
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

void SaveResourceInto(port::os::SpecialFolder kind, const char* what, const std::string& source,
                      const std::string& targetName) {
  if (!CopyResourceToSpecialFolder(source, targetName, kind)) {
    port::Log(std::string("Unable to copy ") + source + " into the " + what +
                                " folder as " + targetName);
  }
}

// The image's bytes through the kernel (its packs, then the disk), or from the
// disk when there is no kernel.
bool LoadImageBytes(const std::string& name, std::vector<uint8_t>& bytes) {
  if (pHGE) {
    uint32_t size = 0;
    void* data = pHGE->LoadResourceFile(name.c_str(), &size);
    if (!data) return false;
    bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    pHGE->FreeResourceFile(data);
    return true;
  }
  FILE* file = paths::OpenFile(GetModuleFolder() + name, "rb");
  if (!file) return false;
  uint8_t buffer[4096];
  // The file is read in 4 KB blocks until fread returns 0.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(file);
  return true;
}

// "img/sky.v2.png" gives "sky.v2": the folder and the last extension are dropped.
std::string Stem(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = stem.find_last_of('.');
  return dot == std::string::npos ? stem : stem.substr(0, dot);
}

bool SameBytes(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Files of differing sizes return false without any bytes being read.
  if (fs::file_size(a, error) != fs::file_size(b, error) || error) return false;
  FILE* fa = std::fopen(a.c_str(), "rb");
  FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa && fb;
  // Sizes are equal, so both files reach EOF together. A mismatch, or a file that failed to open,
  // ends the loop with false.
  for (int ca = 0, cb = 0; same && ca != EOF; same = ca == cb) {
    ca = std::fgetc(fa);
    cb = std::fgetc(fb);
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

// Moves the new file to folder + stem + ".bmp"; a different file of that name
// (the player's own) is kept and the new one takes a numbered name instead.
bool PlaceBitmap(const std::string& temp, const std::string& folder, const std::string& stem,
                 std::string& placed) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Tries stem.bmp, stem-2.bmp, and so on up to stem-100.bmp. An identical file already there is
  // reused and the new one deleted. After 100 different files it gives up.
  for (int n = 1; n <= 100; ++n) {
    placed = paths::NativePath(folder + stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".bmp");
    if (!fs::exists(placed, error)) {
      fs::rename(temp, placed, error);
      return !error;
    }
    if (SameBytes(temp, placed)) {
      fs::remove(temp, error);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string GetModuleFolder() { return paths::ApplicationFolder(); }

bool CopyResourceToSpecialFolder(const std::string& source, const std::string& targetName,
                                 port::os::SpecialFolder kind) {
  auto* folders = port::Services().folders;
  if (!folders) return false;
  const std::string folder = folders->Get(kind);
  // The folder must be known and must exist.
  if (folder.empty() || !paths::IsFolder(folder)) return false;
  // The name comes from a script: it may only name a file inside the folder.
  std::string target;
  if (!paths::ResolveUnder(folder, targetName, target)) return false;
  const std::string from = paths::NativePath(GetModuleFolder() + source);

  // Copied beside the target first, so that a failed copy leaves the old file.
  std::FILE* in = paths::OpenFile(GetModuleFolder() + source, "rb");
  if (!in) return false;
  // The callback returns false on a short write or on a read error on the source.
  const bool copied = port::os::ReplaceFile(target, [in](std::FILE* out) {
    char block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, in)) > 0;) {
      if (std::fwrite(block, 1, n, out) != n) return false;
    }
    return !std::ferror(in);
  });
  // The source is closed whether or not the copy succeeded.
  std::fclose(in);
  return copied;
}

void SetSystemWallpaper(const std::string& name) {
  // Indexed by ScreenKind. "sky" on a 1920x1080 screen becomes "sky-1280x800.bmp".
  static const char* const kSuffix[] = {"-1024x768.bmp", "-800x600.bmp", "-1280x960.bmp", "-1280x800.bmp"};
  SetWallpaperFile(GetModuleFolder() + name + kSuffix[static_cast<int>(ClassifyScreen())]);
}

void SetSystemWallpaper(const std::string& for1024, const std::string& forSmaller,
                        const std::string& forLarger, const std::string& forWide) {
  const std::string* choice[] = {&for1024, &forSmaller, &forLarger, &forWide};
  SetWallpaperFile(GetModuleFolder() + *choice[static_cast<int>(ClassifyScreen())]);
}

bool SetSystemWallpaper(const std::string& for4to3, const std::string& forOther) {
  const std::string app = GetModuleFolder();
  // This fails early only when neither file exists. The chosen one may still be missing and then
  // fails to load below.
  if (!paths::Exists(app + for4to3) && !paths::Exists(app + forOther)) return false;
  int width = 0, height = 0;
  GetScreenSize(width, height);
  const bool is4to3 = height > 0 && static_cast<double>(width) / height == 4.0 / 3.0;
  const std::string& chosen = is4to3 ? for4to3 : forOther;

  auto* folders = port::Services().folders;
  std::string folder = folders ? folders->Get(port::os::SpecialFolder::Personal) : std::string();
  // When Documents is unknown or not writable, the log folder is used.
  if (folder.empty() || !IsFolderWritable(folder)) folder = GameLog::Instance().Folder();

  std::vector<uint8_t> bytes;
  port::gfx::DecodedImage image;
  if (!LoadImageBytes(chosen, bytes) ||
      port::gfx::DecodeImage(bytes.data(), bytes.size(), false, &image) != port::gfx::result::Ok) {
    port::Log("Unable to read the wallpaper image " + chosen);
    return false;
  }
  // The temporary file sits in the target folder so that PlaceBitmap's rename stays within one
  // folder.
  const std::string temp = paths::NativePath(folder + Stem(chosen) + ".bmp.part");
  std::string placed;
  bool saved = false;
  {
    // Another copy of the game choosing a name in the folder waits.
    port::os::WriteLock lock(temp);
    // Writes srcWidth by srcHeight pixels as 24-bit, taking rows that are image.width * 4 bytes
    // apart in the BGRA buffer.
    saved = port::gfx::WriteBmp(temp, image.bgra.data(), image.srcWidth, image.srcHeight, image.width * 4, 24) &&
            PlaceBitmap(temp, folder, Stem(chosen), placed);
    std::error_code error;
    // After a successful placement the temporary file is already gone, renamed or deleted; it is
    // removed here only when saving failed.
    if (!saved) std::filesystem::remove(temp, error);
  }
  if (!saved) {
    port::Log("Unable to save the wallpaper image into " + folder);
    return false;
  }
  auto* desktop = port::Services().desktop;
  if (!desktop || !desktop->SetWallpaper(placed)) {
    port::Log("Unable to set the desktop wallpaper: " + placed);
    return false;
  }
  return true;
}

void SetSystemScreenSaver(const std::string& name) {
  // The test is case-insensitive, so ".EXE" is refused as well.
  if (LowerExtension(name) == "exe") {
    GameLog::Instance().Warning("A Windows program cannot be started as a screen saver: " + name);
    return;
  }
  auto* desktop = port::Services().desktop;
  if (!desktop || !desktop->SetScreenSaver(paths::NativePath(GetModuleFolder() + name))) {
    port::Log("Unable to set the screen saver: " + name);
  }
}

void SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& targetName) {
  // Each of these wrappers passes a folder kind, plus a label that is used only in the failure
  // log.
  SaveResourceInto(port::os::SpecialFolder::Personal, "Documents", source, targetName);
}

void SaveResourceIntoMyMusicFolder(const std::string& source, const std::string& targetName) {
  SaveResourceInto(port::os::SpecialFolder::MyMusic, "Music", source, targetName);
}

void SaveResourceIntoMyPicturesFolder(const std::string& source, const std::string& targetName) {
  SaveResourceInto(port::os::SpecialFolder::MyPictures, "Pictures", source, targetName);
}
