#include "platform/GameLogFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include "platform/GameLogTemplates.h"

namespace game_log {

namespace {

const size_t kBlock = 65536;
// Most logs end with a whole row: their tail is read in small steps.
const size_t kTailBlock = 4096;

// What ends a whole row, and a whole start block.
const std::string kEnds[] = {kRowC, kStartClose};

bool ReadAt(int fd, off_t at, size_t size, std::string& bytes) {
  bytes.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, &bytes[done], size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return done == size;
}

// Ignoring a failure: the caller has nothing better to try.
void Truncate(int fd, off_t size) {
  if (ftruncate(fd, size) != 0) return;
}

bool WriteAt(int fd, const std::string& bytes, off_t at) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Where the last whole row or start block of the first `size` bytes ends; 0
// where there is none. Read backwards in blocks, so that a long log costs
// only its tail.
off_t EndOfLastWholeRow(int fd, off_t size) {
  size_t longest = 0;
  for (const std::string& end : kEnds) longest = std::max(longest, end.size());
  std::string block;
  for (off_t blockEnd = size; blockEnd > 0;) {
    const off_t blockBegin = std::max<off_t>(0, blockEnd - static_cast<off_t>(kTailBlock));
    // Reaching into the next block finds an end that straddles the two.
    const off_t readEnd = std::min<off_t>(size, blockEnd + static_cast<off_t>(longest) - 1);
    if (!ReadAt(fd, blockBegin, static_cast<size_t>(readEnd - blockBegin), block)) return 0;
    off_t last = -1;
    for (const std::string& end : kEnds) {
      const size_t at = block.rfind(end);
      if (at != std::string::npos) last = std::max(last, blockBegin + static_cast<off_t>(at + end.size()));
    }
    if (last >= 0) return last;
    blockEnd = blockBegin;
  }
  return 0;
}

}  // namespace

// Read in blocks, so that a large log costs neither a byte-at-a-time scan
// nor its size in memory. A start block is a start head followed by the
// computer name; a "Computername:" anywhere else (a damaged file, a message
// quoting it) is not one, so that what is carried over starts on a whole row.
CarriedRange FindCarriedRange(std::FILE* file, size_t headSize) {
  static const std::string key = "Computername:";
  const std::string partA = kStartHeadA, partB = kStartHeadB, footer = kFooter;
  const size_t keep = std::max(headSize + key.size(), footer.size());
  std::string buffer;  // the file from offset `base` on
  off_t base = 0, nextKey = 0, nextFooter = 0, footerAt = -1;
  // The latest start blocks; a few more than are kept, as those after the
  // last whole row of a cut file do not count.
  std::deque<off_t> starts;
  char block[kBlock];
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
    buffer.append(block, n);
    for (size_t at = buffer.find(key, static_cast<size_t>(nextKey - base)); at != std::string::npos;
         at = buffer.find(key, at + 1)) {
      if (base + static_cast<off_t>(at) < static_cast<off_t>(headSize)) continue;
      const size_t start = at - headSize;
      if (buffer.compare(start, partA.size(), partA) != 0 ||
          buffer.compare(at - partB.size(), partB.size(), partB) != 0) {
        continue;
      }
      if (footerAt >= 0 && base + static_cast<off_t>(start) >= footerAt) continue;
      starts.push_back(base + static_cast<off_t>(start));
      if (starts.size() > 16) starts.pop_front();
    }
    const off_t end = base + static_cast<off_t>(buffer.size());
    nextKey = std::max(nextKey, end - static_cast<off_t>(key.size()) + 1);
    if (footerAt < 0) {
      const size_t at = buffer.find(footer, static_cast<size_t>(nextFooter - base));
      if (at != std::string::npos) footerAt = base + static_cast<off_t>(at);
      nextFooter = std::max(nextFooter, end - static_cast<off_t>(footer.size()) + 1);
    }
    if (buffer.size() > keep) {
      const size_t drop = buffer.size() - keep;
      buffer.erase(0, drop);
      base += static_cast<off_t>(drop);
    }
  }
  const off_t end = footerAt >= 0 ? footerAt : EndOfLastWholeRow(fileno(file), base + static_cast<off_t>(buffer.size()));
  while (!starts.empty() && starts.back() >= end) starts.pop_back();
  if (starts.empty()) return CarriedRange{};
  return CarriedRange{starts.size() >= 4 ? starts[starts.size() - 4] : starts.front(), end};
}

bool CopyRange(std::FILE* from, const CarriedRange& range, std::FILE* to) {
  if (range.end <= range.begin) return true;
  if (fseeko(from, range.begin, SEEK_SET) != 0) return false;
  char block[kBlock];
  for (off_t left = range.end - range.begin; left > 0;) {
    const size_t want = static_cast<size_t>(std::min<off_t>(left, sizeof block));
    if (std::fread(block, 1, want, from) != want || std::fwrite(block, 1, want, to) != want) return false;
    left -= static_cast<off_t>(want);
  }
  return true;
}

bool WriteRow(int fd, const std::string& row) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  const off_t size = st.st_size;
  const std::string footer = kFooter;
  const off_t footerSize = static_cast<off_t>(footer.size());
  off_t at = size;
  std::string tail;
  if (size >= footerSize && ReadAt(fd, size - footerSize, footer.size(), tail) && tail == footer) {
    at = size - footerSize;
  } else if (const off_t end = EndOfLastWholeRow(fd, size); end > 0) {
    at = end;
  }
  const std::string text = row + footer;
  const off_t written = at + static_cast<off_t>(text.size());
  if (WriteAt(fd, text, at)) return written >= size || ftruncate(fd, written) == 0;
  const int error = errno;
  if (at == size) {
    Truncate(fd, size);  // appended to a file that held no whole row: as it was
  } else if (!WriteAt(fd, footer, at) || ftruncate(fd, at + footerSize) != 0) {
    Truncate(fd, at);  // no room even for the footer: it ends with its last whole row
  }
  errno = error;
  return false;
}

}  // namespace game_log
