#pragma once
// Reads a fuzzer input's bytes as the script steps decode them: past the
// end, every byte reads as 0, so any input decodes to some steps.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace script_fuzz {

class StepReader {
 public:
  StepReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  bool Empty() const { return mAt >= mSize; }
  uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  float Float() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(Byte()) << (8 * i);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // The next `count` bytes (fewer at the end), skipped.
  std::string Take(size_t count) {
    const size_t n = std::min(count, mSize - std::min(mAt, mSize));
    std::string bytes(reinterpret_cast<const char*>(mData + mAt), n);
    mAt += n;
    return bytes;
  }

 private:
  const uint8_t* mData;
  size_t mSize;
  size_t mAt = 0;
};

}  // namespace script_fuzz
