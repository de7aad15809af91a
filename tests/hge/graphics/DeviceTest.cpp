// The device on the recording fake: creation and its log, the full-screen
// mode search, switching modes, loss and restoration, stage states, and
// screenshots.
#include <fstream>

#include "GraphicsFixture.h"
#include "platform/GameLog.h"
#include "port/gfx/Image.h"

namespace graphics_test {
namespace {

namespace gfx = port::gfx;
using Fake = port::os::fake::FakeDisplayInfo;

// Counts calls to OnRestore; it lives at namespace scope because the restore callback is a plain
// function with no argument that could carry state.
int gRestores = 0;
// What OnRestore answers; a case sets it false to make the restore refuse.
bool gRestoreResult = true;
// Installed as the graphics restore callback: each call bumps gRestores, so a test can count
// restores, and returns gRestoreResult.
bool OnRestore() {
  ++gRestores;
  return gRestoreResult;
}

class DeviceTest : public GraphicsTest {
 protected:
  // The globals outlive each test object, so they are reset here; otherwise restores counted in an
  // earlier test would shift every expected count.
  DeviceTest() {
    gRestores = 0;
    gRestoreResult = true;
  }
  // A full-screen Screen whose device size, 48 x 27, differs from the logical 32 x 24, so the back
  // buffer after a mode switch shows which size it used: 32 x 24 for plain full screen, 48 x 27
  // once scaled.
  Screen FullScreen(int width = 32, int height = 24) {
    Screen s;
    s.width = width;
    s.height = height;
    s.windowed = false;
    s.deviceWidth = 48;
    s.deviceHeight = 27;
    return s;
  }
};

// Started windowed with the default Screen, so the logged mode is the logical 32 x 24, and the
// last expected entry also requires an empty line after the mode line.
TEST_F(DeviceTest, CreationLogsTheAdapterAndTheMode) {
  ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
  const std::string log = AppLog();
  for (const char* line : {"D3D Driver: Recording device\n", "Description: Test\n", "Version: 1.2.3.0\n",
                           "MaxSimultaneousTextures: 8\n", "Mode: 32 x 24 x X8R8G8B8\n\n"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
  }
  // In a window the back buffer takes the logical size.
  EXPECT_EQ(window.backBuffer.x, 32);
  EXPECT_EQ(window.backBuffer.y, 24);
  EXPECT_TRUE(device().Params().windowed);
  // Created cleared to black, the clip over the logical screen.
  ASSERT_FALSE(recorded().clears().empty());
  // Colour 0 is black, and a viewport width of 32 matches the logical width.
  EXPECT_EQ(recorded().clears().back().colour, 0u);
  EXPECT_EQ(recorded().viewports().back().width, 32u);
}

// The list order never matches the expected pick, so position cannot explain the result: in the
// first case A8R8G8B8 wins though X8R8G8B8 comes last, and in the second a depth of 16 passes over
// the X8R8G8B8 listed first. A lone R8G8B8 mode is not accepted, so that start fails and bppAfter
// goes unused.
TEST_F(DeviceTest, FullScreenTakesTheHighestRankedFormatOfTheLogicalSize) {
  struct Case {
    const char* name;
    std::vector<int> formats;  // modes of the logical size, in list order
    int bpp;
    const char* mode;          // the log's "Mode:" line, or null: start fails
    int bppAfter;
  } cases[] = {
      {"32-bit", {gfx::fmt::X1R5G5B5, gfx::fmt::A8R8G8B8, gfx::fmt::X8R8G8B8}, 32, "Mode: 32 x 24 x A8R8G8B8", 32},
      {"16-bit keeps rank 3 or lower", {gfx::fmt::X8R8G8B8, gfx::fmt::R5G6B5, gfx::fmt::A1R5G5B5}, 16,
       "Mode: 32 x 24 x A1R5G5B5", 16},
      {"16-bit of 16-bit formats", {gfx::fmt::R5G6B5, gfx::fmt::X1R5G5B5}, 16, "Mode: 32 x 24 x X1R5G5B5", 16},
      {"no known format", {gfx::fmt::R8G8B8}, 32, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start must not append its own modes of the logical and device sizes, which would put another
    // 32 x 24 entry beside the ones under test; the 48 x 27 and 640 x 480 modes are sizes the
    // search has to pass over.
    addModes = false;
    display.modes = {Fake::Mode(48, 27), Fake::Mode(640, 480)};
    for (int format : c.formats) display.modes.push_back(Fake::Mode(32, 24, format));
    // Created here only so ScreenBpp can be set before Start; Start calls CreateEngine again and
    // sets every state but ScreenBpp, so the depth chosen here is the one the mode search sees.
    kernel = static_cast<HGE_Impl*>(CreateEngine(ENGINE_VERSION));
    kernel->SetIntState(ScreenBpp, c.bpp);
    const bool started = Start(Device::Recording, FullScreen());
    const std::string log = AppLog();
    if (c.mode) {
      ASSERT_TRUE(started) << kernel->GetErrorText();
      EXPECT_NE(log.find(c.mode), std::string::npos) << log;
      EXPECT_EQ(kernel->GetIntState(ScreenBpp), c.bppAfter);
      EXPECT_FALSE(device().Params().windowed);
    } else {
      EXPECT_FALSE(started);
      EXPECT_STREQ(kernel->GetErrorText(), "Can't find appropriate full screen video mode");
    }
    kernel->Release();  // the reference Start took
    kernel->Release();
  }
}

// A refused switch says in both logs which mode the display lacks.
TEST_F(DeviceTest, WithoutAModeOfTheLogicalSizeOnlyTheWindowRemains) {
  // The display offers only the 48 x 27 device size. A windowed start still succeeds, but the
  // error text shows the full-screen search already ran and found nothing.
  addModes = false;
  display.modes = {Fake::Mode(48, 27)};
  ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
  // Pointing the game log at the temp folder before the toggle makes its warning land in Log.html
  // there, read back below.
  GameLog::Instance().SetFolder(folder);
  EXPECT_STREQ(kernel->GetErrorText(), "Can't find appropriate full screen video mode");
  // Resets counted before the toggle: a refused switch must leave the device untouched.
  const int resets = recorded().resets();
  // A refused switch still returns true; only the Windowed state, still true, shows that nothing
  // changed.
  EXPECT_TRUE(kernel->ToggleFullScreen());
  EXPECT_TRUE(kernel->GetBoolState(Windowed));
  EXPECT_EQ(recorded().resets(), resets);
  const char* why = "Switch to full screen refused: the display offers no 32 x 24 mode.";
  EXPECT_NE(AppLog().find(std::string("-WARNING: ") + why), std::string::npos) << AppLog();
  std::ifstream in(folder + "Log.html");
  const std::string rows((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(rows.find(why), std::string::npos) << rows;
  // With the same display, a start straight into full screen fails, since addModes is still off
  // and no 32 x 24 mode exists.
  kernel->Release();

  EXPECT_FALSE(Start(Device::Recording, FullScreen()));
}

// Each case differs in one condition; a failed start must give the exact error text and leave no
// window behind.
TEST_F(DeviceTest, StartFailures) {
  struct Case {
    const char* name;
    bool windowed;
    int textureUnits;
    int desktopFormat;
    bool failCreate;
    const char* error;  // null: the start succeeds
  } cases[] = {
      {"one texture unit", true, 1, gfx::fmt::X8R8G8B8, false, "Single pass multitexturing not supported"},
      {"unknown desktop, windowed", true, 8, gfx::fmt::Unknown, false, "Can't determine desktop video mode"},
      {"unknown desktop, full screen", false, 8, gfx::fmt::Unknown, false, nullptr},
      {"no device", true, 8, gfx::fmt::X8R8G8B8, true, "Can't create D3D device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every fake field is set in each case, so nothing carries over from the previous case.
    recording.info().maxSimultaneousTextures = c.textureUnits;
    recording.FailCreateDevice(c.failCreate);
    display.desktop.format = c.desktopFormat;
    // FullScreen supplies the sizes and the case supplies windowed, since the unknown desktop
    // format fails only in a window.
    Screen screen = FullScreen();
    screen.windowed = c.windowed;
    const bool started = Start(Device::Recording, screen);
    if (c.error) {
      EXPECT_FALSE(started);
      EXPECT_STREQ(kernel->GetErrorText(), c.error);
      EXPECT_FALSE(window.exists);  // shut down again
    } else {
      EXPECT_TRUE(started) << kernel->GetErrorText();
      // The windowed set is invalid: no way back to the window.
      EXPECT_TRUE(kernel->ToggleFullScreen());
      EXPECT_FALSE(kernel->GetBoolState(Windowed));
    }
    kernel->Release();
  }
}

// The window starts at the logical 32 x 24 with a 48 x 27 device size. Each step changes one state
// and must cause exactly one reset and one restore call, leaving the parameters in its row. Vsync
// follows FrameRate: -1 turns it on, it stays on through the return to the window, and FrameRate
// 60 turns it off.
TEST_F(DeviceTest, ModeSwitchesResetTheDeviceWithTheirParameterSet) {
  Screen screen = FullScreen();
  screen.windowed = true;
  ASSERT_TRUE(Start(Device::Recording, screen)) << kernel->GetErrorText();
  kernel->SetCallbackState(GraphicsRestoreCallback, OnRestore);
  // Made before any switch: the texture's texels must come through every reset, and the target,
  // asked for with a depth buffer, must still work after each one.
  const TextureHandle texture = SolidTexture(2, 2, 0xFF123456);
  const RenderTargetHandle target = kernel->CreateRenderTarget(4, 4, true);
  ASSERT_NE(target, 0u);

  struct Step {
    const char* name;
    void (*apply)(HGE_Impl&);
    int width, height;
    bool windowed, vsync;
  } steps[] = {
      {"full screen", [](HGE_Impl& k) { k.SetBoolState(Windowed, false); }, 32, 24, false, false},
      {"scaled", [](HGE_Impl& k) { k.SetBoolState(ScaledFullScreen, true); }, 48, 27, false, false},
      {"vertical retrace", [](HGE_Impl& k) { k.SetIntState(FrameRate, -1); }, 48, 27, false, true},
      {"window", [](HGE_Impl& k) { k.SetBoolState(Windowed, true); }, 32, 24, true, true},
      {"no retrace", [](HGE_Impl& k) { k.SetIntState(FrameRate, 60); }, 32, 24, true, false},
  };
  int resets = recorded().resets();
  int restores = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.apply(*kernel);
    // Both counters advance in step, so a switch that resets twice or skips the callback fails at
    // the step responsible.
    EXPECT_EQ(recorded().resets(), ++resets);
    EXPECT_EQ(gRestores, ++restores);
    EXPECT_EQ(device().Params().bbWidth, s.width);
    EXPECT_EQ(device().Params().bbHeight, s.height);
    EXPECT_EQ(device().Params().windowed, s.windowed);
    EXPECT_EQ(device().Params().vsync, s.vsync);
    EXPECT_EQ(window.backBuffer.x, s.width);
    // The texture survived; the target was made again.
    uint32_t* texels = kernel->LockTexture(texture);
    ASSERT_NE(texels, nullptr);
    // Index 3 is the bottom-right texel of the 2 x 2 texture.
    EXPECT_EQ(texels[3], 0xFF123456u);
    kernel->UnlockTexture(texture);
    ASSERT_TRUE(kernel->Gfx_BeginScene(target));
    kernel->ClearScreen(0xFF00FF00);
    kernel->EndScene();
    // A clear inside the target includes the depth buffer, showing the remade target still has
    // one.
    EXPECT_TRUE(recorded().clears().back().flags & gfx::clear::ZBuffer);
  }
}

// A lost device refuses scenes without a reset; once it reports not reset, the next scene start
// resets it once and goes on, and that reset does not count as a restore.
TEST_F(DeviceTest, LostDeviceSkipsScenesUntilItCanBeReset) {
  ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
  kernel->SetCallbackState(GraphicsRestoreCallback, OnRestore);
  const int resets = recorded().resets();

  device().ForceCooperativeLevel(gfx::result::DeviceLost);
  EXPECT_TRUE(kernel->IsDeviceLost());
  EXPECT_FALSE(kernel->Gfx_BeginScene());
  // A clear outside any scene while lost must not trigger a reset either.
  kernel->ClearScreen(0xFFFFFFFF);
  EXPECT_EQ(recorded().resets(), resets);

  device().ForceCooperativeLevel(gfx::result::DeviceNotReset);
  EXPECT_TRUE(kernel->Gfx_BeginScene());
  kernel->EndScene();
  EXPECT_EQ(recorded().resets(), resets + 1);
  EXPECT_FALSE(kernel->IsDeviceLost());
  EXPECT_EQ(gRestores, 0);  // a reset after loss is not a restore
}

// A device found not reset at scene start (after the loss check) is
// restored: the desktop format is read again, and the scene starts only when
// the restore callback agrees.
TEST_F(DeviceTest, SceneStartRestoresADeviceNotResetYet) {
  // The bpp column is ScreenBpp afterwards: the restored case reads its R5G6B5 desktop as 16 bits,
  // while the other cases end at 32.
  struct Case {
    const char* name;
    int desktopFormat;
    bool callbackResult;
    bool started;
    int bpp;
  } cases[] = {
      {"restored", gfx::fmt::R5G6B5, true, true, 16},
      {"callback refuses", gfx::fmt::X8R8G8B8, false, false, 32},
      {"no desktop format", gfx::fmt::Unknown, true, false, 32},
  };
  ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
  kernel->SetCallbackState(GraphicsRestoreCallback, OnRestore);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gRestores = 0;
    gRestoreResult = c.callbackResult;
    display.desktop.format = c.desktopFormat;
    // The first query answers Ok, so the loss check passes, and the second DeviceNotReset, which
    // the scene start then meets; the script is set again for every case.
    recorded().ScriptCooperativeLevels({gfx::result::Ok, gfx::result::DeviceNotReset});
    EXPECT_EQ(kernel->Gfx_BeginScene(), c.started);
    // EndScene only follows a scene that started.
    if (c.started) kernel->EndScene();
    // A zero format counts as unknown here: then the callback never runs and the error text is set
    // instead.
    EXPECT_EQ(gRestores, c.desktopFormat ? 1 : 0);
    if (!c.desktopFormat) {
      EXPECT_STREQ(kernel->GetErrorText(), "Can't determine desktop video mode");
    }
    EXPECT_EQ(kernel->GetIntState(ScreenBpp), c.bpp);
  }
}

// Both states are set on and then off, so each value is written over the other, and both
// stage-zero filters and both address modes must follow.
TEST_F(DeviceTest, TextureFilterAndClampSetStageZero) {
  ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
  // StageState is read through DeviceBase.
  auto& d = static_cast<gfx::DeviceBase&>(device());
  for (bool on : {true, false}) {
    kernel->SetBoolState(TextureFilter, on);
    kernel->SetBoolState(TextureClamp, on);
    const uint32_t filter = on ? gfx::tfilter::Linear : gfx::tfilter::Point;
    const uint32_t address = on ? gfx::taddr::Clamp : gfx::taddr::Wrap;
    EXPECT_EQ(d.StageState(0, gfx::tss::MagFilter), filter);
    EXPECT_EQ(d.StageState(0, gfx::tss::MinFilter), filter);
    EXPECT_EQ(d.StageState(0, gfx::tss::AddressU), address);
    EXPECT_EQ(d.StageState(0, gfx::tss::AddressV), address);
    // The mask stage always clamps.
    EXPECT_EQ(d.StageState(1, gfx::tss::AddressU), gfx::taddr::Clamp);
  }
}

// The frame is cleared to a known colour first so the saved image can be checked against it.
TEST_F(DeviceTest, ScreenshotsAreNumberedWithoutOverwriting) {
  ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
  ASSERT_TRUE(kernel->Gfx_BeginScene());
  kernel->ClearScreen(0xFF204080);
  kernel->EndScene();

  // In the third case two files are present, so the count gives 002, which is taken, and 003 is
  // written instead.
  struct Case {
    std::vector<const char*> present;
    const char* written;
  } cases[] = {
      {{}, "shot000.bmp"},
      {{"shot000.bmp", "shot001.bmp"}, "shot002.bmp"},
      {{"shot000.bmp", "shot002.bmp"}, "shot003.bmp"},  // the count names an existing file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // A new folder for each case, set both as the application folder and as the kernel's mAppPath,
    // so files from earlier cases cannot affect the numbering.
    const std::string dir = port::testing::MakeTempFolder("shots");
    port::os::paths::SetApplicationFolder(dir);
    kernel->mAppPath = dir;
    // Each existing file holds "keep"; reading it back after the save proves the screenshot did
    // not replace it.
    for (const char* name : c.present) std::ofstream(dir + name) << "keep";
    kernel->SaveScreenshot();
    for (const char* name : c.present) {
      std::ifstream in(dir + name);
      std::string text;
      in >> text;
      EXPECT_EQ(text, "keep") << name;
    }
    std::ifstream shot(dir + c.written, std::ios::binary);
    ASSERT_TRUE(shot) << c.written;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(shot)), std::istreambuf_iterator<char>());
    gfx::DecodedImage image;
    // The image must decode at the logical 32 x 24 with the clear colour at its bottom-right
    // pixel.
    ASSERT_EQ(gfx::DecodeImage(bytes.data(), bytes.size(), false, &image), gfx::result::Ok);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 24);
    gfx::Pixels pixels{image.width, image.height, image.bgra};
    EXPECT_TRUE(PixelIs(pixels, 31, 23, 0xFF204080));
  }
  // A named screenshot goes to the application folder, which after the loop is the last case's
  // folder.
  kernel->SaveScreenshot("named.bmp");
  EXPECT_TRUE(port::os::paths::Exists(port::os::paths::ApplicationFolder() + "named.bmp"));
}

}  // namespace
}  // namespace graphics_test
