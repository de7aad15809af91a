#pragma once
#include <string>

#include "port/os/SystemInfo.h"

namespace port::os::posix {

// Readers of the kernel's text files, fed text so that tests use fixtures.
// cpuinfo: the first processor's vendor_id, model name and cpu MHz (whole
// MHz, truncated); missing values stay empty or 0.
CpuInfo ParseCpuInfo(const std::string& text);
// meminfo: physical = MemTotal / MemAvailable; the page file adds the swap.
MemoryStatus ParseMemInfo(const std::string& text);
// "de_DE.UTF-8" → "German"; the bare language code when the table lacks it.
std::string LanguageNameFromLocale(const std::string& locale);
// SDL_PowerState and percent → -1 on mains, 0..100 (255 unknown) on battery,
// -2 without a battery or when unknown.
int PowerValue(int sdlPowerState, int percent);

class ProcSystemInfo : public ISystemInfo {
 public:
  explicit ProcSystemInfo(std::string procRoot = "/proc") : procRoot_(std::move(procRoot)) {}
  std::string ComputerName() override;
  std::string LanguageName() override;
  CpuInfo Cpu() override;
  MemoryStatus Memory() override;
  PowerStatus Power() override;
  OsVersion Version() override;

 private:
  std::string procRoot_;
};

}  // namespace port::os::posix
