#pragma once
// The graphics device: the Direct3D 8 subset the kernel draws with, in its
// shape, so that each step of the kernel maps onto one call. Every call answers
// with a result code; none throws. Main thread only.
//
// Handles (Texture, Surface, Buffer) belong to the device that made them and
// die with it. A handle the device does not know (released, or from another
// device) is refused with InvalidCall, never followed.
//
// A frame, as the kernel draws it:
//   TestCooperativeLevel (NotReset: Reset with the current parameters)
//   SetRenderTarget(target surface or null, depth or null)
//   Clear(...); BeginScene
//   LockBuffer(vertices) ... UnlockBuffer; DrawIndexedPrimitive / DrawPrimitive
//     (streams must be unlocked while drawing; repeat per batch)
//   EndScene; Present (the screen only)
// The GL context lives on the window: release the device before the window.
#include <cstdint>
#include <memory>

#include "port/gfx/Types.h"
#include "port/os/Window.h"

namespace port::gfx {

class Texture;
class Surface;
class Buffer;

class IDevice {
 public:
  virtual ~IDevice() = default;

  // --- Device -----------------------------------------------------------------
  // Resizes the back buffer (and its automatic depth buffer) and sets the swap
  // interval. Textures survive; render states, transforms, bound textures and
  // streams go back to their defaults, the back buffer becomes the target.
  virtual Result Reset(const PresentParams& params) = 0;
  virtual const PresentParams& Params() const = 0;
  // Ok, unless a test forced DeviceLost or DeviceNotReset. NotReset lasts until
  // the next successful Reset; Lost until forced back to Ok or NotReset.
  virtual Result TestCooperativeLevel() = 0;
  virtual void ForceCooperativeLevel(Result level) = 0;

  // --- Textures and surfaces ----------------------------------------------------
  // A top level of exactly width x height; levels 0 = the full mip chain down
  // to 1x1, more than the chain holds = the chain. Managed A8R8G8B8 and
  // X8R8G8B8 textures lock; render targets (usage RenderTarget, pool Default)
  // take the back buffer's formats, have one level and never lock.
  virtual Result CreateTexture(int width, int height, int levels, uint32_t usage, int32_t format,
                               int32_t pool, Texture** out) = 0;
  // A managed texture holding the given pixels (bytes B, G, R, A, rows
  // top-down, pitch width x 4) under the given format tag; the tag decides
  // lockability and sampled alpha (X8R8G8B8 samples alpha 1). The levels
  // below the top are box-filtered from it.
  virtual Result CreateTextureFromPixels(int width, int height, int32_t format, const uint8_t* bgra,
                                         Texture** out, int levels = 1) = 0;
  virtual Result ReleaseTexture(Texture* texture) = 0;
  virtual Result GetLevelDesc(Texture* texture, SurfaceDesc* out) = 0;  // the top level
  virtual int GetLevelCount(Texture* texture) = 0;  // 0 for a handle the device does not know
  // The top level of a render-target texture, for SetRenderTarget.
  virtual Result GetSurfaceLevel(Texture* texture, Surface** out) = 0;
  virtual Result CreateDepthSurface16(int width, int height, Surface** out) = 0;
  virtual Result GetBackBuffer(Surface** out) = 0;
  // The automatic depth buffer; NotFound when the present parameters ask none.
  virtual Result GetDepthStencil(Surface** out) = 0;
  // Frees a surface made by CreateDepthSurface16; the others belong to the
  // device or their texture, and releasing them does nothing.
  virtual Result ReleaseSurface(Surface* surface) = 0;

  // rect null = the whole level. bits = texel (left, top), pitch = width x 4.
  // Refused: formats other than A8R8G8B8/X8R8G8B8, render targets, the default
  // pool, a second lock, a rectangle not inside the texture.
  virtual Result LockRect(Texture* texture, const Rect* rect, uint32_t flags, LockedRect* out) = 0;
  // Locks reach the top level only. A write lock uploads its rectangle and
  // filters the levels below again; a read-only one does nothing.
  virtual Result UnlockRect(Texture* texture) = 0;
  // A copy of the top level (compressed textures decoded, render targets read).
  virtual Result ReadTexture(Texture* texture, Pixels* out) = 0;

  // --- Vertex and index buffers (CPU memory) -------------------------------------
  virtual Result CreateVertexBuffer(uint32_t bytes, uint32_t fvf, Buffer** out) = 0;
  virtual Result CreateIndexBuffer(uint32_t bytes, int32_t format, Buffer** out) = 0;
  // size 0 = from offset to the end.
  virtual Result LockBuffer(Buffer* buffer, uint32_t offset, uint32_t size, void** out) = 0;
  virtual Result UnlockBuffer(Buffer* buffer) = 0;
  virtual Result ReleaseBuffer(Buffer* buffer) = 0;
  virtual Result SetStreamSource(Buffer* vertices, uint32_t stride) = 0;
  virtual Result SetIndices(Buffer* indices, uint32_t baseVertex) = 0;
  virtual Result SetVertexShader(uint32_t fvf) = 0;

  // --- State ------------------------------------------------------------------------
  // colour null = the back buffer; depth null = none. The viewport becomes the
  // whole target.
  virtual Result SetRenderTarget(Surface* colour, Surface* depth) = 0;
  virtual Result SetRenderState(uint32_t state, uint32_t value) = 0;
  virtual Result SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
  // null passes the colour of the stage before (the vertex colour at stage 0).
  virtual Result SetTexture(uint32_t stage, Texture* texture) = 0;
  virtual Result SetTransform(uint32_t which, const Matrix& matrix) = 0;
  // Must lie inside the current target.
  virtual Result SetViewport(const Viewport& viewport) = 0;

  // --- Frame --------------------------------------------------------------------------
  // Clears the viewport (or the given rectangles inside it) whatever the write
  // states; ZBuffer needs a depth surface.
  virtual Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                       uint32_t stencil) = 0;
  virtual Result BeginScene() = 0;
  virtual Result EndScene() = 0;
  // Shows the back buffer in the window, scaled and centred when sizes differ.
  // InvalidCall without a window of the caller's.
  virtual Result Present() = 0;
  // Inside a scene, with an unlocked stream of the XYZ|DIFFUSE|TEX2 format.
  virtual Result DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
  virtual Result DrawIndexedPrimitive(uint32_t type, uint32_t minIndex, uint32_t numVertices,
                                      uint32_t startIndex, uint32_t primitiveCount) = 0;

  // --- Inspection -------------------------------------------------------------------
  virtual Result ReadBackBuffer(Pixels* out) = 0;
  // Draw calls that reached the device since it was made.
  virtual uint64_t FlushCount() const = 0;
};

// The adapter and the factory of devices.
class IGraphics {
 public:
  virtual ~IGraphics() = default;
  // Works before any window exists.
  virtual Result GetAdapterInfo(AdapterInfo* out) = 0;
  // window: the game's window (null: a hidden window of the device's own, for
  // drawing without showing; Present then fails).
  virtual Result CreateDevice(os::NativeWindow* window, const PresentParams& params,
                              std::unique_ptr<IDevice>* out) = 0;
};

}  // namespace port::gfx
