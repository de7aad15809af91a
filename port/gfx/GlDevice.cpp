// GlDevice: creation, storage of textures and surfaces, reading back, Present.
#include "port/gfx/GlDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "port/gfx/GlApi.h"
#include "port/gfx/MipChain.h"
#include "port/os/PresentRect.h"
#include "port/services.h"

namespace port::gfx {

namespace {

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

constexpr GLuint64 kFrameWaitNs = 1000000000;  // a second: a frame that takes longer is not waited for

// GL 3.3 or later, read from the leading numbers of GL_VERSION, has sampler objects built in;
// otherwise the extension must be listed. A string that does not parse falls through to the
// extension check.
bool HasSamplerObjects() {
  int major = 0, minor = 0;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 3 || (major == 3 && minor >= 3))) {
    return true;
  }
  return SDL_GL_ExtensionSupported("GL_ARB_sampler_objects") == SDL_TRUE;
}

// Uses the same test as HasSamplerObjects, but with version 4.5 and the clip-control extension.
bool HasClipControl() {
  int major = 0, minor = 0;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 4 || (major == 4 && minor >= 5))) {
    return true;
  }
  return SDL_GL_ExtensionSupported("GL_ARB_clip_control") == SDL_TRUE;
}

// Every format, the 16-bit and DXT ones included, is stored at 8 bits per channel; the only
// difference is whether alpha is kept.
GLenum InternalFormat(int32_t format) { return FormatHasAlpha(format) ? GL_RGBA8 : GL_RGB8; }

// Drains the GL error queue; true when storage could not be had.
bool OutOfMemory() {
  // Every queued error is read, so a stale error is not blamed on a later call; only
  // GL_OUT_OF_MEMORY counts.
  bool oom = false;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    if (e == GL_OUT_OF_MEMORY) oom = true;
  }
  return oom;
}

}  // namespace

// If Init fails, the half-built device is destroyed here, and its destructor releases whatever
// Init made; *out stays empty.
Result GlDevice::Create(os::NativeWindow* window, const PresentParams& params, std::unique_ptr<IDevice>* out) {
  if (!out) return result::InvalidCall;
  out->reset();
  std::unique_ptr<GlDevice> device(new GlDevice());
  const Result r = device->Init(window, params);
  if (r != result::Ok) return r;
  *out = std::move(device);
  return result::Ok;
}

// Without a caller's window, a hidden 1x1 window is made only to hold a context. Such a device can
// draw and read back, but OnPresent refuses it.
Result GlDevice::Init(os::NativeWindow* window, const PresentParams& params) {
  if (window) {
    mWindow = window;
  } else {
    mVideo = std::make_unique<os::SdlSubsystem>(os::SdlSubsystem::Video);
    if (!mVideo->Ok()) return result::NotAvailable;
    mOwnWindow = true;
    mWindow = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!mWindow) {
      port::Log(LogLevel::Error, std::string("gfx: no window for drawing: ") + SDL_GetError());
      return result::NotAvailable;
    }
  }
  // The fixed-function calls used below (client arrays, texture environments, the light model)
  // need a context that is not a core profile.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  mContext = SDL_GL_CreateContext(AsWindow(mWindow));
  if (!mContext) {
    port::Log(LogLevel::Error, std::string("gfx: no OpenGL context: ") + SDL_GetError());
    return result::NotAvailable;
  }
  MakeCurrent();
  GLint units = 0, maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  // Stages are capped at both the GL unit count and kMaxStages, and fewer than two units is
  // refused.
  mUnits = units < kMaxStages ? units : kMaxStages;
  mMaxTextureSize = maxSize;
  if (units < 2) {
    port::Log(LogLevel::Error, "gfx: fewer than two texture units");
    return result::NotAvailable;
  }
  if (!HasSamplerObjects()) {
    port::Log(LogLevel::Error, "gfx: OpenGL without sampler objects");
    return result::NotAvailable;
  }
  // The parameters are checked only after the GL limits have been read.
  const Result check = CheckParams(params);
  if (check != result::Ok) return check;

  InitState(params);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The window's default framebuffer is queried for channel depths and multisampling; the result
  // decides whether it can serve directly as the back buffer.
  GLint red = 0, green = 0, blue = 0, alpha = 0, samples = 0;
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_GREEN_BITS, &green);
  glGetIntegerv(GL_BLUE_BITS, &blue);
  glGetIntegerv(GL_ALPHA_BITS, &alpha);
  glGetIntegerv(GL_SAMPLES, &samples);
  // Drawing into it needs GL to turn the picture over (clip control).
  mWindowColour8 = red == 8 && green == 8 && blue == 8 && samples == 0 && HasClipControl();
  mWindowAlphaBits = alpha;
  glGenFramebuffers(1, &mBackFramebuffer);
  glGenRenderbuffers(1, &mBackColour);
  // The renderbuffer name for the automatic depth surface is made here; its storage comes with the
  // back buffer's in AllocateBackBuffer.
  glGenRenderbuffers(1, &AutoDepthSurface()->glRenderbuffer);
  glGenSamplers(mUnits, mSamplers);
  const Result r = AllocateBackBuffer(params);
  if (r != result::Ok) return r;

  // The swap interval is set only for a caller's window, since the hidden window never swaps.
  if (!mOwnWindow) SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  glDisable(GL_DITHER);
  glEnable(GL_COLOR_MATERIAL);  // lit vertices take their colour as material, as D3D's COLORVERTEX
  const GLfloat black[4] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // Each unit uses the combine environment and keeps its own sampler object bound for the device's
  // whole life.
  for (int u = 0; u < mUnits; ++u) {
    glActiveTexture(GL_TEXTURE0 + u);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glBindSampler(u, mSamplers[u]);
  }
  glActiveTexture(GL_TEXTURE0);
  // Everything is marked dirty before Sync, so the first sync covers every piece of state rather
  // than only what changed.
  mDirty = kAll;
  Sync();
  return result::Ok;
}

// Textures and depth surfaces are released through the same hooks used at run time, with this
// context current. The window is destroyed only if Init made it. If no context was ever created,
// only the window and the video subsystem are released.
GlDevice::~GlDevice() {
  if (mContext) {
    MakeCurrent();
    for (Texture* t : AllTextures()) OnReleaseTexture(*t);
    for (Surface* s : AllDepthSurfaces()) OnReleaseSurface(*s);
    if (AutoDepthSurface()) glDeleteRenderbuffers(1, &AutoDepthSurface()->glRenderbuffer);
    glDeleteRenderbuffers(1, &mBackColour);
    glDeleteFramebuffers(1, &mBackFramebuffer);
    if (mUnits > 0) glDeleteSamplers(mUnits, mSamplers);
    if (mFrameFence) glDeleteSync(static_cast<GLsync>(mFrameFence));
    SDL_GL_MakeCurrent(AsWindow(mWindow), nullptr);
    SDL_GL_DeleteContext(mContext);
  }
  if (mOwnWindow && mWindow) SDL_DestroyWindow(AsWindow(mWindow));
  mVideo.reset();
}

void GlDevice::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != mContext) SDL_GL_MakeCurrent(AsWindow(mWindow), mContext);
}

// Old errors are cleared first, so OutOfMemory below sees only this allocation. Without an
// automatic depth buffer, the renderbuffer still gets 1x1 storage rather than none.
Result GlDevice::AllocateBackBuffer(const PresentParams& params) {
  glGetError();
  glBindRenderbuffer(GL_RENDERBUFFER, mBackColour);
  // RGB8 unless the format has alpha: destination alpha then reads 1, as X8R8G8B8.
  glRenderbufferStorage(GL_RENDERBUFFER, InternalFormat(params.bbFormat), params.bbWidth, params.bbHeight);
  Surface* depth = AutoDepthSurface();
  glBindRenderbuffer(GL_RENDERBUFFER, depth->glRenderbuffer);
  if (params.autoDepth16) {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, params.bbWidth, params.bbHeight);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 1, 1);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, mBackFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mBackColour);
  // Completeness is checked with the colour renderbuffer alone. The target is marked dirty because
  // this call changed the bound framebuffer.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  mDirty |= kTarget;
  if (OutOfMemory()) return result::OutOfMemory;
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    port::Log(LogLevel::Error, "gfx: back buffer incomplete, status " + std::to_string(status));
    return result::NotAvailable;
  }
  // Fresh storage starts black, as a new D3D back buffer does in practice.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT);
  // This runs last, once the FBO exists: the window's framebuffer may be chosen instead, and the
  // FBO then serves again only when the window stops fitting.
  ChooseBackBuffer(params);
  return result::Ok;
}

// The window's own framebuffer replaces the FBO only under all of these conditions: it is a
// caller's window, no automatic depth buffer is asked for, the window has 8-bit RGB, no
// multisampling and clip control, and the drawable is exactly the back buffer's size. A 640x480
// back buffer in a 1280x960 drawable therefore keeps the FBO.
bool GlDevice::WindowFramebufferFits(const PresentParams& params) const {
  if (mOwnWindow || params.autoDepth16 || !mWindowColour8) return false;
  // Destination alpha reads as the FBO's would: stored, or 1 without alpha.
  if (mWindowAlphaBits != (FormatHasAlpha(params.bbFormat) ? 8 : 0)) return false;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(AsWindow(mWindow), &dw, &dh);
  return dw == params.bbWidth && dh == params.bbHeight;
}

// Switching to direct drawing clears the window black, so the first frame matches a fresh back
// buffer. Target, viewport and matrices are marked dirty because the row order differs between the
// two framebuffers.
void GlDevice::ChooseBackBuffer(const PresentParams& params) {
  const bool direct = WindowFramebufferFits(params);
  if (direct && !mDirect) {
    // As a fresh back buffer: black.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  mDirect = direct;
  mDirty |= kTarget | kViewport | kMatrices;
}

// Only the window's framebuffer counts rows from the bottom; texture targets and the FBO keep row
// 0 at the top.
bool GlDevice::DrawingBottomUp() const {
  return mDirect && ColourTarget()->kind() == Surface::Kind::BackBuffer;
}

// The GL row (from the bottom) of a band of rows counted from the top.
int GlDevice::GlRow(int top, int height) const {
  // For a 480-high target drawn bottom-up, a band with top 10 and height 20 becomes GL row 480 -
  // 10 - 20 = 450.
  return DrawingBottomUp() ? ColourTarget()->height() - top - height : top;
}

// Reallocates the FBO and depth storage at the new size, which also chooses again between direct
// drawing and the FBO.
Result GlDevice::OnReset(const PresentParams& params) {
  MakeCurrent();
  const Result r = AllocateBackBuffer(params);
  if (!mOwnWindow) SDL_GL_SetSwapInterval(params.vsync ? 1 : 0);
  return r;
}

// A zeroed shadow is uploaded as the top level. An empty one, as render targets have, passes null
// and leaves level 0 undefined; CreateStorage then clears render targets black.
Result GlDevice::OnCreateTexture(Texture& texture) {
  return CreateStorage(texture, texture.shadow().empty() ? nullptr : texture.shadow().data());
}

// An A8R8G8B8 picture keeps no copy of its own: GL's storage reads back
// exactly, so a lock or a read fetches it once it is asked for. Other formats
// keep theirs (an X8R8G8B8 texture's alpha bytes would read back as 255).
Result GlDevice::OnCreateTextureFromPixels(Texture& texture, const uint8_t* bgra) {
  // The texture drops its shadow only after storage succeeds. On failure, CreateStorage has
  // already deleted its GL names.
  if (texture.format() != fmt::A8R8G8B8) return DeviceBase::OnCreateTextureFromPixels(texture, bgra);
  const Result r = CreateStorage(texture, bgra);
  if (r == result::Ok) texture.MarkShadowOnCard();
  return r;
}

// Reads level 0 back in the same BGRA order used for uploads. Unit 0's binding changes, hence
// kStages is marked dirty.
Result GlDevice::OnFetchShadow(Texture& texture) {
  MakeCurrent();
  std::vector<uint8_t> texels;
  try {
    texels.resize(static_cast<size_t>(texture.width()) * texture.height() * 4);
  } catch (const std::bad_alloc&) {
    return result::OutOfMemory;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.glTexture);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
  mDirty |= kStages;
  texture.TakeShadow(std::move(texels));
  return result::Ok;
}

// Level 0 comes from `top`, and the lower levels are filtered from it. A render target also gets a
// framebuffer, which is cleared black when it is complete. Errors are cleared first, so the final
// OutOfMemory check covers only this texture; on either failure the GL names are deleted before
// returning.
Result GlDevice::CreateStorage(Texture& texture, const uint8_t* top) {
  MakeCurrent();
  glGetError();
  glActiveTexture(GL_TEXTURE0);
  glGenTextures(1, &texture.glTexture);
  glBindTexture(GL_TEXTURE_2D, texture.glTexture);
  // Exactly the texture's levels: with the default MAX_LEVEL a texture of
  // fewer than a full chain of levels would be incomplete and draw as if
  // unbound.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.levels() - 1);
  // These are only the texture's own parameters: while drawing, the sampler objects bound to every
  // unit take precedence over them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, InternalFormat(texture.format()), texture.width(), texture.height(), 0,
               GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, top);
  UploadLowerLevels(texture, top);
  mDirty |= kStages;
  if (texture.IsRenderTarget()) {
    glGenFramebuffers(1, &texture.glFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, texture.glFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.glTexture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
      glClearColor(0, 0, 0, 1);
      glDisable(GL_SCISSOR_TEST);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    mDirty |= kTarget;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      port::Log(LogLevel::Error, "gfx: render target incomplete, status " + std::to_string(status));
      OnReleaseTexture(texture);
      return result::NotAvailable;
    }
  }
  if (OutOfMemory()) {
    OnReleaseTexture(texture);
    return result::OutOfMemory;
  }
  return result::Ok;
}

void GlDevice::OnReleaseTexture(Texture& texture) {
  MakeCurrent();
  if (texture.glFramebuffer) glDeleteFramebuffers(1, &texture.glFramebuffer);
  if (texture.glTexture) glDeleteTextures(1, &texture.glTexture);
  texture.glFramebuffer = 0;
  texture.glTexture = 0;
  mDirty |= kStages | kTarget;
}

Result GlDevice::OnCreateDepthSurface(Surface& surface) {
  MakeCurrent();
  glGetError();
  glGenRenderbuffers(1, &surface.glRenderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, surface.glRenderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, surface.width(), surface.height());
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (OutOfMemory()) {
    OnReleaseSurface(surface);
    return result::OutOfMemory;
  }
  return result::Ok;
}

void GlDevice::OnReleaseSurface(Surface& surface) {
  MakeCurrent();
  if (surface.glRenderbuffer) glDeleteRenderbuffers(1, &surface.glRenderbuffer);
  surface.glRenderbuffer = 0;
  mDirty |= kTarget;
}

// Uploads only the locked rectangle. The row length is the texture width, so GL steps over whole
// shadow rows: a rect at (5,2) on a 64-wide texture starts at byte (2*64+5)*4 = 532. The row
// length is reset afterwards, and the lower levels are rebuilt from the whole top level.
void GlDevice::OnUpload(Texture& texture, const Rect& r) {
  MakeCurrent();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.glTexture);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.width());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const uint8_t* first = texture.shadow().data() + (static_cast<size_t>(r.top) * texture.width() + r.left) * 4;
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, first);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  UploadLowerLevels(texture, texture.shadow().data());
  mDirty |= kStages;
}

// Filters every level below the top from `top` and uploads it; the texture is
// bound to unit 0.
void GlDevice::UploadLowerLevels(Texture& texture, const uint8_t* top) {
  // A null top, as with render targets, or a single level uploads nothing. Each lower level is
  // made from the one above, and the last level is not halved again.
  if (texture.levels() < 2 || !top) return;
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  const GLenum format = InternalFormat(texture.format());
  MipLevel level = HalveLevel(top, texture.width(), texture.height());
  for (int i = 1; i < texture.levels(); ++i) {
    glTexImage2D(GL_TEXTURE_2D, i, format, level.width, level.height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 level.bgra.data());
    if (i + 1 < texture.levels()) level = HalveLevel(level.bgra.data(), level.width, level.height);
  }
}

// Reads the whole framebuffer as BGRA into a buffer filled with zeros first. For the window (name
// 0), rows are swapped in place: with height 5, rows 0 and 4 swap, rows 1 and 3 swap, and row 2
// stays.
Result GlDevice::ReadFramebuffer(uint32_t framebuffer, int width, int height, Pixels* out) {
  MakeCurrent();
  out->width = width;
  out->height = height;
  out->bgra.assign(static_cast<size_t>(width) * height * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out->bgra.data());
  // Row 0 of every FBO of ours is the top; the window's is the bottom.
  if (framebuffer == 0) {
    const size_t pitch = static_cast<size_t>(width) * 4;
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(out->bgra.begin() + top * pitch, out->bgra.begin() + (top + 1) * pitch,
                       out->bgra.begin() + bottom * pitch);
    }
  }
  mDirty |= kTarget;
  return result::Ok;
}

Result GlDevice::OnReadTarget(Texture& texture, Pixels* out) {
  return ReadFramebuffer(texture.glFramebuffer, texture.width(), texture.height(), out);
}

// The back buffer is wherever drawing goes: the window's framebuffer in direct mode, the FBO
// otherwise.
Result GlDevice::OnReadBackBuffer(Pixels* out) {
  return ReadFramebuffer(mDirect ? 0 : mBackFramebuffer, Params().bbWidth, Params().bbHeight, out);
}

// The hidden device window cannot present, so this returns InvalidCall. In direct mode it swaps,
// then waits up to kFrameWaitNs for the previous frame's fence; otherwise the FBO is blitted into
// the window at its placement.
Result GlDevice::OnPresent() {
  if (mOwnWindow) return result::InvalidCall;
  MakeCurrent();
  if (mDirect) {
    SDL_GL_SwapWindow(AsWindow(mWindow));
    // One frame may still be drawn while the next is made, not more: the
    // driver would queue frames ahead without end (memory and input lag).
    GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (mFrameFence) {
      glClientWaitSync(static_cast<GLsync>(mFrameFence), GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
      glDeleteSync(static_cast<GLsync>(mFrameFence));
    }
    mFrameFence = frame;
    // A window the window manager resized takes the FBO from the next frame.
    if (!WindowFramebufferFits(Params())) ChooseBackBuffer(Params());
    return result::Ok;
  }
  const int bw = Params().bbWidth, bh = Params().bbHeight;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(AsWindow(mWindow), &dw, &dh);
  if (dw <= 0 || dh <= 0) return result::Ok;  // minimised: nothing to show
  // The rectangle the window maps mouse positions through.
  const os::IntRect place = os::PresentRect(dw, dh, bw, bh);
  const int rw = place.Width(), rh = place.Height();
  // For example, a 600-high drawable whose placement ends at bottom 550 starts at GL row 600 - 550
  // = 50.
  const int x0 = place.left, y0 = dh - place.bottom;  // GL rows count from the bottom
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  // The bars outside the placement are cleared black only when the picture does not fill the whole
  // drawable.
  if (rw != dw || rh != dh) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // At exactly 1:1 scale, nearest filtering copies pixels unchanged; any scaling is filtered
  // linearly.
  const bool oneToOne = rw == bw && rh == bh;
  // Row 0 of the back buffer is the top; the window's row 0 is its bottom.
  glBlitFramebuffer(0, 0, bw, bh, x0, y0 + rh, x0 + rw, y0, GL_COLOR_BUFFER_BIT,
                    oneToOne ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(AsWindow(mWindow));
  mDirty |= kTarget;
  // Once the window matches the back buffer again, later frames draw into it directly.
  if (WindowFramebufferFits(Params())) ChooseBackBuffer(Params());
  return result::Ok;
}

}  // namespace port::gfx
