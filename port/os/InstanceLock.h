#pragma once
#include <string>

namespace port::os {

// An exclusive lock (flock) on a file, taken without waiting and held for as
// long as the object lives: a second copy of the program that asks for the
// same file finds it in use. The file is made when missing and stays; its
// content is never read. Processes the program starts do not inherit it.
class InstanceLock {
 public:
  enum class Result {
    Held,         // this process holds it now
    InUse,        // another process holds it
    Unavailable,  // the file cannot be made or locked (a read-only folder)
  };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock of `path` (the path resolver's form); a lock held before
  // is let go first.
  Result Take(const std::string& path);
  void Release();
  // Why the last Take found the lock unavailable (an errno value).
  int LastError() const { return mError; }

  // Whether something other than a file is at `path`: a folder, a socket, a
  // device, a link to one of them or to nothing. No process holds a lock
  // there; nothing at all is not such a thing.
  static bool IsNotAFile(const std::string& path);

 private:
  int mFd = -1;
  int mError = 0;
};

}  // namespace port::os
