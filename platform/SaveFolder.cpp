#include "platform/SaveFolder.h"

#include <cstdio>

#include "platform/GameLog.h"
#include "port/os/Paths.h"
#include "port/services.h"

namespace {

bool EndsWithSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

std::string WithSeparator(std::string path) {
  if (!path.empty() && !EndsWithSeparator(path)) path += '/';
  return path;
}

}  // namespace

bool CreateDirectoryPath(const std::string& path) {
  return port::os::paths::CreateFolders(WithSeparator(path));
}

std::string GetSpecialFolderWithSubfolder(port::os::SpecialFolder kind, const std::string& subfolder) {
  auto* folders = port::Services().folders;
  if (!folders) return {};
  const std::string base = folders->Get(kind);
  if (base.empty()) return {};
  CreateDirectoryPath(base);
  std::string sub = subfolder;
  for (char& c : sub) {
    if (c == '\\') c = '/';
  }
  const std::string result = WithSeparator(WithSeparator(base) + sub);
  CreateDirectoryPath(result);
  return result;
}

bool IsFolderWritable(const std::string& folder) {
  const std::string probe = folder + "writetest.dat";
  FILE* file = port::os::paths::OpenFile(probe, "wb");
  if (!file) return false;
  const size_t written = std::fwrite("test", 1, 5, file);
  const bool flushed = std::fflush(file) == 0;
  const long size = std::ftell(file);
  std::fclose(file);
  port::os::paths::Remove(probe);
  return flushed && size >= 0 && written >= 1;
}

std::string FindSaveFolder(const std::string& subfolder, const std::string& fallback) {
  using port::os::SpecialFolder;
  for (SpecialFolder kind :
       {SpecialFolder::AppData, SpecialFolder::CommonAppData, SpecialFolder::LocalAppData}) {
    const std::string folder = GetSpecialFolderWithSubfolder(kind, subfolder);
    if (!folder.empty() && IsFolderWritable(folder)) return folder;
  }
  GameLog::Instance().Warning("Unable to find suitable folder to save data.");
  // The fallback is a folder too: "." must not turn "app.ini" into ".app.ini".
  return WithSeparator(fallback);
}
