#pragma once
// The two readers behind DecodeImage.
#include <cstddef>
#include <cstdint>

#include "port/gfx/Image.h"

namespace port::gfx {

// Largest texture side and texel count an image may decode to: beyond them a
// file is taken for damaged rather than allocated for.
constexpr int kMaxImageSide = 16384;
constexpr uint64_t kMaxImageTexels = uint64_t(1) << 26;

bool IsDds(const uint8_t* bytes, size_t length);
Result DecodeDds(const uint8_t* bytes, size_t length, bool wantOwnFormat, DecodedImage* out);
Result DecodeWithStb(const uint8_t* bytes, size_t length, DecodedImage* out);

}  // namespace port::gfx
