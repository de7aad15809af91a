/*
 * Builds particle-system descriptions for the tests. PsiBytes writes the fields of an
 * hgeParticleSystemInfo one by one into the byte layout the loader reads. PlainInfo gives a
 * baseline emitter that each test then changes in place.
 */
#pragma once
// .psi records written by the tests: 128 bytes, little-endian, the sprite
// field zero.
#include <cstdint>
#include <cstring>
#include <string>

#include "hge/hgeParticleSystem.h"

namespace drawtest {

// Writes the least significant byte first, whatever byte order the host uses.
inline void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// memcpy copies the float's bit pattern into an integer without breaking aliasing rules.
inline void PutF32(std::string& out, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  PutU32(out, bits);
}

// Layout: offset 0 holds the sprite, 4 the emission rate, 8 to 24 five floats, 28 the relative
// flag and three padding bytes, and 32 to 124 twenty-four floats, which makes 128 bytes.
inline std::string PsiBytes(const hgeParticleSystemInfo& i) {
  std::string out;
  PutU32(out, 0);
  PutU32(out, static_cast<uint32_t>(i.emissionRate));
  for (float f : {i.systemLifetime, i.particleLifeMin, i.particleLifeMax, i.fDirection, i.spread})
    PutF32(out, f);
  out += static_cast<char>(i.relative ? 1 : 0);
  out += std::string(3, '\0');
  for (float f : {i.speedMin, i.speedMax, i.gravityMin, i.gravityMax, i.radialAccelMin,
                  i.radialAccelMax, i.tangentialAccelMin, i.tangentialAccelMax, i.sizeStart,
                  i.sizeEnd, i.sizeVariation, i.spinStart, i.spinEnd, i.spinVariation,
                  i.colorStart.r, i.colorStart.g, i.colorStart.b, i.colorStart.a, i.colorEnd.r,
                  i.colorEnd.g, i.colorEnd.b, i.colorEnd.a, i.colorVariation, i.alphaVariation})
    PutF32(out, f);
  return out;
}

// A plain emitter: long-lived particles, no motion, opaque white.
inline hgeParticleSystemInfo PlainInfo(hgeSprite* sprite, int rate) {
  // Value-initialising zeroes every field not set below, so there is no motion, spin or variation.
  hgeParticleSystemInfo i = {};
  i.sprite = sprite;
  i.emissionRate = rate;
  // -1 lets the system run without end, as the endless case in the particle tests shows.
  i.systemLifetime = -1;
  i.particleLifeMin = i.particleLifeMax = 100;
  i.sizeStart = i.sizeEnd = 1;
  i.colorStart = i.colorEnd = ColorRGBA(1, 1, 1, 1);
  return i;
}

}  // namespace drawtest
