// Images standing in for the icon and cursor resources go through the same
// checked decoder as textures.
#include "port/os/sdl/ResourceImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "port/os/Paths.h"
#include "port/testing/Headless.h"
#include "port/testing/ImageFixtures.h"

namespace port::os::sdl {
namespace {

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ResourceImageTest, ReadsTexelsAndRefusesDamagedFiles) {
  const std::string savedApp = paths::ApplicationFolder();
  const std::string app = testing::MakeTempFolder("resimage");
  paths::SetApplicationFolder(app);
  std::filesystem::create_directories(app + "data");

  Write(app + "data/102.tga", port::testing::TgaBytes(2, 1, {0xFF112233, 0x80A0B0C0}));
  SDL_Surface* cursor = LoadResourceImage("102");
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(cursor->w, 2);
  ASSERT_EQ(cursor->h, 1);
  const auto* bytes = static_cast<const uint8_t*>(cursor->pixels);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0xFF, 0xC0, 0xB0, 0xA0, 0x80}));
  SDL_FreeSurface(cursor);

  // An RLE header claiming 23040x23040 in 22 bytes: once 43 s and 4 GB at
  // start-up as the window icon.
  Write(app + "data/101.tga", {0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                               0x00, 0x00, 0x5a, 0x00, 0x5a, 0x18, 0x20, 0xff, 0x01, 0x02, 0x03});
  EXPECT_EQ(LoadResourceImage("101"), nullptr);
  // A damaged file gives way to the next candidate.
  Write(app + "101.bmp", port::testing::BmpBytes(3, 3, std::vector<uint32_t>(9, 0xFF00FF00)));
  SDL_Surface* icon = LoadResourceImage("101");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->w, 3);
  SDL_FreeSurface(icon);

  paths::SetApplicationFolder(savedApp);
}

}  // namespace
}  // namespace port::os::sdl
