// Textures, surfaces and buffers of DeviceBase.

#include "port/gfx/DeviceBase.h"

namespace port::gfx {

namespace {

// Accepts the nine formats listed here for textures that are not render targets; any other format
// makes CreateTexture and CreateTextureFromPixels return InvalidCall.
bool TextureFormat(int32_t format) {
  switch (format) {
    case fmt::A8R8G8B8:
    case fmt::X8R8G8B8:
    case fmt::R5G6B5:
    case fmt::X1R5G5B5:
    case fmt::A1R5G5B5:
    case fmt::A4R4G4B4:
    case fmt::Dxt1:
    case fmt::Dxt3:
    case fmt::Dxt5:
      return true;
    default:
      return false;
  }
}

// 0 asks the full chain; render targets have one level.
int ResolveLevels(int width, int height, int levels, uint32_t usageBits) {
  // A render target always gets one level, whatever was asked. Otherwise 0, or a count above the
  // full chain, becomes the full chain: for 256x64 the full chain is 9, so 0 or 12 give 9 while 4
  // stays 4.
  if ((usageBits & usage::RenderTarget) != 0) return 1;
  const int full = Texture::FullChainLevels(width, height);
  return levels == 0 || levels > full ? full : levels;
}

}  // namespace

// A handle is live only while its owning entry is in the registry. A released or foreign pointer,
// including null, fails the lookup, and that is how each public call turns a stale handle into
// InvalidCall.
bool DeviceBase::LiveTexture(Texture* texture) const { return mTextureObjects.count(texture) != 0; }
bool DeviceBase::LiveBuffer(Buffer* buffer) const { return mBufferObjects.count(buffer) != 0; }

// Surfaces come from four places. The back buffer is live whenever it exists. The automatic depth
// surface is live only while present() is set. Depth surfaces made by CreateDepthSurface16 and the
// level surfaces of render-target textures are found through their maps.
bool DeviceBase::LiveSurface(Surface* surface) const {
  if (!surface) return false;
  if (surface == mBackBuffer.get()) return true;
  if (surface == mAutoDepth.get()) return mAutoDepth->present();
  return mDepthObjects.count(surface) != 0 || mTextureLevels.count(surface) != 0;
}

// The keys are copied out, so a subclass can release each texture's storage while iterating over
// the list; the order follows the unordered map and is unspecified.
std::vector<Texture*> DeviceBase::AllTextures() const {
  std::vector<Texture*> all;
  for (const auto& entry : mTextureObjects) all.push_back(entry.first);
  return all;
}

std::vector<Surface*> DeviceBase::AllDepthSurfaces() const {
  std::vector<Surface*> all;
  for (const auto& entry : mDepthObjects) all.push_back(entry.first);
  return all;
}

// Every argument is checked before anything is allocated, so a failure leaves *out null and the
// registry unchanged. The checks are: out is non-null, both sizes are in 1..MaxTextureSize, levels
// is not negative, the pool is one of three, and depth-stencil usage is absent. A render target
// must also be in the default pool with a back-buffer format; any other texture needs a
// TextureFormat format.
Result DeviceBase::CreateTexture(int width, int height, int levels, uint32_t usageBits, int32_t format,
                                 int32_t poolKind, Texture** out) {
  if (!out) return result::InvalidCall;
  *out = nullptr;
  const int maxSize = MaxTextureSize();
  if (width < 1 || height < 1 || width > maxSize || height > maxSize || levels < 0) {
    return result::InvalidCall;
  }
  if (poolKind != pool::Default && poolKind != pool::Managed && poolKind != pool::SystemMem) {
    return result::InvalidCall;
  }
  if ((usageBits & usage::DepthStencil) != 0) return result::InvalidCall;
  if ((usageBits & usage::RenderTarget) != 0) {
    if (poolKind != pool::Default || !IsBackBufferFormat(format)) return result::InvalidCall;
  } else if (!TextureFormat(format)) {
    return result::InvalidCall;
  }
  // The zeroed shadow takes W x H x 4 bytes and can be large, so a failed allocation is turned
  // into OutOfMemory rather than an exception leaving the device.
  std::unique_ptr<Texture> texture;
  try {
    texture = std::make_unique<Texture>(width, height, ResolveLevels(width, height, levels, usageBits), format,
                                        usageBits, poolKind);
  } catch (const std::bad_alloc&) {
    return result::OutOfMemory;
  }
  // If the subclass cannot make the storage, the unique_ptr frees the object and nothing is
  // registered. Only after success is a render target's level surface mapped back to its texture,
  // which is what lets LiveSurface and ReleaseTexture find it.
  const Result r = OnCreateTexture(*texture);
  if (r != result::Ok) return r;
  Texture* handle = texture.get();
  if (texture->level()) mTextureLevels[texture->level()] = handle;
  mTextureObjects[handle] = std::move(texture);
  *out = handle;
  return result::Ok;
}

// Works like CreateTexture, but the result is always a managed texture with usage 0. Its shadow
// starts Empty, so the subclass decides whether the texels go into the shadow or only into the
// driver's storage. bgra must hold width x height x 4 bytes; only a null pointer is checked.
Result DeviceBase::CreateTextureFromPixels(int width, int height, int32_t format, const uint8_t* bgra,
                                           Texture** out, int levels) {
  if (!out) return result::InvalidCall;
  *out = nullptr;
  const int maxSize = MaxTextureSize();
  if (!bgra || width < 1 || height < 1 || width > maxSize || height > maxSize || levels < 0 ||
      !TextureFormat(format)) {
    return result::InvalidCall;
  }
  std::unique_ptr<Texture> texture;
  try {
    texture = std::make_unique<Texture>(width, height, ResolveLevels(width, height, levels, 0), format, 0,
                                        pool::Managed, Texture::Shadow::Empty);
  } catch (const std::bad_alloc&) {
    return result::OutOfMemory;
  }
  const Result r = OnCreateTextureFromPixels(*texture, bgra);
  if (r != result::Ok) return r;
  Texture* handle = texture.get();
  mTextureObjects[handle] = std::move(texture);
  *out = handle;
  return result::Ok;
}

// The default copies the texels into the shadow and then lets OnCreateTexture upload that shadow;
// a 64x32 texture copies 8192 bytes.
Result DeviceBase::OnCreateTextureFromPixels(Texture& texture, const uint8_t* bgra) {
  try {
    texture.shadow().assign(bgra, bgra + static_cast<size_t>(texture.width()) * texture.height() * 4);
  } catch (const std::bad_alloc&) {
    return result::OutOfMemory;
  }
  return OnCreateTexture(texture);
}

// Only a subclass that marks shadows as on the card can bring texels back. Without an override, a
// lock or read that needs a fetch fails with NotAvailable.
Result DeviceBase::OnFetchShadow(Texture&) { return result::NotAvailable; }

// Every stage that still binds the texture is cleared, and the subclass is told per stage, so no
// later draw samples freed storage.
Result DeviceBase::ReleaseTexture(Texture* texture) {
  if (!LiveTexture(texture)) return result::InvalidCall;
  for (uint32_t s = 0; s < kMaxStages; ++s) {
    if (mTextures[s] == texture) {
      mTextures[s] = nullptr;
      OnTexture(s);
    }
  }
  // Only render targets have a level surface. If it is the current colour target, the back buffer
  // takes its place. A depth target smaller than the back buffer on either side is dropped, and
  // the viewport is fitted to the new target before the subclass hears of the change.
  if (texture->level()) {
    if (mColourTarget == texture->level()) {
      // Drawing goes back to the screen rather than into freed storage.
      mColourTarget = mBackBuffer.get();
      if (mDepthTarget && (mDepthTarget->width() < mColourTarget->width() ||
                           mDepthTarget->height() < mColourTarget->height())) {
        mDepthTarget = nullptr;
      }
      SetViewportToTarget();
      OnRenderTarget();
    }
    mTextureLevels.erase(texture->level());
  }
  // The subclass frees its storage while the object is still alive. Erasing the entry then
  // destroys the Texture and its level surface, so the handle is dead from here on.
  OnReleaseTexture(*texture);
  mTextureObjects.erase(texture);
  return result::Ok;
}

Result DeviceBase::GetLevelDesc(Texture* texture, SurfaceDesc* out) {
  if (!out || !LiveTexture(texture)) return result::InvalidCall;
  *out = texture->Desc();
  return result::Ok;
}

// A dead handle gives 0, because this call returns a count rather than a Result.
int DeviceBase::GetLevelCount(Texture* texture) { return LiveTexture(texture) ? texture->levels() : 0; }

// Only render targets have a level surface, so other textures give InvalidCall. The surface stays
// owned by its texture, and ReleaseSurface leaves it alone.
Result DeviceBase::GetSurfaceLevel(Texture* texture, Surface** out) {
  if (!out || !LiveTexture(texture) || !texture->level()) return result::InvalidCall;
  *out = texture->level();
  return result::Ok;
}

// The surface is always D16, and its sizes are bounded by the texture limit. If the subclass
// fails, the unique_ptr discards the surface and *out stays null.
Result DeviceBase::CreateDepthSurface16(int width, int height, Surface** out) {
  if (!out) return result::InvalidCall;
  *out = nullptr;
  const int maxSize = MaxTextureSize();
  if (width < 1 || height < 1 || width > maxSize || height > maxSize) return result::InvalidCall;
  auto surface = std::make_unique<Surface>(Surface::Kind::Depth, width, height, fmt::D16, nullptr);
  const Result r = OnCreateDepthSurface(*surface);
  if (r != result::Ok) return r;
  Surface* handle = surface.get();
  mDepthObjects[handle] = std::move(surface);
  *out = handle;
  return result::Ok;
}

Result DeviceBase::GetBackBuffer(Surface** out) {
  if (!out) return result::InvalidCall;
  *out = mBackBuffer.get();
  return result::Ok;
}

// While the present parameters ask for no automatic depth buffer, the result is NotFound with *out
// null.
Result DeviceBase::GetDepthStencil(Surface** out) {
  if (!out) return result::InvalidCall;
  *out = mAutoDepth->present() ? mAutoDepth.get() : nullptr;
  return *out ? result::Ok : result::NotFound;
}

// Only surfaces from CreateDepthSurface16 are freed; the others are accepted and left in place. A
// freed surface that is the current depth target is unbound first, so drawing never uses a deleted
// renderbuffer.
Result DeviceBase::ReleaseSurface(Surface* surface) {
  if (!LiveSurface(surface)) return result::InvalidCall;
  auto it = mDepthObjects.find(surface);
  if (it == mDepthObjects.end()) return result::Ok;  // the device's or a texture's own
  if (mDepthTarget == surface) {
    mDepthTarget = nullptr;
    OnRenderTarget();
  }
  OnReleaseSurface(*surface);
  mDepthObjects.erase(it);
  return result::Ok;
}

// A texture whose texels are on the card only is read back into the shadow before its first lock.
// The fetch is skipped when the texture is not lockable or is already locked, so Texture::Lock
// reports InvalidCall without a needless read back. Once the shadow has been taken, later locks do
// not fetch again.
Result DeviceBase::LockRect(Texture* texture, const Rect* rect, uint32_t flags, LockedRect* out) {
  if (!LiveTexture(texture)) return result::InvalidCall;
  if (texture->shadowOnCard() && texture->lockable() && !texture->locked()) {
    const Result fetched = OnFetchShadow(*texture);
    if (fetched != result::Ok) return fetched;
  }
  return texture->Lock(rect, flags, out);
}

// A write lock's rectangle is handed to the subclass for upload; a read-only lock uploads nothing.
// Unlocking a texture that is not locked returns InvalidCall and uploads nothing.
Result DeviceBase::UnlockRect(Texture* texture) {
  if (!LiveTexture(texture)) return result::InvalidCall;
  bool wrote = false;
  Rect dirty;
  const Result r = texture->Unlock(&wrote, &dirty);
  if (r == result::Ok && wrote) OnUpload(*texture, dirty);
  return r;
}

// The subclass reads render targets from their storage. Other textures return a full W x H x 4
// copy of the shadow, fetched first if it is on the card only.
Result DeviceBase::ReadTexture(Texture* texture, Pixels* out) {
  if (!out || !LiveTexture(texture)) return result::InvalidCall;
  if (texture->IsRenderTarget()) return OnReadTarget(*texture, out);
  if (texture->shadowOnCard()) {
    const Result fetched = OnFetchShadow(*texture);
    if (fetched != result::Ok) return fetched;
  }
  out->width = texture->width();
  out->height = texture->height();
  out->bgra = texture->shadow();
  return result::Ok;
}

// Sizes run from 1 byte to 64 << 20 = 67108864 bytes. The bytes start zeroed and live in the
// Buffer itself; no subclass hook runs.
Result DeviceBase::CreateVertexBuffer(uint32_t bytes, uint32_t fvf, Buffer** out) {
  if (!out) return result::InvalidCall;
  *out = nullptr;
  if (bytes == 0 || bytes > (64u << 20)) return result::InvalidCall;
  auto buffer = std::make_unique<Buffer>(Buffer::Kind::Vertex, bytes, fvf);
  Buffer* handle = buffer.get();
  mBufferObjects[handle] = std::move(buffer);
  *out = handle;
  return result::Ok;
}

// Only Index16 is accepted, which matches the uint16_t indices that a DrawCall carries.
Result DeviceBase::CreateIndexBuffer(uint32_t bytes, int32_t format, Buffer** out) {
  if (!out) return result::InvalidCall;
  *out = nullptr;
  if (bytes == 0 || bytes > (64u << 20) || format != fmt::Index16) return result::InvalidCall;
  auto buffer = std::make_unique<Buffer>(Buffer::Kind::Index, bytes, 0);
  Buffer* handle = buffer.get();
  mBufferObjects[handle] = std::move(buffer);
  *out = handle;
  return result::Ok;
}

// Buffer::Lock checks offset and size; a size of 0 locks from the offset to the end.
Result DeviceBase::LockBuffer(Buffer* buffer, uint32_t offset, uint32_t size, void** out) {
  if (!LiveBuffer(buffer)) return result::InvalidCall;
  return buffer->Lock(offset, size, out);
}

Result DeviceBase::UnlockBuffer(Buffer* buffer) {
  if (!LiveBuffer(buffer)) return result::InvalidCall;
  return buffer->Unlock();
}

// A bound stream or index buffer is unbound before the object is destroyed. OnStreams runs on
// every release, whether or not the buffer was bound.
Result DeviceBase::ReleaseBuffer(Buffer* buffer) {
  if (!LiveBuffer(buffer)) return result::InvalidCall;
  if (mStream == buffer) mStream = nullptr;
  if (mIndices == buffer) mIndices = nullptr;
  OnStreams();
  mBufferObjects.erase(buffer);
  return result::Ok;
}

}  // namespace port::gfx
