/*
 * A test ISystemInfo that returns its public fields by value; the constructor fills a CPU and
 * memory picture, and a test may overwrite any field before calling.
 */
#pragma once
#include "port/os/SystemInfo.h"

namespace port::os::fake {

// A machine described by plain fields.
class FixedSystemInfo : public ISystemInfo {
 public:
  FixedSystemInfo() {
    cpu.vendor = "GenuineIntel";
    cpu.modelName = "Test CPU";
    cpu.mhz = 2400;
    cpu.mmx = cpu.sse = cpu.sse2 = cpu.sse3 = true;
    // Sizes are bytes: n << 20 is n MiB, so 4096ull << 20 is 4 GiB; the ull keeps the shift
    // 64-bit.
    memory.totalPhys = 4096ull << 20;
    memory.availPhys = 2048ull << 20;
    memory.totalPageFile = 6144ull << 20;
    memory.availPageFile = 3072ull << 20;
    memory.totalVirtual = 2048ull << 20;
    memory.availVirtual = 1024ull << 20;
    // Fifty percent matches availPhys being half of totalPhys.
    memory.memoryLoad = 50;
  }
  std::string ComputerName() override { return computerName; }
  std::string LanguageName() override { return languageName; }
  CpuInfo Cpu() override { return cpu; }
  MemoryStatus Memory() override { return memory; }
  PowerStatus Power() override { return power; }
  OsVersion Version() override { return version; }

  std::string computerName = "testhost";
  std::string languageName = "English";
  CpuInfo cpu;
  MemoryStatus memory;
  // Power and version keep their struct defaults: -2 (no battery) and an unknown version.
  PowerStatus power;
  OsVersion version;
};

}  // namespace port::os::fake
