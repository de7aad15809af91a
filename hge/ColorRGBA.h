#pragma once
#include <cstdint>

// A colour for arithmetic; each channel is nominally 0..1.
struct ColorRGBA {
  float r;
  float g;
  float b;
  float a;

  ColorRGBA() : r(0), g(0), b(0), a(0) {}
  ColorRGBA(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

  ColorRGBA& operator+=(const ColorRGBA& c) {
    r += c.r;
    g += c.g;
    b += c.b;
    a += c.a;
    return *this;
  }
  ColorRGBA operator*(float s) const { return ColorRGBA(r * s, g * s, b * s, a * s); }

  // Channels are combined as a sum, so a channel above 1.0 spills into the
  // next byte; callers keep the channels in 0..1.
  uint32_t ToArgb() const;
};

// ClampToInteger<int> (ZOLTFramework/ClampNumber.h) under the kernel's name:
// truncates towards zero like a plain cast, but gives 0 for NaN and the
// nearest int for values outside the int range instead of undefined behaviour.
int TruncateToInt(float v);
