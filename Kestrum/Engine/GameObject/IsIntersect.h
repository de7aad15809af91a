#pragma once
#include "hge/CAffineMatrix.h"

namespace Kestrum {

class CGameObjectBase;

// Maps a texel position of from's current frame to the position in to's
// frame that covers the same screen point.
CAffineMatrix BuildFrameTransform(const CGameObjectBase& from, const CGameObjectBase& to);

// Whether the two objects overlap in texels whose alpha exceeds the
// threshold (compared unsigned, so a negative threshold never matches).
// Textures are touched only when both frame boxes overlap; a texture that
// cannot be locked gives false.
bool IsIntersect(const CGameObjectBase* a, const CGameObjectBase* b, int threshold);

}  // namespace Kestrum
