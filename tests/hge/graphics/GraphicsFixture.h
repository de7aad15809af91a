/*
 * Starts a kernel for each graphics test on fake platform services, so the tests can drive and
 * inspect it. The constructor points every service at a member fake and makes a fresh temp folder
 * the application folder; the destructor ends the kernel and puts the old folder back. Start picks
 * the graphics device, may add display modes for the screen's two sizes, creates the kernel, sets
 * its screen and log states and runs System_Initiate. After that, state(), device() and recorded()
 * reach into the kernel, MakeTexture, SolidTexture and Quad build inputs, Read and AppLog fetch
 * results, and PixelIs compares pixels.
 */
#pragma once
// A kernel started on fake platform services (window, events, clock, display,
// machine) with either the recording graphics device or the real one over
// OpenGL (offscreen driver, read back pixel by pixel).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hge/HGE_Impl.h"
#include "tests/hge/KernelTeardown.h"
#include "hge/HGE_Impl_GraphicsState.h"
#include "port/gfx/GlGraphics.h"
#include "port/gfx/fake/RecordingGraphics.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/KeyboardTable.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/os/Paths.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"

namespace graphics_test {

enum class Device { Recording, Gl };

// The logical size is what the game draws in; the device size is the back buffer's in scaled full
// screen. Both default to 32 x 24.
struct Screen {
  int width = 32, height = 24;  // logical
  bool windowed = true;
  bool scaled = false;
  int deviceWidth = 32, deviceHeight = 24;
};

class GraphicsTest : public ::testing::Test {
 protected:
  GraphicsTest() {
    services->clock = &clock;
    services->window = &window;
    services->events = &events;
    services->keyboard = &keyboard;
    services->display = &display;
    services->system = &system;
    services->graphics = &recording;
    clock.autoAdvanceMs = 1;
    // app.log is written to this folder, where AppLog reads it; the previous application folder is
    // kept so the destructor can restore it.
    folder = port::testing::MakeTempFolder("graphics");
    savedAppFolder = port::os::paths::ApplicationFolder();
    port::os::paths::SetApplicationFolder(folder);
  }
  ~GraphicsTest() override {
    // The kernel is ended before the folder is restored.
    EndTestKernel();
    port::os::paths::SetApplicationFolder(savedAppFolder);
  }

  // Creates and initiates the kernel; the display gets modes of both sizes.
  bool Start(Device device, const Screen& screen = Screen()) {
    // The device is chosen on every Start, so one fixture can start Recording or Gl kernels; the
    // constructor's default is the recording one.
    services->graphics = device == Device::Gl ? static_cast<port::gfx::IGraphics*>(&gl)
                                              : static_cast<port::gfx::IGraphics*>(&recording);
    using Fake = port::os::fake::FakeDisplayInfo;
    // Modes of both sizes let a full-screen search find them. The list grows with each Start, and
    // tests that need an exact mode list turn addModes off first.
    if (addModes) {
      display.modes.push_back(Fake::Mode(screen.width, screen.height));
      display.modes.push_back(Fake::Mode(screen.deviceWidth, screen.deviceHeight));
    }
    // A new kernel on every call; the caller releases it.
    kernel = static_cast<HGE_Impl*>(CreateEngine(ENGINE_VERSION));
    kernel->SetStringState(LogFile, "app.log");
    kernel->SetBoolState(UseSound, false);
    kernel->SetIntState(ScreenWidth, screen.width);
    kernel->SetIntState(ScreenHeight, screen.height);
    kernel->SetIntState(DeviceWidth, screen.deviceWidth);
    kernel->SetIntState(DeviceHeight, screen.deviceHeight);
    kernel->SetBoolState(Windowed, screen.windowed);
    kernel->SetBoolState(ScaledFullScreen, screen.scaled);
    // Filtering starts off, giving point sampling; tests that want linear filtering turn it on
    // themselves.
    kernel->SetBoolState(TextureFilter, false);
    // On failure kernel is still set, so GetErrorText can be read.
    return kernel->System_Initiate();
  }

  // Valid only after Start; reads the kernel's graphics state directly.
  HGE_Impl::GraphicsState& state() { return *kernel->mGfx; }
  port::gfx::IDevice& device() { return *state().device; }
  // Meaningful only after a Device::Recording start.
  port::gfx::fake::RecordingDevice& recorded() {
    return static_cast<port::gfx::fake::RecordingDevice&>(device());
  }

  // A texture holding the texels (0xAARRGGBB, rows top-down).
  TextureHandle MakeTexture(int width, int height, const std::vector<uint32_t>& argb) {
    const TextureHandle texture = kernel->CreateTexture(width, height);
    EXPECT_NE(texture, 0u);
    uint32_t* texels = kernel->LockTexture(texture, false);
    EXPECT_NE(texels, nullptr);
    if (!texels) return texture;
    for (size_t i = 0; i < argb.size(); ++i) texels[i] = argb[i];
    kernel->UnlockTexture(texture);
    return texture;
  }
  TextureHandle SolidTexture(int width, int height, uint32_t argb) {
    // Fills all width * height texels with one colour.
    return MakeTexture(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), argb));
  }

  // A quad over logical x0..x1, y0..y1 mapping the whole texture.
  static TexturedQuad Quad(float x0, float y0, float x1, float y1, uint32_t colour,
                           TextureHandle texture = 0, int blend = BlendDefault) {
    // Corners run top-left, top-right, bottom-right, bottom-left with texture coordinates 0..1
    // over the whole texture, and the second texture's coordinates copy the first.
    TexturedQuad q;
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      q.v[i].x = xs[i];
      q.v[i].y = ys[i];
      q.v[i].color = colour;
      q.v[i].tx = q.v[i].tx2 = us[i];
      q.v[i].ty = q.v[i].ty2 = vs[i];
    }
    q.texture = texture;
    q.blend = blend;
    return q;
  }

  port::gfx::Pixels Read() {
    port::gfx::Pixels pixels;
    // A failed read fails the expectation but still returns the pixels object.
    EXPECT_EQ(device().ReadBackBuffer(&pixels), port::gfx::result::Ok);
    return pixels;
  }

  // The whole of app.log as text; an empty string if the file does not exist yet.
  std::string AppLog() const {
    std::ifstream in(folder + "app.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  port::testing::ScopedServices services;
  port::os::fake::ManualClock clock;
  port::os::fake::RecordingWindow window;
  port::os::fake::EventQueue events;
  port::os::fake::KeyboardTable keyboard;
  port::os::fake::FakeDisplayInfo display;
  port::os::fake::FixedSystemInfo system;
  port::gfx::fake::RecordingGraphics recording;
  port::gfx::GlGraphics gl;
  // On by default; tests clear it before Start to set display.modes themselves.
  bool addModes = true;
  std::string folder;
  std::string savedAppFolder;
  HGE_Impl* kernel = nullptr;
};

// |expected - actual| <= tolerance in every channel.
inline ::testing::AssertionResult PixelIs(const port::gfx::Pixels& pixels, int x, int y,
                                          uint32_t expected, int tolerance = 1) {
  // Each of the four bytes, alpha included, is compared on its own: with the default tolerance,
  // 0xFF7F0000 passes for 0xFF800000 but 0xFF7E0000 fails. The message gives both values in hex.
  const uint32_t actual = pixels.At(x, y);
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (a - e > tolerance || e - a > tolerance) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel (%d, %d) is 0x%08X, expected 0x%08X", x, y,
                    static_cast<unsigned>(actual), static_cast<unsigned>(expected));
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace graphics_test
