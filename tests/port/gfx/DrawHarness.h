#pragma once
// Drawing through a real GlDevice under the offscreen driver, the way the
// kernel draws: its initial states, its projection recipe, quads from one
// vertex buffer with the fixed index pattern.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "port/gfx/Device.h"
#include "port/os/SdlSubsystem.h"

namespace port::gfx::test {

using Quad = std::array<Vertex, 4>;

// A quad from (x0, y0) to (x1, y1) in logical points, corners TL, TR, BR, BL.
Quad MakeQuad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1, float z = 0);
// The kernel's projection: Scaling(sx, sy, 1) . Translation(ox - 0.5, oy + 0.5, 0)
// . OrthoOffCenterLH(x, x + w, -(y + h), -y, 0, 1).
Matrix KernelProjection(float x, float y, float w, float h, float ox, float oy, float sx, float sy);

class DrawHarness {
 public:
  ~DrawHarness();
  // With window: an SDL window of windowW x windowH (0: the back buffer's
  // size) made here, as the window backend would; else the device's own.
  void Open(const PresentParams& params, bool window = false, int windowW = 0, int windowH = 0);
  IDevice& device() { return *mDevice; }
  SDL_Window* window() { return mWindow; }

  // The kernel's states after device creation, blend 0x2 (alpha blend, no z write).
  void UseKernelStates(bool linearFilter = true);
  // The kernel's projection over the whole current target (s = 1, no borders).
  void UseTargetProjection(int width, int height);
  Texture* MakeTexture(int width, int height, const std::vector<uint32_t>& argb, int32_t format = fmt::A8R8G8B8);
  void Clear(uint32_t colour);
  // One indexed draw of all the quads inside a scene.
  void Draw(const std::vector<Quad>& quads);
  Pixels Read();

 private:
  std::unique_ptr<os::SdlSubsystem> mVideo;
  SDL_Window* mWindow = nullptr;
  std::unique_ptr<IDevice> mDevice;
  Buffer* mVertices = nullptr;
  Buffer* mIndices = nullptr;
};

// |expected - actual| <= tolerance in every channel.
bool Near(uint32_t expected, uint32_t actual, int tolerance = 1);
// The pixel at (x, y) is `expected` (0xAARRGGBB) within the tolerance.
::testing::AssertionResult PixelIs(const Pixels& pixels, int x, int y, uint32_t expected, int tolerance = 1);

}  // namespace port::gfx::test
