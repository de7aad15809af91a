/*
 * Loads and saves checksummed XML save files with recovery. LoadCheckedSaveFile tries the file,
 * then its backup copy, sets a damaged file aside and writes the file again from a good backup.
 * SaveCheckedSaveFile sets a damaged existing file aside before overwriting it. SetSaveFileAside
 * and RemoveSaveFileBackup are also called directly by the profile code.
 */
#include "src/Base/GameManager/CheckedSaveFile.h"

#include <ctime>

#include "platform/GameLog.h"
#include "port/os/Paths.h"
#include "src/Base/GameManager/XmlChecksum.h"

namespace Kestrum {

namespace {

namespace paths = port::os::paths;

std::string Shown(const std::string& path) { return paths::DisplayPath(path); }

bool LoadsClean(const std::string& path, const std::string& checkedName, XMLDocument& document) {
  return document.Load(path) && !IsXmlCorrupted(document, checkedName);
}

// The stamp is 15 characters, well inside the 32-byte buffer, and in local time.
std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace

SCheckedLoad LoadCheckedSaveFile(const std::string& path, const std::string& checkedName, XMLDocument& document) {
  if (LoadsClean(path, checkedName, document)) return {ESaveFileState::Good, path};

  const bool exists = paths::Exists(path);
  // Only an existing file that cannot be opened counts as Unreadable; it is neither renamed nor
  // replaced.
  if (exists && document.GetErrorId() == XMLDocument::ERROR_OPENING_FILE) {
    GameLog::Instance().Error("Cannot open the save file \"" + Shown(path) + "\"; it is left as it is");
    return {ESaveFileState::Unreadable, path};
  }

  const std::string backup = XMLDocument::BackupPath(path);
  // The backup is parsed into its own document, so the caller's document is replaced only when the
  // backup is good.
  XMLDocument fromBackup(document.GetRootElement()->GetName());
  const bool backupGood = paths::Exists(backup) && LoadsClean(backup, checkedName, fromBackup);
  if (exists) {
    GameLog::Instance().Error("The save file \"" + Shown(path) + "\" is damaged" +
                              (backupGood ? "; its backup copy is used" : " and has no good backup copy"));
    // Renamed even when no good backup exists; the result is ignored, so a failed rename leaves
    // the file where it was.
    SetSaveFileAside(path, "corrupt");
  }
  // A damaged file without a good backup gives Damaged; no file and no good backup gives Missing.
  if (!backupGood) return {exists ? ESaveFileState::Damaged : ESaveFileState::Missing, path};

  if (!exists) GameLog::Instance().Warning("The save file \"" + Shown(path) + "\" is missing; its backup copy is used");
  document = fromBackup;
  // The file itself holds the good content again; when this fails, the next
  // start finds the backup copy the same way.
  if (!paths::Exists(path)) fromBackup.Save(path);
  // The source names the backup, telling the caller where the content came from.
  return {ESaveFileState::Restored, backup};
}

bool SaveCheckedSaveFile(const XMLDocument& document, const std::string& path, const std::string& checkedName) {
  XMLDocument current(document.GetRootElement()->GetName());
  // A file that cannot be opened is left to the save, which reports it.
  if (paths::Exists(path) && !LoadsClean(path, checkedName, current) &&
      current.GetErrorId() != XMLDocument::ERROR_OPENING_FILE) {
    GameLog::Instance().Error("The save file \"" + Shown(path) + "\" was damaged before it was saved again");
    SetSaveFileAside(path, "corrupt");
  }
  return document.Save(path);
}

bool SetSaveFileAside(const std::string& path, const std::string& why) {
  const std::string base = path + "." + why + "-" + TimeStamp();
  std::string aside = base;
  // A second aside in the same second gets "-2", then "-3", so no earlier copy is overwritten.
  for (int n = 2; paths::Exists(aside); ++n) aside = base + "-" + std::to_string(n);
  if (paths::Rename(path, aside)) {
    GameLog::Instance().Warning("The save file \"" + Shown(path) + "\" is kept as \"" + Shown(aside) + "\"");
    return true;
  }
  GameLog::Instance().Warning("Cannot set the save file \"" + Shown(path) + "\" aside");
  return false;
}

void RemoveSaveFileBackup(const std::string& path) {
  const std::string backup = XMLDocument::BackupPath(path);
  if (paths::Exists(backup) && !paths::Remove(backup)) {
    GameLog::Instance().Warning("Cannot remove the backup copy \"" + Shown(backup) + "\"");
  }
}

}  // namespace Kestrum
