// Inputs that hold two Ogg files one after the other: the second is what a
// file rewritten under a playing video holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Where the second file starts: the first page that begins a stream after a
// page that does not. 0 (the whole input again) when there is none.
inline size_t SecondOggFile(const uint8_t* data, size_t size) {
  bool afterStart = false;
  for (size_t at = 0; at + 6 <= size; ++at) {
    if (std::memcmp(data + at, "OggS", 4) != 0) continue;
    const bool begins = (data[at + 5] & 0x02) != 0;
    if (begins && afterStart) return at;
    if (!begins) afterStart = true;
  }
  return 0;
}
