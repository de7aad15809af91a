#pragma once
#include <cstdint>
#include <string>

#include "hge/hgeAnimation.h"
#include "resources/CResourceManager.h"

namespace Kestrum {

// A frame animation that keeps its texture loaded in the texture cache for
// as long as it lives: it holds one counted reference on it. Copies hold one
// reference each.
class CAnimation : public hgeAnimation {
 public:
  // Built over the texture the handle holds now (0 for an empty handle).
  CAnimation(const TexturePtr& texture, int frames, float fps, float x, float y, float width, float height);
  // A copy belongs to nobody yet, whoever owns the original.
  CAnimation(const CAnimation& other) : hgeAnimation(other), mTextureHandle(other.mTextureHandle) {}
  CAnimation& operator=(const CAnimation& other) {
    hgeAnimation::operator=(other);
    mTextureHandle = other.mTextureHandle;
    return *this;
  }

  const TexturePtr& GetTextureHandle() const { return mTextureHandle; }

  // Whether an owner keeps (and will delete) this animation: a game object,
  // a slider, a composition element. An animation is never owned twice.
  bool IsOwned() const { return mOwned; }
  void MarkOwned() { mOwned = true; }

 private:
  TexturePtr mTextureHandle;
  bool mOwned = false;
};

// What a new owner keeps of an animation it is given: the animation itself
// when nobody owns it yet, else a copy of it (as a game object's
// SetAnimation makes); marked owned either way. Null for null.
CAnimation* TakeOverAnimation(CAnimation* animation);

// A colour text: "0x" and hexadecimal digits (the last eight count), or an
// unsigned decimal number read in the "C" locale (the low 32 bits of it).
// Anything else gives 0.
uint32_t ParseColorString(const std::string& text);

// The factories scripts use. The result belongs to the caller: controls and
// entities that are given one take it over or copy it; nothing deletes an
// animation that is never handed over.
//
// One frame over a new blank texture of that size, hot spot at its centre.
CAnimation* CreateEmptyAnimation(int width, int height);
// One frame over the named texture, or over its rectangle in the atlas of
// its scene when an atlas lists it (the atlas texture then stays loaded for
// the rest of the run). A texture that cannot be loaded gives an animation
// over no texture and a Warning row.
CAnimation* CreateAnimationByTextureName(const std::string& name);
// One frame over the whole texture of the source; null and a Warning row
// without a source.
CAnimation* CloneAnimation(const CAnimation* source);

void SetSpriteColor(hgeSprite* sprite, const std::string& color);
// The colour of vertex 0 as "0x" and eight upper-case digits.
std::string GetSpriteColorStr(const hgeSprite* sprite);
// Scrolls the texture rectangle by (dx, dy) inside the texture, wrapping at
// its edges; the size and the frame grid stay.
void ChangeTextureRect(hgeSprite& sprite, float dx, float dy);

}  // namespace Kestrum
