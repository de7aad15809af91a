#pragma once
// Whether a screen point falls on an opaque texel of the sprite an entity
// draws. Each test reads a single texel through a read-only 1x1 texture lock.
#include <string>

#include "ZOLTFramework/CEntity.h"
#include "hge/hgeSprite.h"
#include "hge/hgeVector.h"

namespace Kestrum {

// The screen point in the frame of the sprite as the entity draws it
// (origin at its top-left corner): relative to the entity's screen position,
// turned back by its screen angle, divided by its screen scales, plus the
// sprite's hot spot.
hgeVector ScreenToSpriteLocal(const ZOLTFramework::CEntity& entity, const hgeSprite& sprite, const hgeVector& point);

// The texel at the point (truncated, wrapped into the texture's image size)
// has an alpha other than 0. False for a texture without a size or one that
// cannot be locked.
bool IsTexturePixelOpaque(const hgeSprite& sprite, const hgeVector& point);

// The point, relative to the hot spot, lies inside the sprite's rectangle on
// a texel whose alpha is not 0.
bool IsSpritePixelOpaque(const hgeSprite& sprite, float x, float y);

// The full test for an entity drawn with the sprite; follows the region the
// quad shows, so an animation is tested on its current frame.
bool HitTestSpritePixel(const ZOLTFramework::CEntity& entity, const hgeSprite& sprite, const hgeVector& point);

// The same over the sprite's texture rectangle instead of its quad.
bool HitTestSpritePixelByRect(const ZOLTFramework::CEntity& entity, const hgeSprite& sprite,
                              const hgeVector& point);

// 1 plus the number of line feeds.
int CountLines(const std::string& text);

}  // namespace Kestrum
