/*
 * Tests the parsers and tables behind system and display information: text in the formats of
 * cpuinfo and meminfo, locale names, SDL power states, SDL pixel formats, and EDID lookup in a
 * folder of connectors. Fixtures build each input, so every expected number follows from the
 * arguments given here.
 */
#include "port/os/posix/ProcSystemInfo.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "port/os/sdl/SdlDisplayInfo.h"
#include "port/testing/Headless.h"
#include "port/testing/SystemFixtures.h"

namespace port::os {
namespace {

TEST(SystemInfoTest, CpuInfoGivesTheFirstProcessor) {
  CpuInfo cpu = posix::ParseCpuInfo(
      testing::MakeCpuInfoText("GenuineIntel", "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz", 3192.613));
  EXPECT_EQ(cpu.vendor, "GenuineIntel");
  EXPECT_EQ(cpu.modelName, "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz");
  // The clock is 3192.613 MHz, truncated rather than rounded.
  EXPECT_EQ(cpu.mhz, 3192) << "truncated, and the second processor's 3292 ignored";
  EXPECT_TRUE(cpu.mmx && cpu.sse && cpu.sse2 && cpu.sse3);
  EXPECT_FALSE(cpu.threeDNow);

  cpu = posix::ParseCpuInfo(testing::MakeCpuInfoText("AuthenticAMD", "", -1));
  EXPECT_EQ(cpu.vendor, "AuthenticAMD");
  EXPECT_EQ(cpu.modelName, "");
  EXPECT_EQ(cpu.mhz, 0) << "no clock line";

  // Empty input gives empty strings and zero numbers rather than failing.
  cpu = posix::ParseCpuInfo("");
  EXPECT_EQ(cpu.vendor, "");
  EXPECT_EQ(cpu.mhz, 0);
}

TEST(SystemInfoTest, MemInfoAddsSwapToThePageFile) {
  MemoryStatus m = posix::ParseMemInfo(testing::MakeMemInfoText(8000000, 6000000, 2000000, 1500000));
  // Every value is in kB and is multiplied by 1024. The page file is RAM plus swap: 8000000 +
  // 2000000 and 6000000 + 1500000. The load is the share in use: (8000000 - 6000000) / 8000000 =
  // 25 percent.
  EXPECT_EQ(m.totalPhys, 8000000ull * 1024);
  EXPECT_EQ(m.availPhys, 6000000ull * 1024);
  EXPECT_EQ(m.totalPageFile, 10000000ull * 1024);
  EXPECT_EQ(m.availPageFile, 7500000ull * 1024);
  EXPECT_EQ(m.memoryLoad, 25);

  // Kernels without MemAvailable: free + buffers + cached.
  m = posix::ParseMemInfo("MemTotal: 10000 kB\nMemFree: 1000 kB\nBuffers: 200 kB\nCached: 3000 kB\n");
  // 1000 + 200 + 3000 = 4200. With no swap lines, the page file equals physical memory.
  EXPECT_EQ(m.availPhys, 4200ull * 1024);
  EXPECT_EQ(m.totalPageFile, 10000ull * 1024);
  // Lines that do not parse leave every field at zero.
  EXPECT_EQ(posix::ParseMemInfo("garbage\n:\n").totalPhys, 0u);
}

TEST(SystemInfoTest, LocaleAndPowerTables) {
  // The encoding and the @ part are dropped. C, C.UTF-8 and an empty name mean English, and an
  // unknown language code comes back as it stands.
  const std::pair<const char*, const char*> locales[] = {
      {"de_DE.UTF-8", "German"}, {"en_US", "English"}, {"ru_RU.KOI8-R", "Russian"},
      {"pt_BR.UTF-8@x", "Portuguese"}, {"C", "English"}, {"C.UTF-8", "English"},
      {"", "English"}, {"xx_YY", "xx"},
  };
  for (const auto& [locale, name] : locales) {
    EXPECT_EQ(posix::LanguageNameFromLocale(locale), name) << locale;
  }
  // On battery the value is the percent, or 255 when the percent is unknown. Charging and charged
  // give -1, and no battery or an unknown state gives -2.
  const struct {
    SDL_PowerState state;
    int percent, value;
  } power[] = {
      {SDL_POWERSTATE_ON_BATTERY, 57, 57}, {SDL_POWERSTATE_ON_BATTERY, -1, 255},
      {SDL_POWERSTATE_CHARGING, 40, -1},   {SDL_POWERSTATE_CHARGED, 100, -1},
      {SDL_POWERSTATE_NO_BATTERY, -1, -2}, {SDL_POWERSTATE_UNKNOWN, -1, -2},
  };
  for (const auto& p : power) EXPECT_EQ(posix::PowerValue(p.state, p.percent), p.value) << p.state;
}

TEST(DisplayInfoTest, ModesAreRankedByTheirD3DFormat) {
  const struct {
    uint32_t sdl;
    int d3d, bpp;
  } cases[] = {
      {SDL_PIXELFORMAT_RGB888, D3DFMT_X8R8G8B8, 32},  // what a 24-bit X server reports
      {SDL_PIXELFORMAT_ARGB8888, D3DFMT_A8R8G8B8, 32},
      {SDL_PIXELFORMAT_RGB565, D3DFMT_R5G6B5, 16},
      {SDL_PIXELFORMAT_RGB555, D3DFMT_X1R5G5B5, 16},
      {SDL_PIXELFORMAT_ARGB1555, D3DFMT_A1R5G5B5, 16},
      {SDL_PIXELFORMAT_RGB24, D3DFMT_UNKNOWN, 24},
      {SDL_PIXELFORMAT_ABGR8888, D3DFMT_UNKNOWN, 32},
      {SDL_PIXELFORMAT_UNKNOWN, D3DFMT_UNKNOWN, 0},
  };
  // Formats with no D3D counterpart, such as 24-bit RGB or ABGR, map to unknown. The bit depth is
  // bytes per pixel times 8.
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetPixelFormatName(c.sdl));
    EXPECT_EQ(sdl::D3DFormatFromSdl(c.sdl), c.d3d);
    EXPECT_EQ(SDL_BYTESPERPIXEL(c.sdl) * 8, c.bpp);
  }
}

TEST(DisplayInfoTest, EdidComesFromTheFirstConnectedConnector) {
  namespace fs = std::filesystem;
  const fs::path drm = testing::MakeTempFolder("drm");
  // Each connector is a subfolder holding a status line and a binary edid file.
  auto connector = [&](const char* name, const char* status, const std::vector<uint8_t>& edid) {
    fs::create_directories(drm / name);
    std::ofstream(drm / name / "status") << status << "\n";
    std::ofstream out(drm / name / "edid", std::ios::binary);
    out.write(reinterpret_cast<const char*>(edid.data()), static_cast<std::streamsize>(edid.size()));
  };
  EXPECT_TRUE(sdl::ReadConnectedEdid(drm.string()).empty()) << "no connectors";
  EXPECT_TRUE(sdl::ReadConnectedEdid((drm / "missing").string()).empty());

  const auto wide = testing::MakeEdid(1920, 1080, 53, 30);
  const auto old = testing::MakeEdid(1280, 1024, 38, 30);
  fs::create_directories(drm / "card0");  // the device, not a connector
  connector("card0-DP-1", "disconnected", old);
  connector("card0-eDP-1", "connected", {});  // connected, but no EDID
  // A disconnected connector and a connected one with an empty EDID are both passed over, so there
  // is still nothing to return.
  EXPECT_TRUE(sdl::ReadConnectedEdid(drm.string()).empty());
  connector("card0-HDMI-A-1", "connected", wide);
  connector("card1-VGA-1", "connected", old);
  // The card0 HDMI connector is expected rather than card1's, although both are connected and both
  // carry an EDID.
  const auto edid = sdl::ReadConnectedEdid(drm.string());
  ASSERT_EQ(edid, wide);
  // The fixture's fields where the engine reads them.
  EXPECT_EQ((edid[58] >> 4) * 256 + edid[56], 1920);
  EXPECT_EQ((edid[61] >> 4) * 256 + edid[59], 1080);
  EXPECT_EQ(edid[21], 53);
  EXPECT_EQ(edid[22], 30);
  // An EDID block's bytes sum to 0 modulo 256, which shows the fixture filled in its checksum.
  unsigned sum = 0;
  for (uint8_t b : edid) sum += b;
  EXPECT_EQ(sum % 256, 0u);
}

}  // namespace
}  // namespace port::os
