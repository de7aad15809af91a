#include "platform/SaveFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// The system's words for an error, with one of our own for a name the file
// system cannot take.
std::string ErrorText(int error) {
  if (error == EILSEQ) return "its path is not valid UTF-8";
  char buffer[256];
  return strerror_r(error, buffer, sizeof buffer);
}

// Why a candidate for the save folder, made when missing, cannot be used.
std::string SaveFolderProblem(const std::string& folder) {
  if (!port::os::paths::IsFolder(folder) && !port::os::paths::CreateFolders(folder)) {
    return "it cannot be made: " + ErrorText(errno);
  }
  return FolderWriteProblem(folder);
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

std::string FolderWriteProblem(const std::string& folder) {
  const std::string probe = WithSeparator(folder) + "writetest.dat";
  FILE* file = port::os::paths::OpenFile(probe, "wb");
  if (!file) return "a file cannot be made in it: " + ErrorText(errno);
  const size_t written = std::fwrite("test", 1, 5, file);
  const bool flushed = std::fflush(file) == 0;
  const int flushError = errno;
  const long size = std::ftell(file);
  std::fclose(file);
  port::os::paths::Remove(probe);
  if (!flushed || written < 1) return "a file cannot be written in it: " + ErrorText(flushError);
  if (size < 0) return "a file written in it cannot be measured";
  return std::string();
}

bool IsFolderWritable(const std::string& folder) { return FolderWriteProblem(folder).empty(); }

std::string FindSaveFolder(const std::string& subfolder, const std::string& fallback) {
  using port::os::SpecialFolder;
  for (SpecialFolder kind :
       {SpecialFolder::AppData, SpecialFolder::CommonAppData, SpecialFolder::LocalAppData}) {
    const std::string folder = GetSpecialFolderWithSubfolder(kind, subfolder);
    if (folder.empty()) continue;  // the system has no such folder
    const std::string problem = SaveFolderProblem(folder);
    if (problem.empty()) return folder;
    // The players' files would be looked for elsewhere from now on: say why.
    GameLog::Instance().Warning("The save folder \"" + port::os::paths::DisplayPath(folder) +
                                "\" cannot be used: " + problem);
  }
  GameLog::Instance().Warning("Unable to find suitable folder to save data.");
  // The fallback is a folder too: "." must not turn "app.ini" into ".app.ini".
  const std::string folder = WithSeparator(fallback);
  if (!folder.empty()) {
    const std::string problem = SaveFolderProblem(folder);
    if (!problem.empty()) {
      GameLog::Instance().Warning("The save folder \"" + port::os::paths::DisplayPath(folder) +
                                  "\" cannot be used either (" + problem + "); nothing is saved");
    }
  }
  return folder;
}
