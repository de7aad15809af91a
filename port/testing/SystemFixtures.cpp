/*
 * Builds fake system data for tests: an EDID block, /proc/cpuinfo and /proc/meminfo texts, and a
 * Unix socket file at a chosen path. Each helper stands alone and shares no state with the others.
 */
#include "port/testing/SystemFixtures.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

namespace port::testing {

std::vector<uint8_t> MakeEdid(int w, int h, int widthCm, int heightCm) {
  std::vector<uint8_t> e(128, 0);
  const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::copy(header, header + 8, e.begin());
  e[18] = 1;  // version 1.4
  e[19] = 4;
  // Each size is cast straight to one byte, so values above 255 wrap.
  e[21] = static_cast<uint8_t>(widthCm);
  e[22] = static_cast<uint8_t>(heightCm);
  // First detailed timing descriptor at 54: pixel clock, then the active sizes
  // with their high nibbles in bytes 58 and 61.
  e[54] = 0x02;
  e[55] = 0x3A;
  // The low eight bits of the width go here, and its next four go to the high nibble of byte 58:
  // 1920 = 0x780 gives 0x80 here and 0x70 there.
  e[56] = static_cast<uint8_t>(w & 0xFF);
  e[58] = static_cast<uint8_t>((w >> 8) << 4);
  // Height is split the same way: 1080 = 0x438 gives 0x38 here and 0x40 in byte 61.
  e[59] = static_cast<uint8_t>(h & 0xFF);
  e[61] = static_cast<uint8_t>((h >> 8) << 4);
  // All 128 bytes must sum to 0 modulo 256. If bytes 0 to 126 sum to 0x5A3, the remainder is 0xA3,
  // so byte 127 is 0x5D.
  unsigned sum = 0;
  for (int i = 0; i < 127; ++i) sum += e[i];
  e[127] = static_cast<uint8_t>((256 - sum % 256) % 256);
  return e;
}

std::string MakeCpuInfoText(const std::string& vendor, const std::string& model, double mhz) {
  std::string text;
  // Two processor blocks, numbered 0 and 1, each ended by a blank line.
  for (int cpu = 0; cpu < 2; ++cpu) {
    text += "processor\t: " + std::to_string(cpu) + "\n";
    text += "vendor_id\t: " + vendor + "\n";
    text += "cpu family\t: 6\nmodel\t\t: 158\n";
    text += "model name\t: " + model + "\n";
    text += "stepping\t: 10\n";
    if (mhz >= 0) {
      char buf[64];
      // The second processor reports 100 MHz more than the first: 2400 gives 2400.000 and
      // 2500.000.
      std::snprintf(buf, sizeof buf, "cpu MHz\t\t: %.3f\n", mhz + cpu * 100);
      text += buf;
    }
    text += "flags\t\t: fpu vme de pse tsc msr pae mce cx8 mmx fxsr sse sse2 pni ssse3\n\n";
  }
  return text;
}

std::string MakeMemInfoText(uint64_t totalKb, uint64_t availableKb, uint64_t swapTotalKb,
                            uint64_t swapFreeKb) {
  char buf[512];
  // Only the four given values vary; every other field is fixed.
  std::snprintf(buf, sizeof buf,
                "MemTotal:       %llu kB\nMemFree:         1000 kB\nMemAvailable:   %llu kB\n"
                "Buffers:          200 kB\nCached:          3000 kB\nSwapCached:         0 kB\n"
                "SwapTotal:      %llu kB\nSwapFree:       %llu kB\n",
                static_cast<unsigned long long>(totalKb), static_cast<unsigned long long>(availableKb),
                static_cast<unsigned long long>(swapTotalKb),
                static_cast<unsigned long long>(swapFreeKb));
  return buf;
}

bool MakeSocketAt(const std::string& path) {
  // A short path under /tmp keyed by process ID, because sun_path holds only a fixed number of
  // bytes.
  const std::string shortPath = "/tmp/socket-" + std::to_string(getpid());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", shortPath.c_str());
  // Removes a leftover file of that name so bind does not fail on it.
  unlink(shortPath.c_str());
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  // The descriptor is closed either way; the bound socket file stays on disk for rename.
  if (fd >= 0) close(fd);
  return bound && rename(shortPath.c_str(), path.c_str()) == 0;
}

}  // namespace port::testing
