// A small RGBA canvas with anti-aliased shapes for drawing the sample game's
// pictures in code. Shapes are inside-tests sampled 4 x 4 times per pixel;
// paints are functions of the position, so gradients and shading are free.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba Hex(uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
// t is clamped to 0..1, so a paint that passes a position outside its range gets p or q and not an
// extrapolated colour.
inline Rgba Mix(Rgba p, Rgba q, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}
inline Rgba Shade(Rgba c, float k) {  // k < 1 darkens, k > 1 lightens towards white
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  return Mix(c, {1, 1, 1, c.a}, k - 1);
}

using Inside = std::function<bool(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

inline Paint Solid(Rgba c) {
  return [c](float, float) { return c; };
}
// Above y0 the result is top and below y1 it is bottom, because Mix clamps t.
inline Paint Vertical(Rgba top, Rgba bottom, float y0, float y1) {
  return [=](float, float y) { return Mix(top, bottom, (y - y0) / (y1 - y0)); };
}
// Light from the upper left on a round body centred at (cx, cy).
inline Paint Ball(Rgba c, float cx, float cy, float r) {
  return [=](float x, float y) {
    const float d = std::hypot(x - (cx - r * 0.35f), y - (cy - r * 0.35f)) / (r * 1.6f);
    return Shade(c, 1.25f - 0.65f * std::min(1.0f, d));
  };
}

// Shapes
inline Inside Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
inline Inside Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
  };
}
inline Inside Box(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}
// The point is clamped into the box shrunk by r, and the test checks that the distance to that
// clamped point is at most r. This rounds only the four corners and leaves the straight edges as
// in Box.
inline Inside RoundBox(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}
// xy holds x, y pairs, and the test uses the even-odd rule: each edge that crosses the horizontal
// line at y to the right of x flips the result. With fewer than one pair the loop never runs and
// nothing is inside.
inline Inside Polygon(std::vector<float> xy) {
  return [xy](float x, float y) {
    bool in = false;
    const size_t n = xy.size() / 2;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}
// Projects the point onto the segment, with t clamped to 0..1, and accepts it within width / 2 of
// that point. The result is a capsule with round ends.
inline Inside Segment(float x0, float y0, float x1, float y1, float width) {
  return [=](float x, float y) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= width * width * 0.25f;
  };
}
inline Inside Ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d >= r0 * r0 && d <= r1 * r1;
  };
}
inline Inside Minus(Inside a, Inside b) {
  return [a, b](float x, float y) { return a(x, y) && !b(x, y); };
}
inline Inside Union(Inside a, Inside b) {
  return [a, b](float x, float y) { return a(x, y) || b(x, y); };
}

class Canvas {
 public:
  // Pixels are stored row by row, so (x, y) is at index y * w + x. The default clear is fully
  // transparent black.
  Canvas(int w, int h, Rgba clear = {0, 0, 0, 0}) : w_(w), h_(h), px_(size_t(w) * h, clear) {}
  int Width() const { return w_; }
  int Height() const { return h_; }

  // Draws the shape within the bounding box (x0, y0)-(x1, y1).
  void Fill(const Inside& in, const Paint& paint, float x0 = -1e9f, float y0 = -1e9f, float x1 = 1e9f,
            float y1 = 1e9f) {
    // The + 1 after ceil keeps the pixel that contains x1 or y1. Clamping to the canvas lets the
    // default box of ±1e9 mean the whole canvas.
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(w_, int(std::ceil(x1)) + 1), iy1 = std::min(h_, int(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
      for (int x = ix0; x < ix1; ++x) {
        int hits = 0;
        // Samples a 4 x 4 grid at offsets 0.125, 0.375, 0.625 and 0.875 inside the pixel. Six
        // hits, for example, scale the paint's alpha by 6 / 16 = 0.375. The paint itself is
        // sampled once, at the pixel centre.
        for (int s = 0; s < 16; ++s)
          if (in(x + (s % 4 + 0.5f) / 4, y + (s / 4 + 0.5f) / 4)) ++hits;
        if (!hits) continue;
        Rgba c = paint(x + 0.5f, y + 0.5f);
        c.a *= hits / 16.0f;
        Blend(x, y, c);
      }
  }
  // Additive-looking soft light: alpha falls off from the centre.
  void Glow(float cx, float cy, float r, Rgba c) {
    // Alpha falls off as (1 - d)², so halfway out a glow keeps a quarter of c.a, and pixels at
    // distance r or more are skipped.
    for (int y = std::max(0, int(cy - r)); y < std::min(h_, int(cy + r) + 1); ++y)
      for (int x = std::max(0, int(cx - r)); x < std::min(w_, int(cx + r) + 1); ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
        if (d >= 1) continue;
        Rgba k = c;
        k.a *= (1 - d) * (1 - d);
        Blend(x, y, k);
      }
  }
  // Source-over blending with colours that are not premultiplied. Over a transparent pixel the
  // result is c itself. With c.a = 0.5 over an opaque pixel, the result stays opaque and is the
  // mean of the two colours.
  void Blend(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Rgba& d = px_[size_t(y) * w_ + x];
    const float a = c.a + d.a * (1 - c.a);
    // This early return only happens when both alphas are 0; it leaves the pixel untouched rather
    // than dividing by zero.
    if (a <= 0) return;
    d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
    d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
    d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
    d.a = a;
  }
  // Unlike Blend, At and Set do not check bounds, so callers must keep x and y inside the canvas.
  Rgba At(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  void Set(int x, int y, Rgba c) { px_[size_t(y) * w_ + x] = c; }
  // Copies another canvas onto this one at (x, y), blending.
  void Draw(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.h_; ++sy)
      for (int sx = 0; sx < src.w_; ++sx) Blend(x + sx, y + sy, src.At(sx, sy));
  }
  // levels > 0 rounds each channel to that many steps, which keeps large
  // smooth pictures small as PNG.
  bool SavePng(const std::string& path, int levels = 0) const;

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

}  // namespace art
