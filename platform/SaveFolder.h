#pragma once
#include <string>

#include "port/os/SpecialFolders.h"

// The folder for the player's files: the first of the user's application
// data folder, the shared one and the user's local one whose sub-folder can
// be made and written; each one passed over leaves a Warning row saying why.
// When none can, the fallback (made when missing). Paths end in a separator;
// sub-folders may be written with '\' or '/'.
// A candidate that holds `playersFile` (a path below it) is where the
// players' files are: it is kept even when it cannot be written, as long as
// that file can be read, and the player is told on screen that saves will
// fail (SaveProblemNotice); one passed over because its players file cannot
// be read is told on screen too, with the folder used instead.
std::string FindSaveFolder(const std::string& subfolder, const std::string& fallback,
                           const std::string& playersFile = std::string());

// The special folder (created when missing) followed by the sub-folder,
// every level of which is created; "" when the system has no such folder.
std::string GetSpecialFolderWithSubfolder(port::os::SpecialFolder kind, const std::string& subfolder);

// Creates every level of the folder path; true when it exists afterwards.
bool CreateDirectoryPath(const std::string& path);

// The write probe: "writetest.dat" is created, written, measured and deleted.
bool IsFolderWritable(const std::string& folder);
// Why the probe fails, in words for a log row ("a file cannot be written in
// it: No space left on device"); "" when the folder is writable. A missing
// folder is made first.
std::string FolderWriteProblem(const std::string& folder);
