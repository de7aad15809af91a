// Textures and render targets. Textures live in the managed pool and survive
// a device reset; render targets are made again after each one.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "hge/HGE_Impl.h"
#include "hge/HGE_Impl_GraphicsState.h"
#include "platform/GameLog.h"
#include "port/gfx/Image.h"

namespace gfx = port::gfx;
using Gfx = HGE_Impl::GraphicsState;

namespace {

// True only when at least four bytes are present and they begin with the DDS magic "DDS "; a
// shorter buffer is never compared.
bool StartsWithDds(const void* data, uint32_t size) {
  return size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

}  // namespace

// --- textures ---

TextureHandle HGE_Impl::CreateTexture(int width, int height) {
  gfx::Texture* texture = nullptr;
  // A kernel without a device fails the same way as a refused creation: an error is posted and
  // handle 0 is returned, which no texture ever gets.
  if (!mGfx || !mGfx->device ||
      mGfx->device->CreateTexture(width, height, 1, 0, gfx::fmt::A8R8G8B8, gfx::pool::Managed,
                                  &texture) != gfx::result::Ok) {
    PostError("Can't create texture");
    return 0;
  }
  // Textures and render targets draw from the one counter, so each handle names at most one
  // record; a record made here keeps listed false, so the source-size getters give 0 for it.
  const TextureHandle handle = mGfx->nextHandle++;
  mGfx->textures[handle].texture = texture;
  return handle;
}

TextureHandle HGE_Impl::LoadTexture(const char* nameOrData, uint32_t size, bool mipmap) {
  if (!nameOrData) return 0;
  const void* data = nameOrData;
  void* loaded = nullptr;
  // A size of 0 means nameOrData is a resource name: the bytes come from LoadResourceFile (packs
  // first, then disk) and are freed again on both the failure and the success path; otherwise
  // nameOrData points at size bytes in memory.
  if (size == 0) {
    loaded = LoadResourceFile(nameOrData, &size);
    if (!loaded) return 0;
    data = loaded;
  }

  // A DDS is decoded in its own format first, anything else as A8R8G8B8
  // first. With mipmap the texture gets the full chain of smaller levels,
  // which the device filters from the top one.
  const bool dds = StartsWithDds(data, size);
  gfx::Result results[2] = {gfx::result::NotAvailable, gfx::result::NotAvailable};
  gfx::Texture* texture = nullptr;
  gfx::DecodedImage info;
  if (mGfx && mGfx->device) {
    for (int attempt = 0; attempt < 2 && !texture; ++attempt) {
      // Traced: for a DDS, attempt 0 gives (true == true), its own format, and attempt 1 A8R8G8B8;
      // for other data, attempt 0 gives (true == false), A8R8G8B8, and attempt 1 its own format.
      // The loop stops at the first success, so results[1] then stays NotAvailable.
      const bool ownFormat = (attempt == 0) == dds;
      // The last argument is the level count: 0 with mipmap, 1 for the top level alone.
      results[attempt] = gfx::CreateTextureFromFileInMemory(*mGfx->device, data, size, ownFormat,
                                                           &texture, &info, mipmap ? 0 : 1);
      // A failed attempt leaves texture null so that the loop tries the other format.
      if (results[attempt] != gfx::result::Ok) texture = nullptr;
    }
  }
  if (!texture) {
    int width = 0, height = 0;
    // A warning is logged only when the header yields a size and ImageSizeProblem objects to it;
    // the error below is posted in every failure case, with both attempt results.
    const std::string tooLarge =
        gfx::ReadImageSize(data, size, &width, &height) ? gfx::ImageSizeProblem(width, height) : std::string();
    if (!tooLarge.empty()) {
      GameLog::Instance().Warning(std::string("The picture ") + (loaded ? "\"" + std::string(nameOrData) + "\"" : "in memory") +
                                  " is " + tooLarge + "; it is not loaded");
    }
    // A loaded resource is reported by its name, in-memory data by its address.
    if (loaded) {
      PostError("Can't create texture, HRESULT1 = %d, HRESULT2 = %d\nFileName: %s",
                static_cast<int>(results[0]), static_cast<int>(results[1]), nameOrData);
    } else {
      PostError("Can't create texture, HRESULT1 = %d, HRESULT2 = %d\nFileName: %p",
                static_cast<int>(results[0]), static_cast<int>(results[1]),
                static_cast<const void*>(nameOrData));
    }
    if (loaded) FreeResourceFile(loaded);
    return 0;
  }
  if (loaded) FreeResourceFile(loaded);

  const TextureHandle handle = mGfx->nextHandle++;
  // The source size comes from the decoder's info and can differ from the size of the level the
  // device made, which the non-source getters report.
  Gfx::TextureRecord& record = mGfx->textures[handle];
  record.texture = texture;
  record.listed = true;
  record.sourceWidth = info.srcWidth;
  record.sourceHeight = info.srcHeight;
  return handle;
}

// A texture still bound to a stage leaves the batch first, so that what was
// drawn with it is drawn before it goes.
void HGE_Impl::GfxReleaseTextureRecord(TextureHandle texture) {
  Gfx& g = *mGfx;
  Gfx::TextureRecord* record = g.FindTexture(texture);
  // An unknown handle is ignored.
  if (!record) return;
  for (int stage = 0; stage < 2; ++stage) {
    // Each stage still holding this texture has the pending batch drawn and is then unbound, so no
    // stage keeps a texture that is released below.
    if (g.stageTexture[stage] == texture) {
      GfxFlush(false);
      GfxBindTexture(stage, 0);
    }
  }
  if (record->texture) g.device->ReleaseTexture(record->texture);
  // Erasing retires the handle for good; since nextHandle only grows, a stale handle finds no
  // record afterwards.
  g.textures.erase(texture);
}

void HGE_Impl::FreeTexture(TextureHandle texture) {
  if (!mGfx || !mGfx->device || !texture) return;
  const Gfx::TextureRecord* record = mGfx->FindTexture(texture);
  if (!record) return;
  // A render target's colour texture is refused here; it is released only through
  // FreeRenderTarget, together with the target's depth surface.
  if (record->ofRenderTarget) {
    LogWarning("FreeTexture: texture %u belongs to a render target", texture);
    return;
  }
  GfxReleaseTextureRecord(texture);
}

int HGE_Impl::GetTextureWidth(TextureHandle texture, bool sourceSize) {
  const Gfx::TextureRecord* record = mGfx ? mGfx->FindTexture(texture) : nullptr;
  if (!record) return 0;
  // The source size exists only for textures from LoadTexture; any other record gives 0. The
  // device size comes from GetLevelDesc, and a failure there also gives 0.
  if (sourceSize) return record->listed ? record->sourceWidth : 0;
  gfx::SurfaceDesc desc;
  if (!record->texture || mGfx->device->GetLevelDesc(record->texture, &desc) != gfx::result::Ok) {
    return 0;
  }
  return desc.width;
}

int HGE_Impl::GetTextureHeight(TextureHandle texture, bool sourceSize) {
  const Gfx::TextureRecord* record = mGfx ? mGfx->FindTexture(texture) : nullptr;
  if (!record) return 0;
  if (sourceSize) return record->listed ? record->sourceHeight : 0;
  gfx::SurfaceDesc desc;
  if (!record->texture || mGfx->device->GetLevelDesc(record->texture, &desc) != gfx::result::Ok) {
    return 0;
  }
  return desc.height;
}

int HGE_Impl::GetTextureSize(TextureHandle texture, bool sourceSize) {
  const Gfx::TextureRecord* record = mGfx ? mGfx->FindTexture(texture) : nullptr;
  if (!record) return 0;
  // For a loaded 300 by 200 picture this gives 60000; without sourceSize it is the desc.size that
  // GetLevelDesc reports.
  if (sourceSize) return record->listed ? record->sourceWidth * record->sourceHeight : 0;
  gfx::SurfaceDesc desc;
  if (!record->texture || mGfx->device->GetLevelDesc(record->texture, &desc) != gfx::result::Ok) {
    return 0;
  }
  return static_cast<int>(desc.size);
}

// Texels B, G, R, A (0xAARRGGBB read as uint32_t), pitch = texture width.
// Only 32-bit textures lock; others yield null without a message.
uint32_t* HGE_Impl::LockTexture(TextureHandle texture, bool readOnly, int x, int y, int width,
                                int height) {
  const Gfx::TextureRecord* record = mGfx ? mGfx->FindTexture(texture) : nullptr;
  gfx::SurfaceDesc desc;
  if (!record || !record->texture ||
      mGfx->device->GetLevelDesc(record->texture, &desc) != gfx::result::Ok) {
    PostError("Can't lock texture");
    return nullptr;
  }
  // The caller reads the texels as uint32_t, so only the two 32-bit formats are locked.
  if (desc.format != gfx::fmt::A8R8G8B8 && desc.format != gfx::fmt::X8R8G8B8) return nullptr;
  // The device refuses a rectangle outside the texture; one whose corner
  // does not even fit in an int is refused here.
  const int64_t right = static_cast<int64_t>(x) + width;
  const int64_t bottom = static_cast<int64_t>(y) + height;
  if (right > INT32_MAX || bottom > INT32_MAX || right < INT32_MIN || bottom < INT32_MIN) {
    PostError("Can't lock texture");
    return nullptr;
  }
  // Rect holds left, top, right, bottom, so the edges are exclusive: x 10 with width 20 gives
  // right 30.
  gfx::Rect rect{x, y, static_cast<int>(right), static_cast<int>(bottom)};
  gfx::LockedRect locked;
  // A zero width or height passes no rectangle to LockRect at all; readOnly adds the read-only
  // lock flag.
  if (mGfx->device->LockRect(record->texture, (width && height) ? &rect : nullptr,
                             readOnly ? gfx::lock::ReadOnly : 0u, &locked) != gfx::result::Ok ||
      !locked.bits) {
    PostError("Can't lock texture");
    return nullptr;
  }
  return static_cast<uint32_t*>(locked.bits);
}

void HGE_Impl::UnlockTexture(TextureHandle texture) {
  // An unknown handle or missing graphics state makes this a no-op.
  gfx::Texture* deviceTexture = mGfx ? mGfx->DeviceTexture(texture) : nullptr;
  if (deviceTexture) mGfx->device->UnlockRect(deviceTexture);
}

// --- render targets ---

RenderTargetHandle HGE_Impl::CreateRenderTarget(int width, int height, bool depthBuffer) {
  if (!mGfx || !mGfx->device) {
    PostError("Can't create render target texture");
    return 0;
  }
  Gfx& g = *mGfx;
  gfx::Texture* texture = nullptr;
  // One level, in the default pool, with the back-buffer format of the current mode set.
  if (g.device->CreateTexture(width, height, 1, gfx::usage::RenderTarget, g.CurrentSet().bbFormat,
                              gfx::pool::Default, &texture) != gfx::result::Ok) {
    PostError("Can't create render target texture");
    return 0;
  }
  gfx::SurfaceDesc desc;
  // The desc holds the size the texture really got; the depth surface and the target record use
  // that size, not the one requested.
  g.device->GetLevelDesc(texture, &desc);
  gfx::Surface* depth = nullptr;
  // If the depth surface fails, the colour texture already made is released, so no half-built
  // target remains.
  if (depthBuffer &&
      g.device->CreateDepthSurface16(desc.width, desc.height, &depth) != gfx::result::Ok) {
    g.device->ReleaseTexture(texture);
    PostError("Can't create render target depth buffer");
    return 0;
  }

  // A target takes two handles in a row: with nextHandle 7 the texture gets 7, the target 8, and
  // the next handle is 9.
  const TextureHandle textureHandle = g.nextHandle++;
  Gfx::TextureRecord& textureRecord = g.textures[textureHandle];
  textureRecord.texture = texture;
  // This flag keeps FreeTexture from releasing the texture on its own.
  textureRecord.ofRenderTarget = true;

  const RenderTargetHandle handle = g.nextHandle++;
  Gfx::TargetRecord& target = g.targets[handle];
  target.width = desc.width;
  target.height = desc.height;
  target.texture = textureHandle;
  target.depth = depthBuffer;
  target.depthSurface = depth;
  return handle;
}

void HGE_Impl::FreeRenderTarget(RenderTargetHandle target) {
  if (!mGfx || !mGfx->device || !target) return;
  Gfx& g = *mGfx;
  Gfx::TargetRecord* record = g.FindTarget(target);
  if (!record) return;
  if (g.currentTarget == target) {
    // Whatever is batched goes into the target before it is freed; the next
    // scene binds its own target again.
    GfxFlush(false);
    // Not 0, which would mean the screen is bound; the unknown value makes the next scene start
    // bind its target itself.
    g.currentTarget = Gfx::kUnknownTarget;
  }
  // GfxReleaseTextureRecord skips the ofRenderTarget check, and it also unbinds the texture from
  // any stage before releasing it.
  GfxReleaseTextureRecord(record->texture);
  if (record->depthSurface) g.device->ReleaseSurface(record->depthSurface);
  g.targets.erase(target);
}

TextureHandle HGE_Impl::GetRenderTargetTexture(RenderTargetHandle target) {
  // Handle 0 and unknown handles both give texture 0.
  const Gfx::TargetRecord* record = mGfx && target ? mGfx->FindTarget(target) : nullptr;
  return record ? record->texture : 0;
}
