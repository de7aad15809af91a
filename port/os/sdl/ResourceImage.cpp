#include "port/os/sdl/ResourceImage.h"

#include <stb_image.h>

#include <cstdio>
#include <vector>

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

}  // namespace

SDL_Surface* LoadResourceImage(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const char* folder : {"data/", ""}) {
    for (const char* ext : {".png", ".bmp", ".tga"}) {
      std::vector<unsigned char> bytes = ReadFile(std::string(folder) + name + ext);
      if (bytes.empty()) continue;
      int w = 0, h = 0, channels = 0;
      unsigned char* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                  &w, &h, &channels, 4);
      if (!rgba) continue;
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      if (s) {
        for (int y = 0; y < h; ++y) {
          std::copy(rgba + y * w * 4, rgba + (y + 1) * w * 4,
                    static_cast<unsigned char*>(s->pixels) + y * s->pitch);
        }
      }
      stbi_image_free(rgba);
      if (s) return s;
    }
  }
  return nullptr;
}

}  // namespace port::os::sdl
