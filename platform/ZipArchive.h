#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A zip archive opened for reading: entries are found by their upper-cased
// name and read whole, stored or deflated, plain or with the traditional
// password encryption. Every entry is checked against its stated size and
// CRC, so a damaged or wrongly decrypted entry is never handed out.
class ZipArchive {
 public:
  ~ZipArchive();

  // Null when the file is not a zip archive.
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& nativePath);
  static std::unique_ptr<ZipArchive> OpenMemory(const uint8_t* data, size_t size);

  // Makes the first entry whose name, upper-cased, equals upperName (byte
  // for byte) the current one.
  bool Locate(const std::string& upperName);
  // Walks the entries in archive order: names of all of them, as stored.
  std::vector<std::string> EntryNames();
  // Reads the current entry; the password is used when the entry is encrypted.
  bool ReadCurrent(const std::string& password, std::vector<uint8_t>& out);

 private:
  struct Memory;
  explicit ZipArchive(void* handle, std::unique_ptr<Memory> memory);
  bool CurrentName(std::string& name);

  void* mHandle;
  std::unique_ptr<Memory> mMemory;
};
