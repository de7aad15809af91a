/*
 * Reads machine facts through the port service pointers, any of which may be absent, and turns
 * them into log text or numbers. The EDID parsers are pure functions of a byte block. The monitor
 * getters only fetch the display's block and hand it to them.
 */
#include "platform/SystemInfo.h"

#include "platform/NumberText.h"
#include "platform/PlatformUtils.h"
#include "port/gfx/Device.h"
#include "port/os/DisplayInfo.h"
#include "port/os/SystemInfo.h"
#include "port/services.h"

namespace {

// The service pointer is read again on every call, so nothing is cached.
port::os::ISystemInfo* System() { return port::Services().system; }
port::os::IDisplayInfo* Display() { return port::Services().display; }

std::vector<uint8_t> MonitorEdid() {
  auto* display = Display();
  // With no display service the block is empty, and both parsers reject it by its size.
  return display ? display->Edid() : std::vector<uint8_t>{};
}

// 1073741824 bytes give 1024.0, printed as "1024.0" by FormatFixed with one decimal.
double Mib(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

bool GetOsVersionNumbers(int& major, int& minor) {
  // Zeroed first, so a failed query leaves 0.0 rather than the caller's old values.
  major = minor = 0;
  auto* system = System();
  if (!system) return false;
  const port::os::OsVersion version = system->Version();
  if (!version.known) return false;
  major = version.major;
  minor = version.minor;
  return true;
}

std::string GetWindowsVersionName() {
  auto* system = System();
  if (!system) return "Unknown";
  const port::os::OsVersion version = system->Version();
  // A known version without a name is reported the same as an unknown one.
  if (!version.known || version.name.empty()) return "Unknown";
  return version.name;
}

std::string GetComputerNameText() {
  auto* system = System();
  return system ? system->ComputerName() : std::string();
}

std::string GetLocaleText() {
  auto* system = System();
  return system ? system->LanguageName() : std::string();
}

std::string GetCpuDescription() {
  port::os::CpuInfo cpu;
  // Without a system service, the default-constructed CpuInfo is formatted instead.
  if (auto* system = System()) cpu = system->Cpu();
  return cpu.vendor + ", " + cpu.modelName + ", ~" + std::to_string(cpu.mhz) + " Mhz";
}

std::string GetMemoryStatusText() {
  port::os::MemoryStatus memory;
  if (auto* system = System()) memory = system->Memory();
  return "physical " + FormatFixed(Mib(memory.totalPhys), 1) + " mb (available " +
         FormatFixed(Mib(memory.availPhys), 1) + " mb), virtual " +
         FormatFixed(Mib(memory.totalPageFile), 1) + " mb (available " +
         FormatFixed(Mib(memory.availPageFile), 1) + " mb)";
}

bool ParseEdidNativeResolution(const std::vector<uint8_t>& edid, int& width, int& height) {
  // Index 61 is the highest byte read, so 62 bytes are needed.
  if (edid.size() < 62) return false;
  // The upper nibble of one byte gives the high bits and another whole byte the low ones: byte 58
  // = 0x70 and byte 56 = 0x80 give 7*256+128 = 1920.
  const int w = (edid[58] >> 4) * 256 + edid[56];
  const int h = (edid[61] >> 4) * 256 + edid[59];
  // A zero size is refused, and width and height are left untouched.
  if (w == 0 || h == 0) return false;
  width = w;
  height = h;
  return true;
}

bool ParseEdidSize(const std::vector<uint8_t>& edid, int& widthCm, int& heightCm) {
  if (edid.size() < 23) return false;
  // Taken as read, from 0 to 255.
  widthCm = edid[21];
  heightCm = edid[22];
  return true;
}

bool GetMonitorNativeResolution(int& width, int& height) {
  return ParseEdidNativeResolution(MonitorEdid(), width, height);
}

bool GetMonitorEdidSize(int& widthCm, int& heightCm) {
  return ParseEdidSize(MonitorEdid(), widthCm, heightCm);
}

std::string GetVideoDescription() {
  auto* graphics = port::Services().graphics;
  port::gfx::AdapterInfo info;
  // A missing graphics service and a failed adapter query both give "Unknown".
  if (!graphics || graphics->GetAdapterInfo(&info) != port::gfx::result::Ok) return "Unknown";
  // The four driver version parts are joined with dots: 8, 17, 10 and 1017 give "8.17.10.1017".
  return info.description + ", D3D Driver: " + info.driver + ", Version: " + std::to_string(info.version[0]) +
         "." + std::to_string(info.version[1]) + "." + std::to_string(info.version[2]) + "." +
         std::to_string(info.version[3]) + ", MaxSimultaneousTextures: " +
         std::to_string(info.maxSimultaneousTextures);
}
