#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace port::testing {

// A 128-byte EDID block whose first detailed timing gives the native size and
// whose bytes 21 and 22 give the screen size in centimetres; checksum set.
std::vector<uint8_t> MakeEdid(int nativeWidth, int nativeHeight, int widthCm, int heightCm);

// A /proc/cpuinfo text with two processors; mhz < 0 leaves the clock out.
std::string MakeCpuInfoText(const std::string& vendor, const std::string& model, double mhz);

// A /proc/meminfo text; values in kB.
std::string MakeMemInfoText(uint64_t totalKb, uint64_t availableKb, uint64_t swapTotalKb,
                            uint64_t swapFreeKb);

// A Unix socket at `path`, made where a socket's path is short enough and
// moved there; false when that fails.
bool MakeSocketAt(const std::string& path);

}  // namespace port::testing
