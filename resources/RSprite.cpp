// "Sprite" and "Animation" descriptors.
#include "hge/hgeAnimation.h"
#include "hge/hgeSprite.h"
#include "resources/RScript.h"
#include "resources/ResourceDescriptors.h"
#include "resources/ResourceScriptManager.h"

// --- Sprite ---

void RSprite::Apply(hgeSprite* sprite) const {
  // Shared by sprites and animations: copies colour, z, blend mode, hotspot and flip onto an
  // object already built; the third flip argument is always false.
  sprite->SetColor(color);
  sprite->SetZ(z);
  sprite->SetBlendMode(blend);
  sprite->SetHotSpot(hotx, hoty);
  sprite->SetFlip(flipX, flipY, false);
}

// Built once from the named texture and the rect; later calls return the cached handle until Free.
uintptr_t RSprite::Get(ResourceScriptManager* rm) {
  if (!handle) {
    // A texture that fails to load still gives a sprite, over no texture.
    const TextureHandle tex = rm->GetTexture(texture, resgroup);
    auto* sprite = new hgeSprite(tex, tx, ty, w, h);
    Apply(sprite);
    handle = reinterpret_cast<uintptr_t>(sprite);
  }
  return handle;
}

void RSprite::Free() {
  delete reinterpret_cast<hgeSprite*>(handle);
  handle = 0;
}

void RSprite::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }

bool RSprite::ReadParameter(RScriptParser* sp) {
  switch (sp->TokenType()) {
    case TTPAR_TEXTURE:
      texture = ReadNameValue(sp);
      return true;
    case TTPAR_RECT:
      // rect reads x, y, width and height in that order.
      tx = ReadFloatValue(sp);
      ty = ReadFloatValue(sp);
      w = ReadFloatValue(sp);
      h = ReadFloatValue(sp);
      return true;
    case TTPAR_HOTSPOT:
      hotx = ReadFloatValue(sp);
      hoty = ReadFloatValue(sp);
      return true;
    case TTPAR_BLENDMODE:
      RScript::ParseValueFlags(sp, blend, RScript::BlendFlags);
      return true;
    case TTPAR_COLOR:
      color = ReadHexValue(sp);
      return true;
    case TTPAR_ZORDER:
      z = ReadFloatValue(sp);
      return true;
    case TTPAR_FLIP:
      // flipX is read before flipY.
      flipX = ReadBoolValue(sp);
      flipY = ReadBoolValue(sp);
      return true;
    default:
      // Other tokens go to the base descriptor's parameters.
      return ResDesc::ReadParameter(sp);
  }
}

// --- Animation ---

uintptr_t RAnimation::Get(ResourceScriptManager* rm) {
  if (!handle) {
    const TextureHandle tex = rm->GetTexture(texture, resgroup);
    // frames and fps precede the rect in the constructor; the sprite settings are then applied as
    // for a sprite.
    auto* anim = new hgeAnimation(tex, frames, fps, tx, ty, w, h);
    Apply(anim);
    // The mode puts a reverse animation on its last frame, playing backwards.
    anim->SetMode(mode);
    handle = reinterpret_cast<uintptr_t>(anim);
  }
  return handle;
}

void RAnimation::Free() {
  // Deleting as hgeAnimation matches the type Get built.
  delete reinterpret_cast<hgeAnimation*>(handle);
  handle = 0;
}

void RAnimation::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }

bool RAnimation::ReadParameter(RScriptParser* sp) {
  switch (sp->TokenType()) {
    case TTPAR_FRAMES:
      frames = ReadIntValue(sp);
      return true;
    case TTPAR_FPS:
      fps = ReadFloatValue(sp);
      return true;
    case TTPAR_MODE:
      // mode reads value keywords into the animation's mode bits.
      RScript::ParseValueFlags(sp, mode, RScript::ModeFlags);
      return true;
    default:
      // Any token not special to animations is read as a sprite parameter, so an animation block
      // also takes texture, rect, hotspot, blend mode, colour, z order and flip.
      return RSprite::ReadParameter(sp);
  }
}
