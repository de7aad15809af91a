#include "port/os/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "port/os/Paths.h"
#include "port/services.h"

namespace port::os {

namespace {

struct HeldFolder {
  int fd = -1;
  int depth = 0;
};

// Folders this thread has locked. flock conflicts between two opens of one
// folder even inside one process, so a second lock of a folder the thread
// already holds must reuse the first.
thread_local std::map<std::string, HeldFolder> tHeld;

std::string FolderOf(const std::string& native) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

// The folder's one spelling, so that "a/./b" and "a/b" share their lock.
std::string CanonicalFolder(const std::string& path) {
  const std::string native = paths::NativePath(path);
  if (native.empty()) return {};
  char resolved[PATH_MAX];
  return realpath(FolderOf(native).c_str(), resolved) ? std::string(resolved) : std::string();
}

const char kTemporarySuffix[] = ".tmp";

// A name no other writer uses: this process's id and a count.
std::string TemporaryName(const std::string& native) {
  static std::atomic<unsigned> counter{0};
  return native + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + kTemporarySuffix;
}

// This process's temporary files that a write is using now.
std::mutex gWritingMutex;
std::set<std::string> gWriting;

void StartWriting(const std::string& temp) {
  std::lock_guard<std::mutex> lock(gWritingMutex);
  gWriting.insert(temp);
}

void EndWriting(const std::string& temp) {
  std::lock_guard<std::mutex> lock(gWritingMutex);
  gWriting.erase(temp);
}

bool IsWriting(const std::string& temp) {
  std::lock_guard<std::mutex> lock(gWritingMutex);
  return gWriting.count(temp) != 0;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id of a name TemporaryName made; 0 for any other name.
pid_t WriterOf(const std::string& name) {
  const size_t suffix = name.size() - (sizeof kTemporarySuffix - 1);
  if (name.size() <= sizeof kTemporarySuffix || name.compare(suffix, std::string::npos, kTemporarySuffix) != 0) {
    return 0;
  }
  const size_t dot = name.rfind('.', suffix - 1);
  if (dot == std::string::npos || dot == 0) return 0;
  const std::string tag = name.substr(dot + 1, suffix - dot - 1);
  const size_t dash = tag.find('-');
  if (dash == std::string::npos || !AllDigits(tag.substr(0, dash)) || !AllDigits(tag.substr(dash + 1))) return 0;
  if (dash > 9) return 0;  // more digits than a process id has
  return static_cast<pid_t>(std::stol(tag.substr(0, dash)));
}

SyncFunction& Sync() {
  static SyncFunction sync = [](int fd) { return fsync(fd); };
  return sync;
}

// The folder's entry of a name just changed, on the disk. A folder that
// cannot be synced leaves a Warning: the file is in place, but a machine that
// stops now may come back with the old one.
void SyncFolderOf(const std::string& native) {
  const std::string folder = FolderOf(native);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = fd >= 0 && Sync()(fd) == 0;
  const int error = errno;
  if (fd >= 0) close(fd);
  if (!synced) {
    port::Log(port::LogLevel::Warning, "The folder \"" + folder + "\" cannot be written to the disk: " +
                                           std::strerror(error));
  }
}

bool IsRunning(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

void RemoveStaleIn(const std::string& folder, const std::string& shownAs, int levels,
                   std::vector<std::string>& removed) {
  for (const paths::FolderEntry& entry : paths::ListFolder(folder + "*")) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = folder + entry.name;
    if (entry.isFolder) {
      struct stat st;
      const std::string native = paths::NativePath(path);
      const bool link = !native.empty() && lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
      if (levels > 0 && !link) RemoveStaleIn(path + "/", shownAs + entry.name + "/", levels - 1, removed);
      continue;
    }
    const pid_t writer = WriterOf(entry.name);
    if (writer <= 0) continue;
    const std::string native = paths::NativePath(path);
    const bool stale = writer == getpid() ? !IsWriting(native) : !IsRunning(writer);
    if (stale && paths::Remove(path)) removed.push_back(shownAs + entry.name);
  }
}

bool RenameInto(const std::string& temp, const std::string& target, WriteMode mode) {
  if (mode == WriteMode::Replace) return std::rename(temp.c_str(), target.c_str()) == 0;
  // A hard link never replaces what is there; file systems without links
  // rely on the lock.
  if (link(temp.c_str(), target.c_str()) == 0) {
    unlink(temp.c_str());
    return true;
  }
  if (errno == EEXIST || access(target.c_str(), F_OK) == 0) return false;
  return std::rename(temp.c_str(), target.c_str()) == 0;
}

}  // namespace

WriteLock::WriteLock(const std::string& path) : folder_(CanonicalFolder(path)) {
  if (folder_.empty()) return;
  HeldFolder& held = tHeld[folder_];
  if (held.depth++ > 0) return;
  held.fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held.fd < 0) return;
  while (flock(held.fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

WriteLock::~WriteLock() {
  if (folder_.empty()) return;
  auto it = tHeld.find(folder_);
  if (it == tHeld.end() || --it->second.depth > 0) return;
  if (it->second.fd >= 0) close(it->second.fd);  // releases the lock
  tHeld.erase(it);
}

bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write, WriteMode mode,
                 Durability durability) {
  const std::string target = paths::NativePath(path);
  if (target.empty()) return false;
  WriteLock lock(path);
  // A device, a pipe or a socket would be gone, a plain file in its place.
  if (const char* what = NotAFileAt(path)) {
    port::Log(port::LogLevel::Warning,
              "\"" + paths::DisplayPath(path) + "\" is " + what + ", not a file: it is not written over");
    errno = std::strcmp(what, "a folder") == 0 ? EISDIR : EINVAL;
    return false;
  }
  paths::OwnChange change(target);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temp = TemporaryName(target);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;  // a stale file of a crashed writer: next name
  }
  if (fd < 0) return false;
  StartWriting(temp);
  int error = 0;
  const auto failed = [&error] {
    if (error == 0) error = errno;
    return false;
  };
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    failed();
    close(fd);
    unlink(temp.c_str());
    EndWriting(temp);
    errno = error;
    return false;
  }
  errno = 0;
  const bool written = (write(file) && std::fflush(file) == 0 && !std::ferror(file) &&
                        (durability == Durability::Cached || Sync()(fileno(file)) == 0)) ||
                       failed();
  const bool closed = std::fclose(file) == 0 || failed();
  const bool replaced = written && closed && (RenameInto(temp, target, mode) || failed());
  if (!replaced) unlink(temp.c_str());
  EndWriting(temp);
  if (replaced) change.Done(true);
  if (replaced && durability == Durability::Synced) SyncFolderOf(target);
  // A failed write may leave no errno of its own (a short write).
  errno = replaced ? 0 : (error != 0 ? error : EIO);
  return replaced;
}

const char* NotAFileAt(const std::string& path) {
  const std::string native = paths::NativePath(path);
  struct stat st;
  if (native.empty() || stat(native.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return nullptr;
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a pipe";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a device";
}

SyncFunction SetSyncFunction(SyncFunction sync) {
  SyncFunction before = std::move(Sync());
  Sync() = std::move(sync);
  return before;
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder) {
  std::vector<std::string> removed;
  std::string f = folder;
  if (f.empty() || (f.back() != '/' && f.back() != '\\')) f += '/';
  // The save folder and the folders the game keeps in it.
  RemoveStaleIn(f, "", 2, removed);
  return removed;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, WriteMode mode, Durability durability) {
  return ReplaceFile(
      path, [&bytes](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); },
      mode, durability);
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* file = paths::OpenFile(path, "rb");
  if (!file) return false;
  bytes.clear();
  char block[65536];
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, n);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

}  // namespace port::os
