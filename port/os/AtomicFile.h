#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Files that two copies of the game may write at once (the game log, the
// settings file, saves, the console history, copies into the player's
// folders) are written whole under a temporary name of the writer's own and
// renamed into place, so that a failed or cut write leaves the previous file;
// a WriteLock on the file's folder makes each read-change-write of one
// writer whole before the next one starts. The time a write takes, the wait
// for the lock included, is the caller's own work: a script that saves for
// ever runs out of its time like any endless loop.
namespace port::os {

// An exclusive advisory lock (flock) on the folder that holds `path`, for as
// long as the object lives. Other processes and other threads wait for it;
// the thread that holds it may lock the same folder again. A folder that
// cannot be opened or locked is written without the lock.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path);
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  std::string folder_;
};

enum class WriteMode {
  Replace,      // the new file takes the place of an old one
  KeepExisting  // an existing file is left as it is (and the write fails)
};

enum class Durability {
  Cached,  // the system writes the file out when it likes (logs, settings)
  Synced   // the file reaches the disk before it takes the old one's name, and
           // the folder with the new name after: a machine that stops at any
           // moment leaves the old file or the new one whole (saves)
};

// Writes what `write` puts into a new temporary file beside `path` and
// renames that over `path`. False, with `path` unchanged, no temporary file
// left and errno telling why, when `write` returns false or any step fails.
// Only a regular file, or nothing, is replaced: whatever NotAFileAt names is
// refused (errno EISDIR for a folder, EINVAL for the rest) with a Warning.
// Callers that read the file first hold a WriteLock of it around both;
// otherwise one is taken.
bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                 WriteMode mode = WriteMode::Replace, Durability durability = Durability::Cached);
bool ReplaceFile(const std::string& path, const std::string& bytes, WriteMode mode = WriteMode::Replace,
                 Durability durability = Durability::Cached);

// What stands at `path` that is not a regular file, following links: "a
// folder", "a pipe", "a socket" or "a device"; null for a regular file and
// for nothing at all (a link to nothing included).
const char* NotAFileAt(const std::string& path);

// The call that puts what was written to an open file or folder on the disk
// (fsync, 0 on success); tests put a recording one in its place. Returns the
// one it replaces.
using SyncFunction = std::function<int(int fd)>;
SyncFunction SetSyncFunction(SyncFunction sync);

// Removes from `folder` and its sub-folders the temporary files that
// ReplaceFile leaves when its process is killed mid-write ("<file>.<pid>-<n>.tmp"):
// those of processes no longer running, and this process's own that no write
// of it is using. Files of running processes and every other file stay.
// Returns the names removed, as paths below `folder`.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder);

// The whole file, read in blocks; false when it is missing, not a regular
// file, or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace port::os
