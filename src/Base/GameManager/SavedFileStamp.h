#pragma once
// What a save file held when this process last read or wrote it, so that a
// save can leave alone a file that would get the same content and that no
// one changed since: saving a thousand players costs what changed, not a
// thousand files.
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace Kestrum {

class SavedFileStamp {
 public:
  // The file at `path`, as it is on disk now, holds what `text` says.
  void Record(const std::string& path, const std::string& text);
  void Forget() { mKnown = false; }
  // Whether the file is still as recorded and `text` says what it holds.
  bool Holds(const std::string& path, const std::string& text) const;

 private:
  static bool Stat(const std::string& path, struct stat& st);
  static uint64_t Hash(const std::string& text);

  bool mKnown = false;
  uint64_t mTextHash = 0;
  size_t mTextSize = 0;
  // The file: which one, and when it or its inode last changed.
  dev_t mDevice = 0;
  ino_t mInode = 0;
  off_t mFileSize = 0;
  timespec mModified{};
  timespec mChanged{};
};

}  // namespace Kestrum
