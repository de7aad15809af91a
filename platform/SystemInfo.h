#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Facts about the machine for the game log's start block, the display-mode
// decisions and the desktop functions. Nothing here keeps state or logs: a
// fact that cannot be read comes back empty, zero or false.

bool GetOsVersionNumbers(int& major, int& minor);
std::string GetWindowsVersionName();
std::string GetComputerNameText();
std::string GetLocaleText();
std::string GetCpuDescription();
std::string GetMemoryStatusText();
std::string GetVideoDescription();

// The native size of the first connected monitor (first detailed timing
// descriptor of its EDID) and its image size in centimetres.
bool GetMonitorNativeResolution(int& width, int& height);
bool GetMonitorEdidSize(int& widthCm, int& heightCm);

// The same, read from an EDID block.
bool ParseEdidNativeResolution(const std::vector<uint8_t>& edid, int& width, int& height);
bool ParseEdidSize(const std::vector<uint8_t>& edid, int& widthCm, int& heightCm);

// What a Windows version query answers, and the name made from it.
struct WindowsVersionInfo {
  enum Platform { Win32s = 0, Windows9x = 1, WindowsNT = 2 };
  bool extended = true;  // the extended query worked (product type and suites known)
  int platform = WindowsNT;
  int major = 0, minor = 0, build = 0;
  std::string servicePack;  // the service string, "Service Pack 1"
  bool workstation = true;
  unsigned suites = 0;               // suite bits, below
  std::string productTypeValue;      // "ProductType" of the registry, basic query only
  bool hotfixQ246009 = false;        // the NT 4 "Service Pack 6a" key exists

  static constexpr unsigned kEnterprise = 0x0002;
  static constexpr unsigned kDatacenter = 0x0080;
  static constexpr unsigned kPersonal = 0x0200;
  static constexpr unsigned kBlade = 0x0400;  // the web edition
};
std::string MakeWindowsVersionName(const WindowsVersionInfo& info);
