#pragma once
// The two readers behind DecodeImage.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "port/gfx/Image.h"

namespace port::gfx {

// Largest texture side and texel count an image may decode to: beyond them a
// file is taken for damaged rather than allocated for.
constexpr int kMaxImageSide = 16384;
constexpr uint64_t kMaxImageTexels = uint64_t(1) << 26;

bool IsDds(const uint8_t* bytes, size_t length);
// The size a header claims, without decoding; false when it names none.
bool DdsImageSize(const uint8_t* bytes, size_t length, int* width, int* height);
bool StbImageSize(const uint8_t* bytes, size_t length, int* width, int* height);
Result DecodeDds(const uint8_t* bytes, size_t length, bool wantOwnFormat, DecodedImage* out);
Result DecodeWithStb(const uint8_t* bytes, size_t length, DecodedImage* out);

// The texels of a decoded picture (bytes B, G, R, A, rows top-down), valid
// only during the call; its result becomes the decoder's.
using TexelSink = std::function<Result(const uint8_t* bgra, size_t size)>;
// As above, but `use` gets the texels in the decoder's own buffer instead of
// a copy in out->bgra, which stays empty; out has the sizes and format first.
Result DecodeWithStb(const uint8_t* bytes, size_t length, DecodedImage* out, const TexelSink& use);

}  // namespace port::gfx
