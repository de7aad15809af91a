/*
 * Supplies a clip's bytes. TheoraFileDataSource reads through a stdio handle on each call, while
 * TheoraMemoryFileDataSource reads the whole file into a vector at construction and serves reads
 * and seeks from it. Both clamp seeks to the current size, and read returns 0 at the end or for a
 * non-positive count.
 */
#include "port/video/DataSource.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

#include "port/os/Paths.h"

namespace port::video {

TheoraFileDataSource::TheoraFileDataSource(const std::string& filename) : filename_(filename) {
  // A null handle leaves the source closed; reads then give 0 and seeks do nothing.
  file_ = os::paths::OpenFile(filename, "rb");
}

// The file's length now: it may be rewritten while the clip plays.
uint64_t TheoraFileDataSource::size() const {
  struct stat st;
  // fstat on the open handle gives the length now, not a length recorded at open.
  if (!file_ || fstat(fileno(file_), &st) != 0 || st.st_size < 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

TheoraFileDataSource::~TheoraFileDataSource() {
  if (file_) std::fclose(file_);
}

int TheoraFileDataSource::read(void* buffer, int bytes) {
  if (!file_ || bytes <= 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(bytes), file_));
}

void TheoraFileDataSource::seek(uint64_t offset) {
  // Offsets past the end land at the end.
  if (file_) std::fseek(file_, static_cast<long>(std::min(offset, size())), SEEK_SET);
}

TheoraMemoryFileDataSource::TheoraMemoryFileDataSource(const std::string& filename)
    : filename_(filename) {
  FILE* file = os::paths::OpenFile(filename, "rb");
  if (!file) return;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes_.insert(bytes_.end(), chunk, chunk + got);
  // Open only if reading stopped at end of file rather than on an error; an unreadable file leaves
  // it closed and empty.
  open_ = !std::ferror(file);
  std::fclose(file);
}

TheoraMemoryFileDataSource::TheoraMemoryFileDataSource(std::vector<uint8_t> bytes, const std::string& name)
    : filename_(name), bytes_(std::move(bytes)), open_(true) {}

int TheoraMemoryFileDataSource::read(void* buffer, int bytes) {
  if (bytes <= 0 || position_ >= bytes_.size()) return 0;
  // Copies at most what remains: with 100 bytes left, a request for 4096 gives 100.
  const size_t n = std::min<uint64_t>(static_cast<uint64_t>(bytes), bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<int>(n);
}

void TheoraMemoryFileDataSource::seek(uint64_t offset) { position_ = std::min<uint64_t>(offset, bytes_.size()); }

}  // namespace port::video
