/*
 * Loads an image file standing in for an icon or cursor resource into a new SDL surface.
 * Candidates are tried in the data folder first, then with no folder prefix, each as .png, .bmp
 * and .tga; a file that is missing, empty or fails to decode moves on to the next, and the first
 * that decodes wins.
 */
#include "port/os/sdl/ResourceImage.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "port/gfx/Image.h"
#include "port/os/Paths.h"

namespace port::os::sdl {

namespace {

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::vector<unsigned char> bytes;
  FILE* f = paths::OpenFile(path, "rb");
  if (!f) return bytes;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return bytes;
}

// Through the one image decoder, with its checks on damaged files.
SDL_Surface* Decode(const std::vector<unsigned char>& bytes) {
  gfx::DecodedImage image;
  if (gfx::DecodeImage(bytes.data(), bytes.size(), false, &image) != gfx::result::Ok) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_BGRA32);
  if (!s) return nullptr;
  // Rows are copied one at a time because the surface's pitch may exceed width × 4.
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                image.bgra.data() + static_cast<size_t>(y) * row, row);
  }
  return s;
}

}  // namespace

SDL_Surface* LoadResourceImage(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const char* folder : {"data/", ""}) {
    for (const char* ext : {".png", ".bmp", ".tga"}) {
      const std::vector<unsigned char> bytes = ReadFile(std::string(folder) + name + ext);
      if (bytes.empty()) continue;
      if (SDL_Surface* s = Decode(bytes)) return s;
    }
  }
  return nullptr;
}

}  // namespace port::os::sdl
