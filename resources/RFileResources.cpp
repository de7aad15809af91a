// Descriptors whose resource is one kernel object loaded from a file or
// made by the kernel: resource files, textures, sounds, render targets and
// string tables.
#include "resources/RScriptParser.h"
#include "resources/ResourceDescriptors.h"
#include "resources/hgeStringTable.h"

// Maps a RES_ type to an empty descriptor of its class. RScript::Parse derives the type from the
// token's offset past TTRES_RESOURCE, so the RES_ values must run in the same order as the TTRES_
// codes. Any other type yields null, which ParseBlock drops.
std::unique_ptr<ResDesc> MakeResourceDescriptor(int type) {
  switch (type) {
    case RES_RESOURCE: return std::make_unique<RResource>();
    case RES_TEXTURE: return std::make_unique<RTexture>();
    case RES_EFFECT: return std::make_unique<REffect>();
    case RES_MUSIC: return std::make_unique<RMusic>();
    case RES_STREAM: return std::make_unique<RStream>();
    case RES_TARGET: return std::make_unique<RTarget>();
    case RES_SPRITE: return std::make_unique<RSprite>();
    case RES_ANIMATION: return std::make_unique<RAnimation>();
    case RES_FONT: return std::make_unique<RFont>();
    case RES_PARTICLE: return std::make_unique<RParticle>();
    case RES_DISTORT: return std::make_unique<RDistort>();
    case RES_STRTABLE: return std::make_unique<RStringTable>();
    default: return nullptr;
  }
}

// --- Resource ---

uintptr_t RResource::Get(ResourceScriptManager*) {
  // Loads only while no handle is held; a failed load leaves 0, so the next Get tries again, and
  // without a kernel nothing is loaded and 0 comes back.
  if (!handle && hge) handle = reinterpret_cast<uintptr_t>(hge->LoadResourceFile(filename.c_str()));
  return handle;
}

void RResource::Free() {
  // The kernel is called only for a held handle; the handle is zeroed either way, so a later Get
  // reloads.
  if (handle && hge) hge->FreeResourceFile(reinterpret_cast<void*>(handle));
  handle = 0;
}

void RResource::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }
bool RResource::ReadParameter(RScriptParser* sp) { return ReadFileParameter(*this, sp); }

// --- Texture ---

uintptr_t RTexture::Get(ResourceScriptManager*) {
  // The second argument is always 0; mipmap is the value set by the script's mipmap parameter or
  // copied from a base descriptor.
  if (!handle && hge) handle = hge->LoadTexture(filename.c_str(), 0, mipmap);
  return handle;
}

void RTexture::Free() {
  if (handle && hge) hge->FreeTexture(static_cast<TextureHandle>(handle));
  handle = 0;
}

void RTexture::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }

bool RTexture::ReadParameter(RScriptParser* sp) {
  // Every token except mipmap goes to the shared file parameters.
  if (sp->TokenType() != TTPAR_MIPMAP) return ReadFileParameter(*this, sp);
  mipmap = ReadBoolValue(sp);
  return true;
}

// --- Sound ---

uintptr_t REffect::Get(ResourceScriptManager*) {
  // Same retry pattern as textures: the handle stays 0 until a load succeeds.
  if (!handle && hge) handle = hge->LoadSoundEffect(filename.c_str());
  return handle;
}

void REffect::Free() {
  if (handle && hge) hge->FreeSoundEffect(static_cast<SoundEffectHandle>(handle));
  handle = 0;
}

void REffect::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }
bool REffect::ReadParameter(RScriptParser* sp) { return ReadFileParameter(*this, sp); }

// --- Music ---

uintptr_t RMusic::Get(ResourceScriptManager*) {
  if (!handle && hge) {
    handle = hge->LoadMusic(filename.c_str());
    // Amplification is applied only after a successful load, so a failed load sets nothing and the
    // next Get retries both steps.
    if (handle) hge->SetMusicAmplification(static_cast<MusicHandle>(handle), amplify);
  }
  return handle;
}

void RMusic::Free() {
  if (handle && hge) hge->FreeMusic(static_cast<MusicHandle>(handle));
  handle = 0;
}

void RMusic::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }

bool RMusic::ReadParameter(RScriptParser* sp) {
  if (sp->TokenType() != TTPAR_AMPLIFY) return ReadFileParameter(*this, sp);
  amplify = ReadIntValue(sp);
  return true;
}

// --- Stream ---

uintptr_t RStream::Get(ResourceScriptManager*) {
  if (!handle && hge) handle = hge->LoadStream(filename.c_str());
  return handle;
}

void RStream::Free() {
  if (handle && hge) hge->FreeStream(static_cast<StreamHandle>(handle));
  handle = 0;
}

void RStream::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }
bool RStream::ReadParameter(RScriptParser* sp) { return ReadFileParameter(*this, sp); }

// --- Target ---

uintptr_t RTarget::Get(ResourceScriptManager*) {
  // The size and depth-buffer flag come from the size and zbuffer parameters.
  if (!handle && hge) handle = hge->CreateRenderTarget(width, height, zbuffer);
  return handle;
}

void RTarget::Free() {
  if (handle && hge) hge->FreeRenderTarget(static_cast<RenderTargetHandle>(handle));
  handle = 0;
}

void RTarget::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }

bool RTarget::ReadParameter(RScriptParser* sp) {
  switch (sp->TokenType()) {
    case TTPAR_SIZE:
      // Width is read before height.
      width = ReadIntValue(sp);
      height = ReadIntValue(sp);
      return true;
    case TTPAR_ZBUFFER:
      zbuffer = ReadBoolValue(sp);
      return true;
    default:
      return ResDesc::ReadParameter(sp);
  }
}

// --- StringTable ---

uintptr_t RStringTable::Get(ResourceScriptManager*) {
  // Unlike the kernel-loaded resources, this needs no kernel: the handle is a table object built
  // from filename.
  if (!handle) handle = reinterpret_cast<uintptr_t>(new hgeStringTable(filename.c_str()));
  return handle;
}

void RStringTable::Free() {
  // Deleting a zero handle does nothing, so Free may be called when nothing was built.
  delete reinterpret_cast<hgeStringTable*>(handle);
  handle = 0;
}

void RStringTable::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }
bool RStringTable::ReadParameter(RScriptParser* sp) { return ReadFileParameter(*this, sp); }
