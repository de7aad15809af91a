/*
 * Stamps a save file by its stat identity and times, plus a hash and the length of the text
 * written or read. Holds compares the cheap fields first and hashes the text only when they all
 * still match.
 */
#include "src/Base/GameManager/SavedFileStamp.h"

#include "port/os/Paths.h"

namespace Kestrum {

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

bool SavedFileStamp::Stat(const std::string& path, struct stat& st) {
  const std::string native = port::os::paths::NativePath(path);
  return !native.empty() && stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// FNV-1a over 64 bits; with the text's length, two different texts of a
// player agreeing by chance is not to be expected.
uint64_t SavedFileStamp::Hash(const std::string& text) {
  uint64_t h = 0xCBF29CE484222325u;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001B3u;
  }
  return h;
}

void SavedFileStamp::Record(const std::string& path, const std::string& text) {
  struct stat st;
  // When the file cannot be stat'ed, the stamp stays unknown and the next Holds returns false, so
  // that save writes the file.
  mKnown = Stat(path, st);
  if (!mKnown) return;
  mTextHash = Hash(text);
  mTextSize = text.size();
  mDevice = st.st_dev;
  mInode = st.st_ino;
  mFileSize = st.st_size;
  mModified = st.st_mtim;
  mChanged = st.st_ctim;
}

bool SavedFileStamp::Holds(const std::string& path, const std::string& text) const {
  if (!mKnown || text.size() != mTextSize) return false;
  struct stat st;
  if (!Stat(path, st) || st.st_dev != mDevice || st.st_ino != mInode || st.st_size != mFileSize ||
      !SameTime(st.st_mtim, mModified) || !SameTime(st.st_ctim, mChanged)) {
    return false;
  }
  return Hash(text) == mTextHash;
}

}  // namespace Kestrum
