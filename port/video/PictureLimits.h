#pragma once
// The largest picture a film may claim. A film's decoder, buffers and
// texture are sized from its header and every frame converts each of its
// pixels, so a few damaged header bytes must not make a small file cost
// gigabytes, and seconds a frame.
#include <cstdint>
#include <string>

namespace port::video {

// Pixels of the coded frame a film may have for each byte of its file: one
// bit for each 8x8 block, as a picture file's rule has it. A film of real
// pictures takes far more bytes than that.
constexpr uint64_t kMaxFilmPixelsPerByte = 512;

// Empty when a coded frame of width x height pixels in a file of
// `fileLength` bytes is within the limits of a picture; else the reason it
// is not, to follow "its picture of ".
std::string FilmPictureProblem(uint64_t width, uint64_t height, uint64_t fileLength);

}  // namespace port::video
