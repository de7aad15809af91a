#pragma once
// How a video frame becomes the entity's texture contents, and the
// soft-edge mask, as pure functions on byte buffers.
#include <cstdint>
#include <vector>

namespace Kestrum {

// An alpha per pixel of a width x height picture, row after row.
struct VideoMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;

  // Opaque outside the mask, as without one.
  uint8_t At(int x, int y) const;
};

// Fills `out` (width x height pixels, bytes B, G, R, A) from a frame of
// frameWidth x frameHeight pixels (B, G, R, X). The picture is centred: the
// columns beside a narrower one are transparent, a wider one is cut on both
// sides. Packed alpha: the frame's left half is the colour and its right
// half the alpha (as grey). Otherwise the alpha is the mask's at the
// picture's pixel when a mask is given, else opaque.
void CopyVideoFrame(const uint8_t* frame, int frameWidth, int frameHeight, bool packedAlpha, const VideoMask* mask,
                    uint8_t* out, int width, int height);

// A width x height mask of 255 faded over bands of fx columns and fy rows,
// corners by the product of both.
VideoMask SoftEdgeMask(int width, int height, int fx, int fy);

}  // namespace Kestrum
