/*
 * Checks the system-information helpers against fake display and system services installed through
 * ScopedServices. It covers reading the native resolution and panel size from an EDID block, and
 * how the CPU, memory and OS descriptions fill in empty fields when data is missing or no service
 * is installed. It also checks the Windows product names built from a WindowsVersionInfo.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SystemInfo.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/testing/ScopedServices.h"

namespace {

// An EDID block whose first detailed timing is 1920 x 1080 on a 53 x 30 cm panel.
std::vector<uint8_t> Edid1080() {
  // The block is 128 bytes, the size of an EDID base block, and every byte not set below stays
  // zero.
  std::vector<uint8_t> edid(128, 0);
  const uint8_t header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  std::copy(header, header + 8, edid.begin());
  edid[21] = 53;
  edid[22] = 30;
  edid[54] = 0x02;  // pixel clock 148.5 MHz
  edid[55] = 0x3A;
  edid[56] = 0x80;  // 1920 = 0x780
  edid[58] = 0x70;
  edid[59] = 0x38;  // 1080 = 0x438
  edid[61] = 0x40;
  return edid;
}

TEST(SystemInfoTest, MonitorFactsComeFromTheEdid) {
  port::testing::ScopedServices services;
  port::os::fake::FakeDisplayInfo display;
  services->display = &display;
  int w = 0, h = 0;
  // Before an EDID is supplied both lookups fail.
  EXPECT_FALSE(GetMonitorNativeResolution(w, h));
  EXPECT_FALSE(GetMonitorEdidSize(w, h));

  display.edid = Edid1080();
  ASSERT_TRUE(GetMonitorNativeResolution(w, h));
  EXPECT_EQ(1920, w);
  EXPECT_EQ(1080, h);
  ASSERT_TRUE(GetMonitorEdidSize(w, h));
  EXPECT_EQ(53, w);
  EXPECT_EQ(30, h);

  // At 40 bytes the block ends before the timing descriptor that begins at byte 54, so the
  // resolution lookup fails.
  display.edid.resize(40);  // cut short before the timing descriptor
  EXPECT_FALSE(GetMonitorNativeResolution(w, h));
}

TEST(SystemInfoTest, DescriptionsDegradeToEmptyFields) {
  port::testing::ScopedServices services;
  port::os::fake::FixedSystemInfo system;
  system.cpu.mhz = 0;
  system.cpu.modelName.clear();
  system.memory = {};
  system.memory.totalPhys = 3 * 1024 * 1024 + 512 * 1024;  // 3.5 MiB
  services->system = &system;
  // The model name is cleared, leaving an empty field between the commas, and a zero clock prints
  // as "~0 Mhz".
  EXPECT_EQ("GenuineIntel, , ~0 Mhz", GetCpuDescription());
  // 3.5 MiB prints as "3.5 mb" with one decimal, and the zeroed fields print as 0.0.
  EXPECT_EQ("physical 3.5 mb (available 0.0 mb), virtual 0.0 mb (available 0.0 mb)", GetMemoryStatusText());
  EXPECT_EQ("Unknown", GetWindowsVersionName());
  int major = 1, minor = 1;
  // The failed lookup also overwrites major, which was set to 1, with 0.
  EXPECT_FALSE(GetOsVersionNumbers(major, minor));
  EXPECT_EQ(0, major);

  services->system = nullptr;
  // With no system service installed, every field of the CPU text is empty.
  EXPECT_EQ(", , ~0 Mhz", GetCpuDescription());
  EXPECT_EQ("", GetComputerNameText());
}

TEST(SystemInfoTest, WindowsVersionNames) {
  using V = WindowsVersionInfo;
  auto make = [](int platform, int major, int minor, bool workstation, unsigned suites,
                 const std::string& sp, int build) {
    V v;
    v.platform = platform;
    v.major = major;
    v.minor = minor;
    v.workstation = workstation;
    v.suites = suites;
    v.servicePack = sp;
    v.build = build;
    return v;
  };
  // Without extended information, the product type read from "LANMANNT" is what names this a
  // Server.
  V basic = make(V::WindowsNT, 5, 0, false, 0, "", 2195);
  basic.extended = false;
  basic.productTypeValue = "LANMANNT";
  // With the hotfix flag, service pack 6 is reported as "6a", followed by a newline.
  V nt4 = make(V::WindowsNT, 4, 0, true, 0, "Service Pack 6", 1381);
  nt4.hotfixQ246009 = true;
  struct Case {
    V info;
    std::string name;
  } cases[] = {
      {make(V::WindowsNT, 6, 1, true, 0, "Service Pack 1", 7601),
       "Microsoft Windows 7 Professional Service Pack 1 (Build 0x00001DB1)"},
      {make(V::WindowsNT, 5, 1, true, V::kPersonal, "Service Pack 3", 2600),
       "Microsoft Windows XP Home Edition Service Pack 3 (Build 0x00000A28)"},
      {make(V::WindowsNT, 5, 2, false, V::kBlade, "", 3790),
       "Microsoft Windows Server 2003 family. Web Edition  (Build 0x00000ECE)"},
      {make(V::WindowsNT, 6, 0, false, V::kEnterprise, "", 6001),
       "Windows Server 2008 Server 4.0, Enterprise Edition  (Build 0x00001771)"},
      {nt4, "Microsoft Windows NT Workstation 4.0 Service Pack 6a (Build 0x00000565)\n"},
      {basic, "Microsoft Windows 2000 Server 5.0  (Build 0x00000893)"},
      {make(V::Windows9x, 4, 0, true, 0, " C", 0), "Microsoft Windows 95 OSR2 "},
      {make(V::Windows9x, 4, 10, true, 0, " A", 0), "Microsoft Windows 98 SE "},
      {make(V::Windows9x, 4, 90, true, 0, "", 0), "Microsoft Windows Millennium Edition"},
      {make(V::Win32s, 3, 1, true, 0, "", 0), "Microsoft Win32s"},
  };
  // Builds print as eight hex digits; for example, 7601 is 0x1DB1.
  for (const Case& c : cases) EXPECT_EQ(c.name, MakeWindowsVersionName(c.info));
}

}  // namespace
