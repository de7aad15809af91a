/*
 * Take resolves the path, opens or creates the file and tries a non-blocking exclusive flock. If
 * the lock is taken, the descriptor stays in mFd until Release or the destructor closes it;
 * otherwise the errno is kept in mError.
 */
#include "port/os/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "port/os/Paths.h"

namespace port::os {

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Take(const std::string& path) {
  Release();
  // Stays ENOENT when the path has no native form, whatever errno the resolver set.
  mError = ENOENT;
  const std::string native = paths::NativePath(path);
  if (native.empty()) return Result::Unavailable;
  const int fd = open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    mError = errno;
    return Result::Unavailable;
  }
  int locked;
  // Retries only when a signal interrupted the call.
  while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked == 0) {
    mFd = fd;
    return Result::Held;
  }
  const bool inUse = errno == EWOULDBLOCK;
  mError = errno;
  close(fd);
  return inUse ? Result::InUse : Result::Unavailable;
}

bool InstanceLock::IsNotAFile(const std::string& path) {
  const std::string native = paths::NativePath(path);
  struct stat info {};
  if (native.empty() || lstat(native.c_str(), &info) != 0) return false;
  // lstat succeeds and stat fails for a link to nothing, which counts as not a file.
  return stat(native.c_str(), &info) != 0 || !S_ISREG(info.st_mode);
}

void InstanceLock::Release() {
  if (mFd < 0) return;
  close(mFd);  // lets go of the lock
  mFd = -1;
}

}  // namespace port::os
