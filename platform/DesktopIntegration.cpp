#include "platform/DesktopIntegration.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/DisplayModes.h"
#include "platform/GameLog.h"
#include "port/os/Paths.h"
#include "port/os/Shell.h"
#include "port/services.h"

namespace {

namespace paths = port::os::paths;

enum class ScreenKind { Is1024, Smaller, Larger, Wide };

// Any screen that is not exactly 4:3 counts as wide; among 4:3 screens the
// width decides.
ScreenKind ClassifyScreen() {
  int width = 0, height = 0;
  GetScreenSize(width, height);
  if (height <= 0 || static_cast<double>(width) / height != 4.0 / 3.0) return ScreenKind::Wide;
  if (width == 1024) return ScreenKind::Is1024;
  return width < 1024 ? ScreenKind::Smaller : ScreenKind::Larger;
}

void SetWallpaperFile(const std::string& path) {
  auto* desktop = port::Services().desktop;
  if (!desktop || !desktop->SetWallpaper(paths::NativePath(path))) {
    GameLog::Instance().Warning("Unable to set the desktop wallpaper: " + path);
  }
}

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
    GameLog::Instance().Warning(std::string("Unable to copy ") + source + " into the " + what +
                                " folder as " + targetName);
  }
}

}  // namespace

std::string GetModuleFolder() { return paths::ApplicationFolder(); }

bool CopyResourceToSpecialFolder(const std::string& source, const std::string& targetName,
                                 port::os::SpecialFolder kind) {
  auto* folders = port::Services().folders;
  if (!folders) return false;
  const std::string folder = folders->Get(kind);
  if (folder.empty() || !paths::IsFolder(folder)) return false;
  // The name comes from a script: it may only name a file inside the folder.
  std::string target;
  if (!paths::ResolveUnder(folder, targetName, target)) return false;
  const std::string from = paths::NativePath(GetModuleFolder() + source);

  // Copied beside the target first, so that a failed copy leaves the old file.
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string temp = target + ".part";
  if (!fs::is_regular_file(from, error) ||
      !fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error)) {
    fs::remove(temp, error);
    return false;
  }
  fs::rename(temp, target, error);
  if (error) {
    fs::remove(temp, error);
    return false;
  }
  return true;
}

void SetSystemWallpaper(const std::string& name) {
  static const char* const kSuffix[] = {"-1024x768.bmp", "-800x600.bmp", "-1280x960.bmp", "-1280x800.bmp"};
  SetWallpaperFile(GetModuleFolder() + name + kSuffix[static_cast<int>(ClassifyScreen())]);
}

void SetSystemWallpaper(const std::string& for1024, const std::string& forSmaller,
                        const std::string& forLarger, const std::string& forWide) {
  const std::string* choice[] = {&for1024, &forSmaller, &forLarger, &forWide};
  SetWallpaperFile(GetModuleFolder() + *choice[static_cast<int>(ClassifyScreen())]);
}

void SetSystemScreenSaver(const std::string& name) {
  if (LowerExtension(name) == "exe") {
    GameLog::Instance().Warning("A Windows program cannot be started as a screen saver: " + name);
    return;
  }
  auto* desktop = port::Services().desktop;
  if (!desktop || !desktop->SetScreenSaver(paths::NativePath(GetModuleFolder() + name))) {
    GameLog::Instance().Warning("Unable to set the screen saver: " + name);
  }
}

void SaveResourceIntoMyDocumetsFolder(const std::string& source, const std::string& targetName) {
  SaveResourceInto(port::os::SpecialFolder::Personal, "Documents", source, targetName);
}

void SaveResourceIntoMyMusicFolder(const std::string& source, const std::string& targetName) {
  SaveResourceInto(port::os::SpecialFolder::MyMusic, "Music", source, targetName);
}

void SaveResourceIntoMyPicturesFolder(const std::string& source, const std::string& targetName) {
  SaveResourceInto(port::os::SpecialFolder::MyPictures, "Pictures", source, targetName);
}
