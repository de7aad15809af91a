#pragma once
// Audio files made in code for tests: PCM WAV and Ogg Vorbis. Samples are
// interleaved floats in [-1, 1].
#include <cstdint>
#include <string>
#include <vector>

#include "port/testing/TheoraFixtures.h"  // WriteBytes

namespace port::testing {

// bits 8 (unsigned), 16 or 32 (IEEE floats, stored as they are); a sample
// of s is stored as s × 32768 (16-bit, clamped), so 0.5 reads back exactly.
std::vector<uint8_t> WavBytes(int rate, int channels, int bits, const std::vector<float>& samples);
// libvorbisenc at the given quality (-0.1..1).
std::vector<uint8_t> OggVorbisBytes(int rate, int channels, const std::vector<float>& samples,
                                    float quality = 0.3f);
// frames × channels samples of the same level.
std::vector<float> Level(int frames, int channels, float level);
// A sine of the frequency at the given amplitude, every channel alike.
std::vector<float> Sine(int frames, int channels, int rate, float frequency, float amplitude);

}  // namespace port::testing
