#include "port/os/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

#include "port/os/Paths.h"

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

// A name no other writer uses: this process's id and a count.
std::string TemporaryName(const std::string& native) {
  static std::atomic<unsigned> counter{0};
  return native + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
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

bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write, WriteMode mode) {
  const std::string target = paths::NativePath(path);
  if (target.empty()) return false;
  WriteLock lock(path);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temp = TemporaryName(target);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;  // a stale file of a crashed writer: next name
  }
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
  const bool closed = std::fclose(file) == 0;
  if (written && closed && RenameInto(temp, target, mode)) return true;
  unlink(temp.c_str());
  return false;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, WriteMode mode) {
  return ReplaceFile(
      path, [&bytes](std::FILE* file) { return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(); },
      mode);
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
