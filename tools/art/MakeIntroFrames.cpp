// Draws the frames of the short intro film (320 x 240, numbered PNGs from
// frame000001.png): the moon rises over the manor while the title fades in.
// tools/make-sample-assets.sh encodes them to Theora.
//
// Usage: MakeIntroFrames <output folder> <font folder> <frame count>
#include "Canvas.h"
#include "Lettering.h"

#include <cstdio>
#include <cstdlib>

using namespace art;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <output folder> <font folder> <frames>\n", argv[0]);
    return 2;
  }
  Lettering text(argv[2]);
  const int frames = std::atoi(argv[3]);
  for (int i = 0; i < frames; ++i) {
    const float t = frames > 1 ? float(i) / (frames - 1) : 1.0f;
    Canvas c(320, 240);
    c.Fill(Box(0, 0, 320, 240), Vertical(Hex(0x0b0e22), Hex(0x3d2e66), 0, 200));
    const float moonY = 190 - 140 * t;
    c.Glow(250, moonY, 70, Hex(0xffe9b0, 0.3f));
    c.Fill(Circle(250, moonY, 22), Ball(Hex(0xfff3d0), 250, moonY, 22));
    c.Fill([](float x, float y) { return y > 180 + 10 * std::sin(x / 40.0f); }, Solid(Hex(0x0d0b1c)));
    c.Fill(Box(40, 120, 120, 200), Solid(Hex(0x0b0a18)));
    c.Fill(Polygon({32, 124, 80, 90, 128, 124}), Solid(Hex(0x0b0a18)));
    for (int w = 0; w < 3; ++w)
      c.Fill(RoundBox(52 + w * 22.0f, 145, 62 + w * 22.0f, 162, 3), Solid(Hex(0xf2a65a, std::min(1.0f, t * 2))));
    const float alpha = std::clamp((t - 0.45f) / 0.4f, 0.0f, 1.0f);
    text.Centered(c, "DejaVuSerif-Bold.ttf", 34, 215, 228, "Ombrisca", Solid(Hex(0xffe9b0, alpha)));
    char path[512];
    std::snprintf(path, sizeof path, "%s/frame%06d.png", argv[1], i + 1);
    if (!c.SavePng(path)) return 1;
  }
  return 0;
}
