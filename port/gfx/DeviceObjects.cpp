/*
 * Implements the handle objects' own rules: the length of a full mip chain, which textures hand
 * out their texels, and the bounds of a texture or buffer lock. A texture lock points into the
 * shadow copy and records the rectangle and whether it was read-only; Unlock reports both, so the
 * device knows what to upload. A buffer keeps its bytes locally, and a lock hands out a pointer
 * into them.
 */
#include "port/gfx/DeviceObjects.h"

namespace port::gfx {

namespace {

bool LockableFormat(int32_t format) { return format == fmt::A8R8G8B8 || format == fmt::X8R8G8B8; }

}  // namespace

// Counts the halvings of the larger side. For 256x64 the sides are 256, 128, ..., 2, then 1,
// giving 9 levels; a 1x1 texture has 1.
int Texture::FullChainLevels(int width, int height) {
  int levels = 1;
  for (int side = width > height ? width : height; side > 1; side /= 2) ++levels;
  return levels;
}

Texture::Texture(int width, int height, int levels, int32_t format, uint32_t usage, int32_t pool, Shadow shadow)
    : mWidth(width), mHeight(height), mLevels(levels), mFormat(format), mUsage(usage), mPool(pool) {
  const bool renderTarget = (usage & usage::RenderTarget) != 0;
  // As Direct3D 8: only 32-bit textures outside the default pool (or dynamic
  // ones) hand out their texels; render targets live on the card only.
  mLockable = !renderTarget && LockableFormat(format) &&
              (pool != pool::Default || (usage & usage::Dynamic) != 0);
  if (renderTarget) {
    mLevel = std::make_unique<Surface>(Surface::Kind::TextureLevel, width, height, format, this);
  } else if (shadow == Shadow::Zeroed) {
    mShadow.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  }
}

SurfaceDesc Texture::Desc() const {
  SurfaceDesc d;
  d.format = mFormat;
  d.usage = mUsage;
  d.pool = mPool;
  d.size = LevelByteSize(mFormat, mWidth, mHeight);
  d.width = mWidth;
  d.height = mHeight;
  return d;
}

// The rectangle is half-open and must be non-empty and inside the texture. bits points at its
// top-left texel in the shadow, and pitch is a whole row, W x 4. For a 64-wide texture and a rect
// at (2,3), bits starts (3*64+2)*4 = 776 bytes in.
Result Texture::Lock(const Rect* rect, uint32_t flags, LockedRect* out) {
  if (!out || !mLockable || mLocked) return result::InvalidCall;
  Rect r{0, 0, mWidth, mHeight};
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > mWidth || rect->bottom > mHeight) {
      return result::InvalidCall;
    }
    r = *rect;
  }
  mLocked = true;
  mLockReadOnly = (flags & lock::ReadOnly) != 0;
  mLockRect = r;
  out->pitch = mWidth * 4;
  out->bits = mShadow.data() + (static_cast<size_t>(r.top) * mWidth + r.left) * 4;
  return result::Ok;
}

Result Texture::Unlock(bool* wrote, Rect* dirty) {
  if (!mLocked) return result::InvalidCall;
  mLocked = false;
  *wrote = !mLockReadOnly;
  *dirty = mLockRect;
  return result::Ok;
}

// A size of 0 means up to the end. The end is summed in 64 bits, so offset + size cannot wrap
// below the buffer size and slip past the check.
Result Buffer::Lock(uint32_t offset, uint32_t size, void** out) {
  if (!out || mLocked) return result::InvalidCall;
  const uint64_t total = mBytes.size();
  const uint64_t end = size == 0 ? total : static_cast<uint64_t>(offset) + size;
  if (offset > total || end > total) return result::InvalidCall;
  mLocked = true;
  *out = mBytes.data() + offset;
  return result::Ok;
}

Result Buffer::Unlock() {
  if (!mLocked) return result::InvalidCall;
  mLocked = false;
  return result::Ok;
}

}  // namespace port::gfx
