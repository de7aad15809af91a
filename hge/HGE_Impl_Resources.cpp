// Ini file, resource files, packs, application paths and folder listings.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hge/HGE_Impl.h"
#include "platform/IniText.h"
#include "platform/NumberText.h"
#include "platform/ZipArchive.h"
#include "port/os/Paths.h"

namespace {

namespace paths = port::os::paths;

// The name must be non-null. A leading slash of either kind, or ':' as the second character as in
// "C:x", makes it absolute; an empty name stops at its first character.
bool IsAbsoluteName(const char* name) {
  return name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':');
}

// MakeAppPath without the shared buffer, so that loading (any thread) and the
// main thread's MakeAppPath calls cannot overwrite each other's result.
std::string AppPathOf(const std::string& appFolder, const char* name) {
  // A null name gives the app folder alone; "data/a.png" gives the app folder followed by
  // "data\a.png". Every '/' becomes '\', the app folder's included.
  std::string path = !name ? appFolder : IsAbsoluteName(name) ? std::string(name) : appFolder + name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change; pack names and pack paths are compared in this case.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

void* ToResourceBuffer(const std::vector<uint8_t>& bytes, uint32_t* size) {
  // At least one byte is allocated, so an empty file still gives a non-null buffer with size 0;
  // the caller releases it with FreeResourceFile.
  void* data = std::malloc(bytes.empty() ? 1 : bytes.size());
  if (!data) return nullptr;
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  if (size) *size = static_cast<uint32_t>(bytes.size());
  return data;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // A folder opens for reading, and its end lies beyond any file's.
  if (paths::IsFolder(path)) return false;
  FILE* file = paths::OpenFile(path, "rb");
  if (!file) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  // The size comes from ftell at the end of the file; the file is rewound before the read, and a
  // short read fails the whole load.
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  return ok;
}

// Folder entries are kept with a trailing '/', which no name can contain.
bool IsFolderEntry(const std::string& entry) { return !entry.empty() && entry.back() == '/'; }

}  // namespace

char* HGE_Impl::MakeAppPath(const char* name) {
  // The result lives in mAppPathBuffer, so it holds only until the next MakeAppPath call.
  mAppPathBuffer = AppPathOf(mAppPath, name);
  return &mAppPathBuffer[0];
}

void* HGE_Impl::LoadResourceFile(const char* name, uint32_t* size) {
  // The lock is held for the whole lookup, and AttachPack and DetachPack take the same lock, so
  // the pack list cannot change during a load.
  std::lock_guard<std::mutex> lock(mResourceMutex);
  // *size stays 0 on every failure.
  if (size) *size = 0;
  if (!name) {
    PostError("Can't load resource: %s", "(null)");
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  // Absolute names skip the packs. Relative names are looked up in list order, which puts the
  // newest attached pack first, since AttachPack inserts at the front.
  if (!IsAbsoluteName(name) && !mPacks.empty()) {
    const std::string wanted = UpperCase(name);
    for (const Pack& pack : mPacks) {
      std::unique_ptr<ZipArchive> zip = ZipArchive::OpenFile(paths::NativePath(pack.file));
      // Each pack is opened anew on every lookup, and a pack that lacks the name is simply passed
      // over.
      if (!zip || !zip->Locate(wanted)) continue;
      // Found in this pack: the disk is not asked, even when reading fails.
      void* data = zip->ReadCurrent(pack.password, bytes) ? ToResourceBuffer(bytes, size) : nullptr;
      if (!data) PostError("Can't load resource: %s", name);
      return data;
    }
  }
  // A name found in no pack is read from disk, relative to the app folder.
  void* data = ReadWholeFile(AppPathOf(mAppPath, name), bytes) ? ToResourceBuffer(bytes, size) : nullptr;
  if (!data) PostError("Can't load resource: %s", name);
  return data;
}

void HGE_Impl::FreeResourceFile(void* data) { std::free(data); }

bool HGE_Impl::AttachPack(const char* file, const char* password) {
  if (!file) return false;
  const std::string absolute = AppPathOf(mAppPath, file);
  // Packs are keyed by their uppercased full path, so "a.zip" and "A.ZIP" name the same pack.
  const std::string upper = UpperCase(absolute);
  {
    std::lock_guard<std::mutex> lock(mResourceMutex);
    for (const Pack& pack : mPacks) {
      if (pack.path == upper) return false;
    }
  }
  // The lock is released while the archive is test-opened, and the pack is attached only if it
  // opens.
  if (!ZipArchive::OpenFile(paths::NativePath(absolute))) return false;
  std::lock_guard<std::mutex> lock(mResourceMutex);
  // Inserting at the front gives the newest pack priority; a null password is stored as an empty
  // one.
  mPacks.insert(mPacks.begin(), Pack{upper, password ? password : "", absolute});
  return true;
}

void HGE_Impl::DetachPack(const char* file) {
  if (!file) return;
  // This is the same key AttachPack stored, so any spelling or case of the name detaches the pack.
  const std::string upper = UpperCase(AppPathOf(mAppPath, file));
  std::lock_guard<std::mutex> lock(mResourceMutex);
  for (auto it = mPacks.begin(); it != mPacks.end(); ++it) {
    if (it->path == upper) {
      mPacks.erase(it);
      return;
    }
  }
}

void HGE_Impl::DetachAllPacks() {
  std::lock_guard<std::mutex> lock(mResourceMutex);
  mPacks.clear();
}

char* HGE_Impl::ListFiles(const char* wildcard) {
  if (wildcard) {
    mListing.clear();
    mListingNext = 0;
    // A non-null wildcard starts a new listing, with folders marked by a trailing '/'; a null one
    // continues the last listing, which ListFiles and ListFolders share.
    for (const paths::FolderEntry& entry : paths::ListFolder(AppPathOf(mAppPath, wildcard))) {
      mListing.push_back(entry.isFolder ? entry.name + "/" : entry.name);
    }
  }
  while (mListingNext < mListing.size()) {
    const std::string& entry = mListing[mListingNext++];
    if (IsFolderEntry(entry)) continue;
    mListingName = entry;
    // The returned pointer refers into mListingName and holds until the next call.
    return &mListingName[0];
  }
  // An exhausted listing is cleared, so further null calls return null until a new wildcard is
  // given.
  mListing.clear();
  mListingNext = 0;
  return nullptr;
}

char* HGE_Impl::ListFolders(const char* wildcard) {
  if (wildcard) {
    mListing.clear();
    mListingNext = 0;
    for (const paths::FolderEntry& entry : paths::ListFolder(AppPathOf(mAppPath, wildcard))) {
      mListing.push_back(entry.isFolder ? entry.name + "/" : entry.name);
    }
  }
  while (mListingNext < mListing.size()) {
    const std::string& entry = mListing[mListingNext++];
    // Files, "./" and "../" are skipped, and the trailing '/' is cut from the name returned.
    if (!IsFolderEntry(entry) || entry == "./" || entry == "../") continue;
    mListingName = entry.substr(0, entry.size() - 1);
    return &mListingName[0];
  }
  mListing.clear();
  mListingNext = 0;
  return nullptr;
}

// --- ini file ---

namespace {

bool ReadIni(const std::string& iniFile, const char* section, const char* key, std::string& value) {
  // Without an ini file or with a null section or key this is false, so every reader falls back to
  // its default.
  return !iniFile.empty() && section && key && ReadIniValue(iniFile, section, key, value);
}

void WriteIni(const std::string& iniFile, const char* section, const char* key, const std::string& value) {
  if (!iniFile.empty() && section && key) WriteIniValue(iniFile, section, key, value);
}

}  // namespace

void HGE_Impl::WriteIniInt(const char* section, const char* key, int value) {
  WriteIni(mIniFile, section, key, std::to_string(value));
}

int HGE_Impl::ReadIniInt(const char* section, const char* key, int defaultValue) {
  std::string value;
  // A missing or empty value gives the default; otherwise the leading integer of the text is
  // parsed.
  if (!ReadIni(mIniFile, section, key, value) || value.empty()) return defaultValue;
  return ParseLeadingInt(value);
}

void HGE_Impl::WriteIniFloat(const char* section, const char* key, float value) {
  // The float is written as FormatFixed(value, 6).
  WriteIni(mIniFile, section, key, FormatFixed(value, 6));
}

float HGE_Impl::ReadIniFloat(const char* section, const char* key, float defaultValue) {
  std::string value;
  if (!ReadIni(mIniFile, section, key, value) || value.empty()) return defaultValue;
  return static_cast<float>(ParseLeadingDouble(value));
}

void HGE_Impl::WriteIniString(const char* section, const char* key, const char* value) {
  WriteIni(mIniFile, section, key, value ? value : "");
}

char* HGE_Impl::ReadIniString(const char* section, const char* key, const char* defaultValue) {
  std::string value;
  if (ReadIni(mIniFile, section, key, value)) {
    // A found value is cut to 255 characters; a found empty value gives "" rather than the
    // default.
    mIniStringBuffer = value.substr(0, 255);
  } else {
    mIniStringBuffer = defaultValue ? defaultValue : "";
  }
  // The pointer refers into mIniStringBuffer, which the next ReadIniString call overwrites.
  return &mIniStringBuffer[0];
}
