#include "Kestrum/Engine/GameObject/IsIntersect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "ZOLTFramework/ClampNumber.h"
#include "resources/KernelRef.h"

namespace Kestrum {

namespace {

using ZOLTFramework::ClampToInteger;

// An object's current frame: where it lies in its texture, its size and hot spot.
struct Frame {
  TextureHandle texture = 0;
  int left = 0, top = 0;
  int width = 0, height = 0;
  float hotX = 0.0f, hotY = 0.0f;
};

// The frame's rectangle is the quad's smallest u and v, so a flipped frame
// still reads its own texels. Rounded to the nearest texel: u = tx / W may
// land a hair below tx on textures whose width is not a power of two. A
// frame with a negative size has no texels.
Frame FrameOf(const CGameObjectBase& object, HGE* hge) {
  Frame frame;
  const CAnimation* animation = object.GetAnimation();
  if (!animation) return frame;
  const TexturedQuad& quad = animation->GetQuad();
  frame.texture = quad.texture;
  float u = quad.v[0].tx, v = quad.v[0].ty;
  for (const QuadVertex& vertex : quad.v) {
    u = std::min(u, vertex.tx);
    v = std::min(v, vertex.ty);
  }
  const int texWidth = frame.texture ? hge->GetTextureWidth(frame.texture) : 0;
  const int texHeight = frame.texture ? hge->GetTextureHeight(frame.texture) : 0;
  frame.left = ClampToInteger<int>(std::round(texWidth * u));
  frame.top = ClampToInteger<int>(std::round(texHeight * v));
  frame.width = std::max(0, ClampToInteger<int>(animation->GetWidth()));
  frame.height = std::max(0, ClampToInteger<int>(animation->GetHeight()));
  animation->GetHotSpot(&frame.hotX, &frame.hotY);
  return frame;
}

bool BoxesDisjoint(const CGameObjectBase& x, const Frame& fx, const CGameObjectBase& y, const Frame& fy) {
  const CAffineMatrix m = BuildFrameTransform(x, y);
  const float right = static_cast<float>(fx.width - 1);
  const float bottom = static_cast<float>(fx.height - 1);
  const hgeVector corners[4] = {m.TransformPoint(0, 0), m.TransformPoint(0, bottom), m.TransformPoint(right, 0),
                                m.TransformPoint(right, bottom)};
  bool left = true, rightOut = true, above = true, below = true;
  for (const hgeVector& p : corners) {
    left = left && p.x < 0;
    rightOut = rightOut && p.x >= fy.width;
    above = above && p.y < 0;
    below = below && p.y >= fy.height;
  }
  return left || rightOut || above || below;
}

// The texels of one texture, locked read-only once and unlocked once.
class TextureLock {
 public:
  TextureLock(HGE* hge, TextureHandle texture) : mHge(hge), mTexture(texture) {
    if (texture) mTexels = hge->LockTexture(texture, true);
    mPitch = mTexels ? hge->GetTextureWidth(texture) : 0;
    mHeight = mTexels ? hge->GetTextureHeight(texture) : 0;
  }
  ~TextureLock() {
    if (mTexels) mHge->UnlockTexture(mTexture);
  }
  TextureLock(const TextureLock&) = delete;
  TextureLock& operator=(const TextureLock&) = delete;

  bool Locked() const { return mTexels != nullptr; }
  int Width() const { return mPitch; }
  int Height() const { return mHeight; }
  // The alpha of the frame texel; 0 outside the texture.
  uint32_t Alpha(const Frame& frame, int x, int y) const {
    const int64_t tx = static_cast<int64_t>(frame.left) + x;
    const int64_t ty = static_cast<int64_t>(frame.top) + y;
    if (tx < 0 || ty < 0 || tx >= mPitch || ty >= mHeight) return 0;
    return mTexels[static_cast<size_t>(ty) * mPitch + static_cast<size_t>(tx)] >> 24;
  }

 private:
  HGE* mHge;
  TextureHandle mTexture;
  const uint32_t* mTexels = nullptr;
  int mPitch = 0;
  int mHeight = 0;
};

// The positions [first, last) of a frame `size` texels long from texel
// `origin` that lie inside a texture `extent` texels long.
std::pair<int, int> InsideTexture(int origin, int size, int extent) {
  const int64_t first = std::min<int64_t>(size, std::max<int64_t>(0, -static_cast<int64_t>(origin)));
  const int64_t last = std::min<int64_t>(size, static_cast<int64_t>(extent) - origin);
  return {static_cast<int>(first), static_cast<int>(std::max(first, last))};
}

bool PixelAlphaOverlap(HGE* hge, const CGameObjectBase& scanned, const Frame& fs, const CGameObjectBase& other,
                       const Frame& fo, uint32_t threshold) {
  TextureLock scannedLock(hge, fs.texture);
  const bool shared = fo.texture == fs.texture;
  TextureLock otherLock(hge, shared ? 0 : fo.texture);
  const TextureLock& otherTexels = shared ? scannedLock : otherLock;
  if (!scannedLock.Locked() || !otherTexels.Locked()) return false;
  const CAffineMatrix m = BuildFrameTransform(scanned, other);
  // Texels outside the texture are clear: only the part of the frame inside
  // it is scanned, however large the frame.
  const auto [left, right] = InsideTexture(fs.left, fs.width, scannedLock.Width());
  const auto [top, bottom] = InsideTexture(fs.top, fs.height, scannedLock.Height());
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (scannedLock.Alpha(fs, x, y) <= threshold) continue;
      const hgeVector p = m.TransformPoint(static_cast<float>(x), static_cast<float>(y));
      if (!(p.x >= 0 && p.x < fo.width && p.y >= 0 && p.y < fo.height)) continue;
      if (otherTexels.Alpha(fo, static_cast<int>(p.x), static_cast<int>(p.y)) > threshold) return true;
    }
  }
  return false;
}

}  // namespace

CAffineMatrix BuildFrameTransform(const CGameObjectBase& from, const CGameObjectBase& to) {
  float fromHotX = 0, fromHotY = 0, toHotX = 0, toHotY = 0;
  if (from.GetAnimation()) from.GetAnimation()->GetHotSpot(&fromHotX, &fromHotY);
  if (to.GetAnimation()) to.GetAnimation()->GetHotSpot(&toHotX, &toHotY);
  CAffineMatrix m;
  m.Translate(-fromHotX, -fromHotY);
  m.Scale(from.GetScrScaleX(), from.GetScrScaleY());
  m.Rotate(from.GetScrAngle());
  m.Translate(from.GetScrX(), from.GetScrY());
  m.Translate(-to.GetScrX(), -to.GetScrY());
  m.Rotate(-to.GetScrAngle());
  m.Scale(1.0f / to.GetScrScaleX(), 1.0f / to.GetScrScaleY());
  m.Translate(toHotX, toHotY);
  return m;
}

bool IsIntersect(const CGameObjectBase* a, const CGameObjectBase* b, int threshold) {
  KernelRef hge;
  if (!hge || !a || !b || !a->GetAnimation() || !b->GetAnimation()) return false;
  const Frame fa = FrameOf(*a, hge.operator->());
  const Frame fb = FrameOf(*b, hge.operator->());
  if (BoxesDisjoint(*a, fa, *b, fb) || BoxesDisjoint(*b, fb, *a, fa)) return false;
  const uint32_t limit = static_cast<uint32_t>(threshold);
  if (int64_t{fb.width} * fb.height < int64_t{fa.width} * fa.height) return PixelAlphaOverlap(hge.operator->(), *b, fb, *a, fa, limit);
  return PixelAlphaOverlap(hge.operator->(), *a, fa, *b, fb, limit);
}

}  // namespace Kestrum
