#pragma once
#include <cstdint>
#include <string>

namespace port::os {

struct MemoryStatus {
  uint64_t totalPhys = 0, availPhys = 0;
  uint64_t totalPageFile = 0, availPageFile = 0;
  uint64_t totalVirtual = 0, availVirtual = 0;  // a process address space: not known here, 0
  int memoryLoad = 0;  // percent in use
};

struct CpuInfo {
  std::string vendor;
  std::string modelName;
  int mhz = 0;
  bool mmx = false, sse = false, sse2 = false, sse3 = false, threeDNow = false;
};

struct PowerStatus {
  // -1 on mains, 0..100 battery percent (255 unknown), -2 no battery or no query.
  int value = -2;
};

struct OsVersion {
  bool known = false;
  int major = 0, minor = 0, build = 0;
  std::string name = "Unknown";
};

class ISystemInfo {
 public:
  virtual ~ISystemInfo() = default;
  virtual std::string ComputerName() = 0;
  virtual std::string LanguageName() = 0;
  virtual CpuInfo Cpu() = 0;
  virtual MemoryStatus Memory() = 0;
  virtual PowerStatus Power() = 0;
  virtual OsVersion Version() = 0;
};

}  // namespace port::os
