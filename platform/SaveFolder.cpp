#include "platform/SaveFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/GameLog.h"
#include "platform/SaveProblemNotice.h"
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

// Why the write probe fails, and the system error behind it; "" when the
// folder is writable.
std::string ProbeProblem(const std::string& folder, int& error) {
  const std::string probe = WithSeparator(folder) + "writetest.dat";
  FILE* file = port::os::paths::OpenFile(probe, "wb");
  if (!file) {
    error = errno;
    return "a file cannot be made in it: " + ErrorText(error);
  }
  const size_t written = std::fwrite("test", 1, 5, file);
  const bool flushed = std::fflush(file) == 0;
  error = errno;
  const long size = std::ftell(file);
  std::fclose(file);
  port::os::paths::Remove(probe);
  if (!flushed || written < 1) return "a file cannot be written in it: " + ErrorText(error);
  if (size < 0) return "a file written in it cannot be measured";
  error = 0;
  return std::string();
}

// Why a candidate for the save folder, made when missing, cannot be used.
std::string SaveFolderProblem(const std::string& folder, int& error) {
  if (!port::os::paths::IsFolder(folder) && !port::os::paths::CreateFolders(folder)) {
    error = errno;
    return "it cannot be made: " + ErrorText(error);
  }
  return ProbeProblem(folder, error);
}

std::string Shown(const std::string& folder) { return port::os::paths::DisplayPath(folder); }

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
  int error = 0;
  return ProbeProblem(folder, error);
}

bool IsFolderWritable(const std::string& folder) { return FolderWriteProblem(folder).empty(); }

std::string FindSaveFolder(const std::string& subfolder, const std::string& fallback, const std::string& playersFile) {
  using port::os::SpecialFolder;
  // Folders passed over although they hold the players' files, with why.
  std::vector<std::pair<std::string, int>> playersLeft;
  const auto chosen = [&playersLeft](const std::string& folder) {
    for (const auto& left : playersLeft) SaveProblemNotice::Instance().PlayersLeftBehind(left.first, left.second, folder);
    return folder;
  };
  for (SpecialFolder kind :
       {SpecialFolder::AppData, SpecialFolder::CommonAppData, SpecialFolder::LocalAppData}) {
    const std::string folder = GetSpecialFolderWithSubfolder(kind, subfolder);
    if (folder.empty()) continue;  // the system has no such folder
    int error = 0;
    const std::string problem = SaveFolderProblem(folder, error);
    if (problem.empty()) return chosen(folder);
    // Another folder would start a second set of the players' files, and
    // the players would seem gone: a folder that holds them stays in use as
    // long as they can be read.
    if (!playersFile.empty() && port::os::paths::Exists(folder + playersFile)) {
      if (FILE* players = port::os::paths::OpenFile(folder + playersFile, "rb")) {
        std::fclose(players);
        GameLog::Instance().Warning("The save folder \"" + Shown(folder) + "\" holds the players' files but " +
                                    problem + "; it stays in use and saves will fail");
        SaveProblemNotice::Instance().Failed(folder, error);
        return chosen(folder);
      }
      playersLeft.emplace_back(folder, errno);
    }
    // The players' files would be looked for elsewhere from now on: say why.
    GameLog::Instance().Warning("The save folder \"" + Shown(folder) + "\" cannot be used: " + problem);
  }
  GameLog::Instance().Warning("Unable to find suitable folder to save data.");
  // The fallback is a folder too: "." must not turn "app.ini" into ".app.ini".
  const std::string folder = WithSeparator(fallback);
  if (!folder.empty()) {
    int error = 0;
    const std::string problem = SaveFolderProblem(folder, error);
    if (!problem.empty()) {
      GameLog::Instance().Warning("The save folder \"" + Shown(folder) + "\" cannot be used either (" + problem +
                                  "); nothing is saved");
    }
  }
  return chosen(folder);
}
