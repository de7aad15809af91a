/*
 * Checks the display-mode helpers against FakeDisplayInfo. The full-screen mode for a 1024x768
 * game is matched to the monitor's shape, taken from the EDID size or else from the largest listed
 * mode. Other cases cover the largest mode and aspect ratio, support checks for listed modes, and
 * desktop resolution checks, whose failures are seen as message boxes in RecordingMessageBox.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/DisplayModes.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/RecordingMessageBox.h"
#include "port/testing/ScopedServices.h"

namespace {

using port::os::DisplayMode;
using port::os::fake::FakeDisplayInfo;

// Only the preferred size is set, in the layout of the first detailed timing block. The low 8 bits
// go at 56 and 59, the high 4 bits in the top nibble of 58 and 61. So 1920 (0x780) gives byte 56 =
// 0x80 and byte 58 = 0x70.
std::vector<uint8_t> EdidOf(int width, int height) {
  std::vector<uint8_t> edid(128, 0);
  edid[56] = width & 0xFF;
  edid[58] = static_cast<uint8_t>((width >> 8) << 4);
  edid[59] = height & 0xFF;
  edid[61] = static_cast<uint8_t>((height >> 8) << 4);
  return edid;
}

std::vector<DisplayMode> ModesOf(std::initializer_list<std::pair<int, int>> sizes) {
  std::vector<DisplayMode> modes;
  for (auto [w, h] : sizes) modes.push_back(FakeDisplayInfo::Mode(w, h));
  return modes;
}

class DisplayModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_->display = &display_;
    services_->messageBox = &boxes_;
  }
  port::testing::ScopedServices services_;
  FakeDisplayInfo display_;
  port::os::fake::RecordingMessageBox boxes_;
};

// With a 1920x1080 monitor and aspect first, 1280x720 wins: it is 16:9, and its height is 48 from
// 768 against 312 for 1080. With height first, 1024x768 and 1366x768 tie, and 1366/768 is nearer
// 16:9. Without an EDID, the largest mode, 1600x900, gives 16:9.
TEST_F(DisplayModesTest, ChooseFullscreenMode) {
  struct Case {
    const char* what;
    std::vector<uint8_t> edid;
    std::vector<DisplayMode> modes;
    bool preferAspect;
    float width, height;  // 1.0 = left unchanged
  } cases[] = {
      {"nearest aspect, then nearest height", EdidOf(1920, 1080),
       ModesOf({{1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}}), true, 1280, 720},
      {"nearest height, then nearest aspect", EdidOf(1920, 1080),
       ModesOf({{1024, 768}, {1280, 720}, {1366, 768}, {1920, 1080}}), false, 1366, 768},
      {"an exact tie keeps the earlier mode", EdidOf(1920, 1080),
       ModesOf({{1280, 720}, {1280, 720}, {1920, 1080}, {1280, 720}}), true, 1280, 720},
      {"a 4:3 monitor measures by width", EdidOf(1024, 768),
       ModesOf({{1280, 1024}, {1152, 864}, {1024, 768}, {800, 600}}), false, 1024, 768},
      {"no EDID: the largest mode's aspect", {}, ModesOf({{800, 600}, {1600, 900}, {1280, 720}}), true,
       1280, 720},
      {"aspect unknown: unchanged", {}, {}, true, 1, 1},
      {"no mode beats the empty start: unchanged", EdidOf(1920, 1080), ModesOf({{4000, 1000}}), true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    display_.edid = c.edid;
    display_.modes = c.modes;
    // Both start at 1, so a call that chooses nothing leaves 1 and 1 to compare.
    float w = 1, h = 1;
    ChooseFullscreenMode(1024, 768, w, h, c.preferAspect);
    EXPECT_EQ(c.width, w);
    EXPECT_EQ(c.height, h);
  }
}

TEST_F(DisplayModesTest, MonitorShape) {
  // The 768x1366 mode is reported as 1366 wide and 768 high. That size gives the aspect while no
  // EDID is set, and an EDID of 1600x1200 (4:3) then overrides it.
  display_.modes = ModesOf({{768, 1366}, {1024, 768}});
  int w = 0, h = 0;
  GetLargestDisplayMode(w, h);
  EXPECT_EQ(1366, w);
  EXPECT_EQ(768, h);
  EXPECT_FLOAT_EQ(1366.0f / 768.0f, GetMonitorAspectRatio());
  EXPECT_TRUE(IsWidescreenMonitor());
  display_.edid = EdidOf(1600, 1200);
  EXPECT_FALSE(IsWidescreenMonitor());
  display_.edid.clear();
  display_.modes.clear();
  EXPECT_EQ(0.0f, GetMonitorAspectRatio());
  EXPECT_FALSE(IsWidescreenMonitor());
}

TEST_F(DisplayModesTest, ModeChecks) {
  // Only the X8R8G8B8 mode counts as 32-bit. The 16-bit 800x600 is supported but not in 32-bit,
  // and 1280x720 is not listed at all.
  display_.modes = {FakeDisplayInfo::Mode(1024, 768, port::os::D3DFMT_X8R8G8B8, 24),
                    FakeDisplayInfo::Mode(800, 600, port::os::D3DFMT_R5G6B5, 16)};
  EXPECT_TRUE(IsDisplayMode32Supported(1024, 768));
  EXPECT_TRUE(IsDisplayModeSupported(800, 600));
  EXPECT_FALSE(IsDisplayMode32Supported(800, 600));
  EXPECT_FALSE(IsDisplayModeSupported(1280, 720));

  display_.desktop = FakeDisplayInfo::Mode(1920, 1080);
  // On a 1920x1080 desktop, 1024x768 passes and 800x600 fails with the first box. A 768x1024
  // desktop is portrait and fails with an error box, so exactly two boxes are shown.
  EXPECT_TRUE(CheckDisplayResolution(1024, 768));
  EXPECT_FALSE(CheckDisplayResolution(800, 600));
  display_.desktop = FakeDisplayInfo::Mode(768, 1024);
  EXPECT_TRUE(IsPortraitScreen());
  EXPECT_FALSE(CheckDisplayResolution(1024, 768));
  ASSERT_EQ(2u, boxes_.shown.size());
  EXPECT_EQ("Initialization fail.", boxes_.shown[0].title);
  EXPECT_EQ("The application requires screen resolution 800 x 600.", boxes_.shown[0].text);
  EXPECT_EQ("Portrait Mode", boxes_.shown[1].title);
  EXPECT_EQ("The game cannot be run in Portrait mode.", boxes_.shown[1].text);
  EXPECT_EQ(port::os::MessageBoxKind::Error, boxes_.shown[1].kind);
}

}  // namespace
