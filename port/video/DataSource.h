#pragma once
// Where a clip's bytes come from: a file read on demand, or a file read whole
// into memory when the source is made. A source whose file could not be read
// is not open; a clip made on it fails.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace port::video {

class TheoraDataSource {
 public:
  virtual ~TheoraDataSource() = default;
  virtual bool isOpen() const = 0;
  // Up to `bytes` bytes from the current position; 0 at the end.
  virtual int read(void* buffer, int bytes) = 0;
  virtual void seek(uint64_t offset) = 0;
  virtual uint64_t size() const = 0;
  virtual const std::string& getFilename() const = 0;
};

class TheoraFileDataSource : public TheoraDataSource {
 public:
  explicit TheoraFileDataSource(const std::string& filename);
  ~TheoraFileDataSource() override;
  TheoraFileDataSource(const TheoraFileDataSource&) = delete;
  TheoraFileDataSource& operator=(const TheoraFileDataSource&) = delete;

  bool isOpen() const override { return file_ != nullptr; }
  int read(void* buffer, int bytes) override;
  void seek(uint64_t offset) override;
  uint64_t size() const override;
  const std::string& getFilename() const override { return filename_; }

 private:
  std::string filename_;
  FILE* file_ = nullptr;
};

class TheoraMemoryFileDataSource : public TheoraDataSource {
 public:
  explicit TheoraMemoryFileDataSource(const std::string& filename);
  // Bytes already in memory; the name only labels them.
  TheoraMemoryFileDataSource(std::vector<uint8_t> bytes, const std::string& name);

  bool isOpen() const override { return open_; }
  int read(void* buffer, int bytes) override;
  void seek(uint64_t offset) override;
  uint64_t size() const override { return bytes_.size(); }
  const std::string& getFilename() const override { return filename_; }

 private:
  std::string filename_;
  std::vector<uint8_t> bytes_;
  uint64_t position_ = 0;
  bool open_ = false;
};

}  // namespace port::video
