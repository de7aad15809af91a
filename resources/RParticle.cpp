// "Particle" descriptors.
#include "hge/hgeParticleSystem.h"
#include "hge/hgeSprite.h"
#include "resources/ResourceDescriptors.h"
#include "resources/ResourceScriptManager.h"

uintptr_t RParticle::Get(ResourceScriptManager* rm) {
  if (!handle) {
    // The named Sprite resource, shared with its other users; no sprite
    // when the script defines none of that name.
    hgeSprite* sprite = nullptr;
    if (ResDesc* desc = FindRes(rm, RES_SPRITE, spritename))
      sprite = reinterpret_cast<hgeSprite*>(desc->Get(rm));
    handle = reinterpret_cast<uintptr_t>(new hgeParticleSystem(filename.c_str(), sprite));
  }
  return handle;
}

void RParticle::Free() {
  delete reinterpret_cast<hgeParticleSystem*>(handle);
  handle = 0;
}

void RParticle::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }

bool RParticle::ReadParameter(RScriptParser* sp) {
  if (sp->TokenType() != TTPAR_SPRITE) return ReadFileParameter(*this, sp);
  spritename = ReadNameValue(sp);
  return true;
}
