#pragma once
// The objects behind the device's handles, shared by the GL device and the
// recording fake. GL names are plain numbers here; only GlDevice uses them.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "port/gfx/Types.h"

namespace port::gfx {

class Texture;

class Surface {
 public:
  enum class Kind { BackBuffer, AutoDepth, Depth, TextureLevel };

  Surface(Kind kind, int width, int height, int32_t format, Texture* owner)
      : mKind(kind), mWidth(width), mHeight(height), mFormat(format), mOwner(owner) {}

  Kind kind() const { return mKind; }
  bool IsColour() const { return mKind == Kind::BackBuffer || mKind == Kind::TextureLevel; }
  bool IsDepth() const { return mKind == Kind::AutoDepth || mKind == Kind::Depth; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  int32_t format() const { return mFormat; }
  Texture* owner() const { return mOwner; }
  // The automatic depth buffer exists only while the present parameters ask it.
  bool present() const { return mPresent; }

  void Resize(int width, int height, int32_t format) {
    mWidth = width;
    mHeight = height;
    mFormat = format;
  }
  void SetPresent(bool present) { mPresent = present; }

  uint32_t glRenderbuffer = 0;

 private:
  Kind mKind;
  int mWidth, mHeight;
  int32_t mFormat;
  Texture* mOwner;
  bool mPresent = true;
};

// A texture with its shadow copy: bytes B, G, R, A, rows top-down, pitch W x 4.
// A texture made from pixels may hold its texels in the driver's storage only
// (the shadow stays empty) until a lock or a read asks for them.
class Texture {
 public:
  enum class Shadow { Zeroed, Empty };

  // levels: already resolved (1 up to FullChainLevels). Render targets never
  // have a shadow; other textures start with a zeroed one unless asked Empty.
  Texture(int width, int height, int levels, int32_t format, uint32_t usage, int32_t pool,
          Shadow shadow = Shadow::Zeroed);

  // Levels of a full chain: halving the larger side down to 1.
  static int FullChainLevels(int width, int height);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  int levels() const { return mLevels; }
  int32_t format() const { return mFormat; }
  uint32_t usage() const { return mUsage; }
  int32_t pool() const { return mPool; }
  bool IsRenderTarget() const { return (mUsage & usage::RenderTarget) != 0; }
  bool lockable() const { return mLockable; }
  bool locked() const { return mLocked; }
  SurfaceDesc Desc() const;

  std::vector<uint8_t>& shadow() { return mShadow; }
  const std::vector<uint8_t>& shadow() const { return mShadow; }
  // The texels are in the driver's storage only; the device fetches them
  // into the shadow (TakeShadow) before a lock or a read.
  bool shadowOnCard() const { return mShadowOnCard; }
  void MarkShadowOnCard() {
    std::vector<uint8_t>().swap(mShadow);
    mShadowOnCard = true;
  }
  void TakeShadow(std::vector<uint8_t> texels) {
    mShadow = std::move(texels);
    mShadowOnCard = false;
  }
  Surface* level() { return mLevel.get(); }

  // The lock rules. On success *dirty is untouched until Unlock reports it.
  Result Lock(const Rect* rect, uint32_t flags, LockedRect* out);
  // wrote = false for a read-only lock; dirty = the locked rectangle.
  Result Unlock(bool* wrote, Rect* dirty);

  uint32_t glTexture = 0;
  uint32_t glFramebuffer = 0;

 private:
  int mWidth, mHeight;
  int mLevels;
  int32_t mFormat;
  uint32_t mUsage;
  int32_t mPool;
  bool mLockable;
  bool mLocked = false;
  bool mLockReadOnly = false;
  bool mShadowOnCard = false;
  Rect mLockRect;
  std::vector<uint8_t> mShadow;
  std::unique_ptr<Surface> mLevel;  // render targets only
};

class Buffer {
 public:
  enum class Kind { Vertex, Index };
  Buffer(Kind kind, uint32_t bytes, uint32_t fvf) : mKind(kind), mFvf(fvf), mBytes(bytes, 0) {}

  Kind kind() const { return mKind; }
  uint32_t fvf() const { return mFvf; }
  uint32_t size() const { return static_cast<uint32_t>(mBytes.size()); }
  const uint8_t* data() const { return mBytes.data(); }
  bool locked() const { return mLocked; }

  Result Lock(uint32_t offset, uint32_t size, void** out);
  Result Unlock();

 private:
  Kind mKind;
  uint32_t mFvf;
  std::vector<uint8_t> mBytes;
  bool mLocked = false;
};

}  // namespace port::gfx
