#pragma once
// Reading a checksummed save file (the players file, a player's state file)
// so that a damaged one costs as little as possible: a file that fails its
// check is never read, never overwritten and never deleted. It is renamed
// aside (kept for whoever wants to look at it), and the backup copy that the
// last save kept, when that one passes the check, takes its place.
#include <string>

#include "Kestrum/Core/XMLDocument.h"

namespace Kestrum {

enum class ESaveFileState {
  Good,       // the file passed its check
  Missing,    // no file, and no good backup copy
  Unreadable, // the file exists but cannot be opened (permissions, I/O): left alone
  Restored,   // the file was damaged or missing; its good backup copy was read
  Damaged,    // the file was damaged (and is set aside); no good backup copy
};

struct SCheckedLoad {
  ESaveFileState state = ESaveFileState::Missing;
  // Where the content came from: the file or its backup copy.
  std::string source;
};

// Loads `path` into `document` and checks the root child `checkedName`
// against the document's checksum. On Restored the document holds the
// backup copy, which is also written back to `path` when it can be.
SCheckedLoad LoadCheckedSaveFile(const std::string& path, const std::string& checkedName, XMLDocument& document);

// Saves `document` to `path`. The file it replaces becomes the backup copy
// only when it passes its check; a damaged one is set aside first, so that
// it never takes the place of a good backup copy. False, with errno telling
// why, when the file could not be written.
bool SaveCheckedSaveFile(const XMLDocument& document, const std::string& path, const std::string& checkedName);

// Renames the file to path + "." + why + "-" + a time stamp (and a number
// when that name is taken). False, with a Warning row, when it cannot.
bool SetSaveFileAside(const std::string& path, const std::string& why);

// Removes the file's backup copy, when there is one.
void RemoveSaveFileBackup(const std::string& path);

}  // namespace Kestrum
