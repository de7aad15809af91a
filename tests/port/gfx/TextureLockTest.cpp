// Texture locks follow Direct3D 8 on both devices; on the GL device a write
// unlock reaches the picture and a read-only one does not.
#include <gtest/gtest.h>

#include <cstring>

#include "DrawHarness.h"
#include "port/gfx/GlGraphics.h"
#include "port/gfx/fake/RecordingDevice.h"

namespace port::gfx::test {
namespace {

// Chooses which device each parameterised test runs against.
enum class Kind { Gl, Recording };

// The recording device is built directly. The GL device comes through GlGraphics, and if that
// creation fails, the EXPECT reports it and a null pointer is returned; the tests then stop at
// ASSERT_TRUE(device).
std::unique_ptr<IDevice> MakeDevice(Kind kind) {
  PresentParams params;
  params.bbWidth = 8;
  params.bbHeight = 8;
  if (kind == Kind::Recording) return std::make_unique<fake::RecordingDevice>(params);
  std::unique_ptr<IDevice> device;
  GlGraphics graphics;
  EXPECT_EQ(result::Ok, graphics.CreateDevice(nullptr, params, &device));
  return device;
}

class TextureLocks : public ::testing::TestWithParam<Kind> {};

// Only managed textures in 32-bit formats can be locked, and a rectangle must lie wholly inside
// the texture and be non-empty; both devices must give the same answer for each case.
TEST_P(TextureLocks, OnlyManagedThirtyTwoBitTexturesLockAndOnlyInside) {
  std::unique_ptr<IDevice> device = MakeDevice(GetParam());
  ASSERT_TRUE(device);
  const std::vector<uint8_t> pixels(4 * 4 * 4, 0x7F);
  auto fromPixels = [&](int32_t format) {
    Texture* t = nullptr;
    EXPECT_EQ(result::Ok, device->CreateTextureFromPixels(4, 4, format, pixels.data(), &t));
    return t;
  };
  auto created = [&](uint32_t usageBits, int32_t format, int32_t poolKind) {
    Texture* t = nullptr;
    EXPECT_EQ(result::Ok, device->CreateTexture(4, 4, 1, usageBits, format, poolKind, &t));
    return t;
  };
  Texture* argb = created(0, fmt::A8R8G8B8, pool::Managed);
  // pastRight reaches column 5 of a 4-wide texture, negative starts at column -1, and empty has
  // left equal to right, so it holds no texels.
  const Rect inside{1, 1, 3, 3}, pastRight{2, 2, 5, 4}, negative{-1, 0, 2, 2}, empty{1, 1, 1, 3};
  struct Case {
    const char* what;
    Texture* texture;
    const Rect* rect;
    Result expected;
  } cases[] = {
      {"A8R8G8B8 managed", argb, nullptr, result::Ok},
      {"X8R8G8B8 managed", created(0, fmt::X8R8G8B8, pool::Managed), nullptr, result::Ok},
      {"rectangle inside", argb, &inside, result::Ok},
      {"DXT1 from a file", fromPixels(fmt::Dxt1), nullptr, result::InvalidCall},
      {"DXT5 from a file", fromPixels(fmt::Dxt5), nullptr, result::InvalidCall},
      {"R5G6B5 from a file", fromPixels(fmt::R5G6B5), nullptr, result::InvalidCall},
      {"render target", created(usage::RenderTarget, fmt::X8R8G8B8, pool::Default), nullptr,
       result::InvalidCall},
      {"default pool", created(0, fmt::A8R8G8B8, pool::Default), nullptr, result::InvalidCall},
      {"rectangle past the right edge", argb, &pastRight, result::InvalidCall},
      {"rectangle left of the texture", argb, &negative, result::InvalidCall},
      {"empty rectangle", argb, &empty, result::InvalidCall},
  };
  // Only the locks that succeed are unlocked, so every case starts with its texture unlocked; a
  // lock left held would make the next lock of the same texture fail as a second lock.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LockedRect locked;
    EXPECT_EQ(c.expected, device->LockRect(c.texture, c.rect, 0, &locked));
    if (c.expected == result::Ok) {
      EXPECT_EQ(result::Ok, device->UnlockRect(c.texture));
    }
  }

  // Locks do not nest, even when the first one is read-only, and an unlock needs a matching lock;
  // after a proper unlock the texture locks again.
  LockedRect first, second;
  ASSERT_EQ(result::Ok, device->LockRect(argb, nullptr, lock::ReadOnly, &first));
  EXPECT_EQ(result::InvalidCall, device->LockRect(argb, nullptr, 0, &second)) << "second lock";
  EXPECT_EQ(result::Ok, device->UnlockRect(argb));
  EXPECT_EQ(result::InvalidCall, device->UnlockRect(argb)) << "unlock without a lock";
  EXPECT_EQ(result::Ok, device->LockRect(argb, nullptr, 0, &second)) << "locks again after the unlock";
  EXPECT_EQ(result::Ok, device->UnlockRect(argb));
}

// A rectangle lock returns a pointer to its top-left texel and a pitch of a whole texture row.
// Here the texture is 5 wide, so the pitch is 5 * 4 = 20 bytes, not the 3 * 4 bytes of the
// rectangle.
TEST_P(TextureLocks, ARectangleLockPointsIntoRowsOfTheTexturesWidth) {
  std::unique_ptr<IDevice> device = MakeDevice(GetParam());
  ASSERT_TRUE(device);
  Texture* texture = nullptr;
  ASSERT_EQ(result::Ok, device->CreateTexture(5, 3, 1, 0, fmt::A8R8G8B8, pool::Managed, &texture));
  const Rect area{1, 1, 4, 3};
  LockedRect locked;
  ASSERT_EQ(result::Ok, device->LockRect(texture, &area, 0, &locked));
  EXPECT_EQ(5 * 4, locked.pitch);
  for (int y = 0; y < 2; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
    // Texel (x + 1, y + 1) gets (y + 1) * 16 + x + 1. For example, y = 0 and x = 0 give 0x11 at
    // (1,1), x = 2 gives 0x13 at (3,1), and y = 1 gives 0x21 at (1,2); texels outside the
    // rectangle stay 0.
    for (int x = 0; x < 3; ++x) row[x] = 0xFF000000u | static_cast<uint32_t>((y + 1) * 16 + x + 1);
  }
  ASSERT_EQ(result::Ok, device->UnlockRect(texture));
  Pixels all;
  ASSERT_EQ(result::Ok, device->ReadTexture(texture, &all));
  EXPECT_EQ(0u, all.At(0, 1));
  EXPECT_EQ(0xFF000011u, all.At(1, 1));
  EXPECT_EQ(0xFF000013u, all.At(3, 1));
  EXPECT_EQ(0u, all.At(4, 1));
  EXPECT_EQ(0xFF000021u, all.At(1, 2));
  EXPECT_EQ(0u, all.At(1, 0));
}

// The GL device keeps a picture's texels on the card until they are asked
// for: a lock or a read must still give back exactly what was made.
TEST_P(TextureLocks, ATextureFromPixelsGivesBackItsOwnTexels) {
  std::unique_ptr<IDevice> device = MakeDevice(GetParam());
  ASSERT_TRUE(device);
  std::vector<uint8_t> pixels(5 * 3 * 4);
  // Multiplying by 37 makes neighbouring bytes differ, so any mixed-up channel or row would show
  // in the comparisons.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
  pixels[3] = 0;  // a clear texel keeps its colour bytes
  struct Case {
    const char* what;
    int32_t format;
    int levels;
  } cases[] = {{"A8R8G8B8", fmt::A8R8G8B8, 1}, {"A8R8G8B8 with its mip chain", fmt::A8R8G8B8, 0},
               {"X8R8G8B8 keeps its alpha bytes", fmt::X8R8G8B8, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture* texture = nullptr;
    ASSERT_EQ(result::Ok, device->CreateTextureFromPixels(5, 3, c.format, pixels.data(), &texture, c.levels));
    Pixels read;
    ASSERT_EQ(result::Ok, device->ReadTexture(texture, &read));
    EXPECT_EQ(pixels, read.bgra) << "read before any lock";

    LockedRect locked;
    ASSERT_EQ(result::Ok, device->LockRect(texture, nullptr, lock::ReadOnly, &locked));
    // A whole-texture lock of a 5-wide texture is expected to have rows packed at 20 bytes, so the
    // first 60 bytes can be compared with the source in one step.
    EXPECT_EQ(0, std::memcmp(locked.bits, pixels.data(), pixels.size()));
    ASSERT_EQ(result::Ok, device->UnlockRect(texture));

    // The rectangle holds the single texel at column 2, row 1, which is byte offset (1 * 5 + 2) *
    // 4 = 28 in the BGRA read-back.
    const Rect one{2, 1, 3, 2};
    ASSERT_EQ(result::Ok, device->LockRect(texture, &one, 0, &locked));
    *static_cast<uint32_t*>(locked.bits) = 0x80402010u;
    ASSERT_EQ(result::Ok, device->UnlockRect(texture));
    ASSERT_EQ(result::Ok, device->ReadTexture(texture, &read));
    std::vector<uint8_t> expected = pixels;
    // The 32-bit value written through the lock is expected to read back low byte first, as blue
    // 0x10, green 0x20, red 0x40 and alpha 0x80.
    const uint8_t written[4] = {0x10, 0x20, 0x40, 0x80};
    std::memcpy(&expected[(1 * 5 + 2) * 4], written, 4);
    EXPECT_EQ(expected, read.bgra) << "the write and nothing else";
    ASSERT_EQ(result::Ok, device->ReleaseTexture(texture));
  }
}

// Each test runs once per device, with the suffix Gl or Recording in place of the parameter's
// index.
INSTANTIATE_TEST_SUITE_P(BothDevices, TextureLocks, ::testing::Values(Kind::Gl, Kind::Recording),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return info.param == Kind::Gl ? std::string("Gl") : std::string("Recording");
                         });

// The GL device sends a write lock's rectangle to the picture on unlock, so a white quad drawn
// over the texture shows white only where the 2 by 2 rectangle at (1,1) was written, and black
// elsewhere.
TEST(GlTextureLock, WriteUnlockUploadsItsRectangleAndReadOnlyUnlockNothing) {
  DrawHarness h;
  PresentParams params;
  params.bbWidth = 4;
  params.bbHeight = 4;
  h.Open(params);
  h.UseKernelStates(false);
  Texture* texture = h.MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF000000));
  const Rect area{1, 1, 3, 3};
  LockedRect locked;
  ASSERT_EQ(result::Ok, h.device().LockRect(texture, &area, 0, &locked));
  for (int y = 0; y < 2; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
    row[0] = row[1] = 0xFFFFFFFF;
  }
  ASSERT_EQ(result::Ok, h.device().UnlockRect(texture));
  h.device().SetTexture(0, texture);
  h.Draw({MakeQuad(0, 0, 4, 4, 0xFFFFFFFF)});
  Pixels p = h.Read();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool changed = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_TRUE(PixelIs(p, x, y, changed ? 0xFFFFFFFF : 0xFF000000, 0));
    }
  }

  // Bytes changed through a read-only lock are not sent on unlock, so texel (0,0) still draws
  // black.
  ASSERT_EQ(result::Ok, h.device().LockRect(texture, nullptr, lock::ReadOnly, &locked));
  std::memset(locked.bits, 0x40, 4);  // a caller scribbling through a read-only lock
  ASSERT_EQ(result::Ok, h.device().UnlockRect(texture));
  h.Draw({MakeQuad(0, 0, 4, 4, 0xFFFFFFFF)});
  EXPECT_TRUE(PixelIs(h.Read(), 0, 0, 0xFF000000, 0));
}

}  // namespace
}  // namespace port::gfx::test
