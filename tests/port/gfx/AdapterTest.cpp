// The adapter answers before any window exists, without disturbing a device.
#include <gtest/gtest.h>

#include "DrawHarness.h"
#include "port/gfx/GlGraphics.h"
#include "port/os/SdlSubsystem.h"

namespace port::gfx::test {
namespace {

TEST(Adapter, DriverVersionIsTheLastNumberedWord) {
  struct Case {
    const char* text;
    uint16_t expected[4];
  } cases[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", {22, 3, 6, 0}},
      {"4.6.0 NVIDIA 535.54.03", {535, 54, 3, 0}},
      {"2.1 Mesa 10.1.0-devel (git-1234)", {10, 1, 0, 0}},
      {"3.0", {3, 0, 0, 0}},
      {"1.2.3.4.5", {1, 2, 3, 4}},
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    uint16_t v[4];
    ParseDriverVersion(c.text, v);
    EXPECT_EQ((std::vector<uint16_t>(c.expected, c.expected + 4)), (std::vector<uint16_t>(v, v + 4))) << c.text;
  }
}

TEST(Adapter, AnswersWithoutAWindowAndLeavesTheDevicesContextCurrent) {
  DrawHarness h;
  PresentParams params;
  params.bbWidth = params.bbHeight = 4;
  h.Open(params, true);
  h.UseKernelStates();

  GlGraphics graphics;  // a fresh one: nothing cached
  AdapterInfo info;
  ASSERT_EQ(result::Ok, graphics.GetAdapterInfo(&info));
  EXPECT_FALSE(info.driver.empty());
  EXPECT_FALSE(info.description.empty());
  EXPECT_GE(info.maxSimultaneousTextures, 2);
  EXPECT_NE(0, info.version[0] + info.version[1] + info.version[2]) << info.versionText;

  h.Clear(0xFF000000);
  h.Draw({MakeQuad(0, 0, 4, 4, 0xFF336699)});
  EXPECT_TRUE(PixelIs(h.Read(), 2, 2, 0xFF336699, 0));
}

// The driver stays loaded from the adapter's question to the first device,
// so that the game's window does not start it twice; after that, and when no
// device ever comes, nothing is left holding SDL's video.
TEST(Adapter, HoldsTheVideoSubsystemOnlyUntilItsFirstDevice) {
  using os::SdlSubsystem;
  const int before = SdlSubsystem::HoldCount(SdlSubsystem::Video);
  {
    GlGraphics graphics;
    AdapterInfo info;
    ASSERT_EQ(result::Ok, graphics.GetAdapterInfo(&info));
    EXPECT_EQ(before + 1, SdlSubsystem::HoldCount(SdlSubsystem::Video)) << "held for the window to come";
    PresentParams params;
    params.bbWidth = params.bbHeight = 4;
    std::unique_ptr<IDevice> device;
    ASSERT_EQ(result::Ok, graphics.CreateDevice(nullptr, params, &device));
    EXPECT_EQ(before + 1, SdlSubsystem::HoldCount(SdlSubsystem::Video)) << "only the device's own window";
    device.reset();
    EXPECT_EQ(before, SdlSubsystem::HoldCount(SdlSubsystem::Video));
  }
  {
    GlGraphics graphics;
    AdapterInfo info;
    ASSERT_EQ(result::Ok, graphics.GetAdapterInfo(&info));
  }
  EXPECT_EQ(before, SdlSubsystem::HoldCount(SdlSubsystem::Video)) << "released with an adapter that made no device";
}

}  // namespace
}  // namespace port::gfx::test
