/*
 * Decides whether a screen point lands on a visible texel of the sprite an entity draws.
 * ScreenToSpriteLocal takes the point into the sprite's own frame. The two HitTest functions then
 * reject points outside the frame, mirror the coordinates of a flipped sprite and offset them to
 * the frame's place in the texture. Last, a texel is read through a one-texel lock and its top
 * (alpha) byte is checked. Callers must pass an entity with non-zero screen scales to
 * ScreenToSpriteLocal; the hit tests check this themselves.
 */
#include "Kestrum/Engine/PixelHitTest.h"

#include <algorithm>
#include <cmath>

#include "ZOLTFramework/ClampNumber.h"
#include "resources/KernelRef.h"

namespace Kestrum {

namespace {

using ZOLTFramework::ClampToInteger;

// Reads one texel; false when it cannot be locked.
bool ReadTexel(TextureHandle texture, int x, int y, uint32_t* texel) {
  // Both the kernel and the texture are checked before locking, so a missing one gives false, not
  // a lock call.
  KernelRef hge;
  if (!hge || !texture) return false;
  const uint32_t* locked = hge->LockTexture(texture, true, x, y, 1, 1);
  if (!locked) return false;
  *texel = *locked;
  // The texel is copied out before the unlock because the locked pointer is only read while the
  // lock is held.
  hge->UnlockTexture(texture);
  return true;
}

// A mirrored sprite shows the texel at the far side of its frame: the
// column of local x runs back from the frame's right edge.
float Mirror(float local, float extent) { return std::ceil(extent - local) - 1.0f; }

// The horizontal and vertical flip flags that hgeSprite::GetFlip reports.
struct Flips {
  bool x, y;
};

Flips FlipsOf(const hgeSprite& sprite) {
  Flips flips;
  sprite.GetFlip(&flips.x, &flips.y);
  return flips;
}

}  // namespace

// Rotates the offset by minus the screen angle, then divides by the scales. For example, angle 0,
// scale 2, entity at (100,100), point (110,104) and hot spot (16,16) give (5+16, 2+16) = (21,18).
// A zero scale divides by zero, so callers test for it first.
hgeVector ScreenToSpriteLocal(const ZOLTFramework::CEntity& entity, const hgeSprite& sprite, const hgeVector& point) {
  const float dx = point.x - entity.GetScrX();
  const float dy = point.y - entity.GetScrY();
  const float a = entity.GetScrAngle();
  const float c = std::cos(a), s = std::sin(a);
  float hotX, hotY;
  sprite.GetHotSpot(&hotX, &hotY);
  return hgeVector((c * dx + s * dy) / entity.GetScrScaleX() + hotX, (c * dy - s * dx) / entity.GetScrScaleY() + hotY);
}

bool IsTexturePixelOpaque(const hgeSprite& sprite, const hgeVector& point) {
  KernelRef hge;
  if (!hge) return false;
  const TextureHandle texture = sprite.GetTexture();
  const int w = texture ? hge->GetTextureWidth(texture, true) : 0;
  const int h = texture ? hge->GetTextureHeight(texture, true) : 0;
  if (w <= 0 || h <= 0) return false;
  // The double modulo keeps negative coordinates inside the texture. With w = 64, x = -1 gives
  // ((-1 % 64) + 64) % 64 = 63, and x = 70 gives 6.
  const int x = ((ClampToInteger<int>(point.x) % w) + w) % w;
  const int y = ((ClampToInteger<int>(point.y) % h) + h) % h;
  uint32_t texel = 0;
  // Alpha sits in the top byte, so any non-zero alpha counts as opaque.
  return ReadTexel(texture, x, y, &texel) && (texel >> 24) != 0;
}

// Unlike the hit tests, this skips the screen transform and the wrapping, and reads the texel
// right at the texture-rectangle offset.
bool IsSpritePixelOpaque(const hgeSprite& sprite, float x, float y) {
  float hotX, hotY, tx, ty, width, height;
  sprite.GetHotSpot(&hotX, &hotY);
  sprite.GetTextureRect(&tx, &ty, &width, &height);
  float cx = hotX + x;
  float cy = hotY + y;
  // The negated form also rejects NaN coordinates, since every comparison with NaN is false.
  if (!(cx >= 0.0f && cx < width && cy >= 0.0f && cy < height)) return false;
  const Flips flips = FlipsOf(sprite);
  // Mirror maps an in-frame coordinate to its mirrored column. With width 32, cx = 0.3 becomes
  // ceil(31.7) - 1 = 31, and cx = 31.5 becomes 0.
  if (flips.x) cx = Mirror(cx, width);
  if (flips.y) cy = Mirror(cy, height);
  uint32_t texel = 0;
  if (!ReadTexel(sprite.GetTexture(), ClampToInteger<int>(cx + tx), ClampToInteger<int>(cy + ty), &texel)) {
    return false;
  }
  // For a 32-bit texel, being greater than 0xFFFFFF is the same as having a non-zero alpha byte.
  return texel > 0xFFFFFFu;
}

bool HitTestSpritePixel(const ZOLTFramework::CEntity& entity, const hgeSprite& sprite, const hgeVector& point) {
  // A zero scale would make ScreenToSpriteLocal divide by zero; such an entity is drawn with no
  // area and is never hit.
  if (entity.GetScrScaleX() == 0.0f || entity.GetScrScaleY() == 0.0f) return false;
  KernelRef hge;
  const TextureHandle texture = sprite.GetTexture();
  if (!hge || !texture) return false;
  hgeVector local = ScreenToSpriteLocal(entity, sprite, point);
  // The region the quad shows starts at its smallest texture coordinates;
  // a mirrored quad has them at its other corner.
  const TexturedQuad& quad = sprite.GetQuad();
  // The quad's coordinates are fractions of the texture, so multiplying by the width from
  // GetTextureWidth(texture, false) turns them into texels. For example, 0.25 × 256 gives 64.
  const float ox = std::min(quad.v[0].tx, quad.v[1].tx) * static_cast<float>(hge->GetTextureWidth(texture, false));
  const float oy = std::min(quad.v[0].ty, quad.v[3].ty) * static_cast<float>(hge->GetTextureHeight(texture, false));
  const float w = static_cast<float>(hge->GetTextureWidth(texture, true));
  const float h = static_cast<float>(hge->GetTextureHeight(texture, true));
  const float width = sprite.GetWidth(), height = sprite.GetHeight();
  // The frame origin is checked against the width and height given with true, the same size
  // IsTexturePixelOpaque wraps into.
  if (!(ox >= 0.0f && ox < w && oy >= 0.0f && oy < h)) return false;
  if (!(local.x >= 0.0f && local.x < width && local.y >= 0.0f && local.y < height)) return false;
  const Flips flips = FlipsOf(sprite);
  if (flips.x) local.x = Mirror(local.x, width);
  if (flips.y) local.y = Mirror(local.y, height);
  return IsTexturePixelOpaque(sprite, hgeVector(ox + local.x, oy + local.y));
}

// Takes the frame size and origin from GetTextureRect, not from the quad. The origin is not
// bounds-checked here; IsTexturePixelOpaque wraps it instead.
bool HitTestSpritePixelByRect(const ZOLTFramework::CEntity& entity, const hgeSprite& sprite,
                              const hgeVector& point) {
  if (entity.GetScrScaleX() == 0.0f || entity.GetScrScaleY() == 0.0f) return false;
  float tx, ty, width, height;
  sprite.GetTextureRect(&tx, &ty, &width, &height);
  hgeVector local = ScreenToSpriteLocal(entity, sprite, point);
  if (!(local.x >= 0.0f && local.x < width && local.y >= 0.0f && local.y < height)) return false;
  const Flips flips = FlipsOf(sprite);
  if (flips.x) local.x = Mirror(local.x, width);
  if (flips.y) local.y = Mirror(local.y, height);
  return IsTexturePixelOpaque(sprite, hgeVector(tx + local.x, ty + local.y));
}

// An empty text counts as one line, and "a\nb\n" counts as three.
int CountLines(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace Kestrum
