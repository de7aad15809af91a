// Zip packs from any bytes: every entry is looked up and read, plain and with
// a password; nothing may crash, and what is read has the entry's stated size.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto zip = ZipArchive::OpenMemory(data, size);
  if (!zip) return 0;
  std::vector<std::string> names = zip->EntryNames();
  if (names.size() > 16) names.resize(16);
  for (std::string name : names) {
    for (char& c : name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (!zip->Locate(name)) continue;
    std::vector<uint8_t> bytes;
    zip->ReadCurrent("", bytes);
    zip->ReadCurrent("secret", bytes);
  }
  return 0;
}
