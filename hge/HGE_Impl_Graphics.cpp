// Graphics device: creation with its three present-parameter sets, the
// full-screen mode search, device resources, loss and restoration, and
// screenshots. Drawing is in HGE_Impl_GraphicsDraw.cpp, textures and render
// targets in HGE_Impl_GraphicsTextures.cpp.
#include <cstdio>
#include <string>

#include "hge/HGE_Impl.h"
#include "hge/HGE_Impl_GraphicsState.h"
#include "platform/GameLog.h"
#include "port/gfx/Image.h"
#include "port/os/DisplayInfo.h"
#include "port/os/Paths.h"
#include "port/os/Window.h"

namespace gfx = port::gfx;
using Gfx = HGE_Impl::GraphicsState;

// Ranks formats by preference, 5 being the best; any format not listed gets 0, the same rank as
// Unknown. FormatName uses the rank as an index into its table, so the ranks must stay 0 to 5 in
// the table's order.
int Gfx::FormatRank(int32_t format) {
  switch (format) {
    case gfx::fmt::A8R8G8B8: return 5;
    case gfx::fmt::X8R8G8B8: return 4;
    case gfx::fmt::A1R5G5B5: return 3;
    case gfx::fmt::X1R5G5B5: return 2;
    case gfx::fmt::R5G6B5: return 1;
    default: return 0;
  }
}

namespace {

const char* FormatName(int32_t format) {
  static const char* const kNames[] = {"UNKNOWN",  "R5G6B5",   "X1R5G5B5",
                                       "A1R5G5B5", "X8R8G8B8", "A8R8G8B8"};
  // Any format outside the ranked five is printed as "UNKNOWN".
  return kNames[Gfx::FormatRank(format)];
}

}  // namespace

// --- creation and release ---

bool HGE_Impl::GfxInit() {
  // The state object is created once and reused if GfxInit runs again; only GfxDone deletes it.
  if (!mGfx) mGfx = new GraphicsState();
  Gfx& g = *mGfx;

  g.graphics = port::Services().graphics;
  gfx::AdapterInfo adapter;
  // If there is no graphics service or the adapter query fails, graphics is cleared so that
  // GfxHasObject reports false.
  if (!g.graphics || g.graphics->GetAdapterInfo(&adapter) != gfx::result::Ok) {
    g.graphics = nullptr;
    PostError("Can't create D3D interface");
    return false;
  }
  WriteLogLine("D3D Driver: %s", adapter.driver.c_str());
  WriteLogLine("Description: %s", adapter.description.c_str());
  WriteLogLine("Version: %d.%d.%d.%d", adapter.version[0], adapter.version[1],
               adapter.version[2], adapter.version[3]);
  WriteLogLine("MaxSimultaneousTextures: %d", adapter.maxSimultaneousTextures);
  // Two stages are required because stage 1 carries the second (mask) texture that DrawQuad maps.
  if (adapter.maxSimultaneousTextures < 2) {
    PostError("Single pass multitexturing not supported");
    return false;
  }

  int32_t desktopFormat = gfx::fmt::Unknown;
  if (auto* display = port::Services().display) desktopFormat = display->DesktopMode().format;
  // An unknown desktop format is fatal only in windowed mode. Otherwise start-up goes on, and the
  // windowed set keeps format Unknown; GfxReportRefusedSwitch reads an invalid windowed set as
  // exactly this case.
  if (desktopFormat == gfx::fmt::Unknown) {
    PostError("Can't determine desktop video mode");
    if (mWindowed) return false;
  }

  gfx::PresentParams& windowed = g.sets[Gfx::kWindowedSet];
  windowed = gfx::PresentParams{};
  windowed.bbWidth = mScreenWidth;
  windowed.bbHeight = mScreenHeight;
  windowed.bbFormat = desktopFormat;
  windowed.windowed = true;
  // Vsync is on only for a frame rate of -1, the same rule GfxApplyFrameRate applies later.
  windowed.vsync = mFrameRate == -1;
  windowed.autoDepth16 = mDepthBuffer;

  // Failing to find a full-screen mode blocks start-up only when not windowed. The scaled search
  // below never fails start-up; its result only decides whether GfxCanSwitchScaled allows the
  // switch.
  if (!GfxFindFullScreenSet(Gfx::kFullScreenSet, mScreenWidth, mScreenHeight) && !mWindowed) {
    return false;
  }
  GfxFindFullScreenSet(Gfx::kScaledSet, mDeviceWidth, mDeviceHeight);

  // This must precede CreateDevice, which takes CurrentSet(). It also updates mScreenBpp from the
  // chosen set's format.
  GfxSelectModeSet();

  auto* window = port::Services().window;
  g.device.reset();
  // A failed result and a success that leaves no device are both treated as failure.
  if (g.graphics->CreateDevice(window ? window->Native() : nullptr, g.CurrentSet(), &g.device) !=
          gfx::result::Ok ||
      !g.device) {
    g.device.reset();
    PostError("Can't create D3D device");
    return false;
  }

  PlaceWindow();
  WriteLogLine("Mode: %d x %d x %s\n", g.CurrentSet().bbWidth, g.CurrentSet().bbHeight,
               FormatName(g.CurrentSet().bbFormat));

  g.textures.clear();
  g.view = gfx::Matrix::Identity();
  // This builds the buffers, the render-target textures and the states. The clear that follows
  // leaves the new back buffer blank.
  if (!GfxCreateResources()) return false;
  ClearScreen(0);
  return true;
}

// Outside windowed mode a failed search fails; in windowed mode the set is
// still filled, with format 0 (invalid: switching to it is refused).
bool HGE_Impl::GfxFindFullScreenSet(int set, int width, int height) {
  // best stays Unknown (rank 0) until a mode of exactly this size is found; among the matches the
  // highest rank wins. For example, if 800 x 600 is offered in R5G6B5 and X8R8G8B8, X8R8G8B8 (rank
  // 4) is picked, unless mScreenBpp is 16, which skips ranks 4 and 5 and picks R5G6B5.
  int32_t best = gfx::fmt::Unknown;
  if (auto* display = port::Services().display) {
    for (const auto& mode : display->Modes()) {
      if (mode.width != width || mode.height != height) continue;
      const int rank = Gfx::FormatRank(mode.format);
      if (mScreenBpp == 16 && rank > 3) continue;
      if (rank > Gfx::FormatRank(best)) best = mode.format;
    }
  }
  // The set is overwritten even when the search fails, so a failed set always holds format
  // Unknown.
  gfx::PresentParams& p = mGfx->sets[set];
  p = gfx::PresentParams{};
  p.bbWidth = width;
  p.bbHeight = height;
  p.bbFormat = best;
  p.windowed = false;
  p.vsync = mFrameRate == -1;
  p.autoDepth16 = mDepthBuffer;
  if (best != gfx::fmt::Unknown) return true;
  PostError("Can't find appropriate full screen video mode");
  return false;
}

void HGE_Impl::GfxDone() {
  if (!mGfx) return;
  Gfx& g = *mGfx;
  // Textures are released only while a device exists. Resources go first, because they also
  // release the render-target textures recorded in the same table.
  if (g.device) {
    GfxReleaseResources();
    for (auto& entry : g.textures) {
      if (entry.second.texture) g.device->ReleaseTexture(entry.second.texture);
    }
  }
  g.textures.clear();
  g.targets.clear();
  g.device.reset();
  delete mGfx;
  mGfx = nullptr;
}

// Device resources: everything a reset takes away.
bool HGE_Impl::GfxCreateResources() {
  Gfx& g = *mGfx;
  gfx::IDevice& d = *g.device;

  g.screenSurface = nullptr;
  g.screenDepth = nullptr;
  // The back buffer and depth surface are fetched again on every rebuild, because a reset drops
  // the earlier ones. A missing depth-stencil leaves screenDepth null.
  d.GetBackBuffer(&g.screenSurface);
  if (d.GetDepthStencil(&g.screenDepth) != gfx::result::Ok) g.screenDepth = nullptr;

  // Each render target gets a fresh texture in the default pool, in the current back-buffer
  // format, written into its existing texture record so that its handle stays the same. A target
  // whose texture record is gone is skipped.
  for (auto& entry : g.targets) {
    Gfx::TargetRecord& target = entry.second;
    Gfx::TextureRecord* record = g.FindTexture(target.texture);
    if (!record) continue;
    if (d.CreateTexture(target.width, target.height, 1, gfx::usage::RenderTarget,
                        g.CurrentSet().bbFormat, gfx::pool::Default,
                        &record->texture) != gfx::result::Ok) {
      record->texture = nullptr;
      PostError("Can't create render target texture");
      return false;
    }
    // A depth surface is created only for targets that asked for one.
    if (target.depth &&
        d.CreateDepthSurface16(target.width, target.height, &target.depthSurface) !=
            gfx::result::Ok) {
      target.depthSurface = nullptr;
      PostError("Can't create render target depth buffer");
      return false;
    }
  }

  // One vertex buffer of kVertexCount vertices is shared by lines, triangles and quads.
  if (d.CreateVertexBuffer(Gfx::kVertexCount * sizeof(QuadVertex), gfx::kQuadVertexFvf,
                           &g.vertexBuffer) != gfx::result::Ok) {
    g.vertexBuffer = nullptr;
    PostError("Can't create D3D vertex buffer");
    return false;
  }
  d.SetVertexShader(gfx::kQuadVertexFvf);
  d.SetStreamSource(g.vertexBuffer, sizeof(QuadVertex));

  // Six 16-bit indices per quad. They are filled once here, since the pattern never changes.
  if (d.CreateIndexBuffer(Gfx::kQuadCount * 6 * sizeof(uint16_t), gfx::fmt::Index16,
                          &g.indexBuffer) != gfx::result::Ok) {
    g.indexBuffer = nullptr;
    PostError("Can't create D3D index buffer");
    return false;
  }
  void* data = nullptr;
  if (d.LockBuffer(g.indexBuffer, 0, 0, &data) != gfx::result::Ok || !data) {
    PostError("Can't lock D3D index buffer");
    return false;
  }
  auto* index = static_cast<uint16_t*>(data);
  // Quad q uses vertices 4q to 4q+3 as the triangles (n, n+1, n+2) and (n+2, n+3, n). For example,
  // quad 1 gives 4,5,6,6,7,4. Because the indices are 16-bit, 4 * kQuadCount - 1 must stay below
  // 65536.
  for (int quad = 0; quad < Gfx::kQuadCount; ++quad) {
    const auto n = static_cast<uint16_t>(quad * 4);
    *index++ = n;
    *index++ = static_cast<uint16_t>(n + 1);
    *index++ = static_cast<uint16_t>(n + 2);
    *index++ = static_cast<uint16_t>(n + 2);
    *index++ = static_cast<uint16_t>(n + 3);
    *index++ = n;
  }
  d.UnlockBuffer(g.indexBuffer);
  d.SetIndices(g.indexBuffer, 0);

  // Resets render states and the batch bookkeeping. The cached blend goes back to -1, so the first
  // primitive applies its blend in full.
  GfxInitStates();

  // A reset puts the screen back as the target, so its projection goes with it.
  g.currentTarget = 0;
  GfxSetScreenProjection(false);
  d.SetTransform(gfx::ts::View, g.view);
  d.SetTransform(gfx::ts::Projection, g.projection);

  if (auto* window = port::Services().window) {
    // The window is told the back-buffer size before it is placed.
    window->SetBackBufferSize(g.CurrentSet().bbWidth, g.CurrentSet().bbHeight);
  }
  PlaceWindow();
  return true;
}

void HGE_Impl::GfxReleaseResources() {
  Gfx& g = *mGfx;
  gfx::IDevice& d = *g.device;
  // An open scene's buffer is unlocked and the pending primitives are dropped without being drawn.
  if (g.vertices) {
    d.UnlockBuffer(g.vertexBuffer);
    g.vertices = nullptr;
  }
  g.primitives = 0;
  g.screenSurface = nullptr;
  g.screenDepth = nullptr;
  // Target textures are released, but their records stay, with a null texture, so that
  // GfxCreateResources can rebuild them under the same handles.
  for (auto& entry : g.targets) {
    Gfx::TargetRecord& target = entry.second;
    if (Gfx::TextureRecord* record = g.FindTexture(target.texture)) {
      if (record->texture) d.ReleaseTexture(record->texture);
      record->texture = nullptr;
    }
    if (target.depthSurface) d.ReleaseSurface(target.depthSurface);
    target.depthSurface = nullptr;
  }
  if (g.indexBuffer) d.ReleaseBuffer(g.indexBuffer);
  if (g.vertexBuffer) d.ReleaseBuffer(g.vertexBuffer);
  g.indexBuffer = nullptr;
  g.vertexBuffer = nullptr;
}

// --- loss and restoration ---

bool HGE_Impl::IsDeviceLost() {
  // Returns true while the device cannot draw. On DeviceNotReset it resets with the current set
  // and rebuilds; it returns false once that succeeds. With no device at all it returns false.
  if (!mGfx || !mGfx->device) return false;
  Gfx& g = *mGfx;
  switch (g.device->TestCooperativeLevel()) {
    case gfx::result::DeviceLost:
      return true;
    case gfx::result::DeviceNotReset:
      GfxReleaseResources();
      GfxSelectModeSet();
      // A failed reset counts as still lost, and the next call tries again.
      if (g.device->Reset(g.CurrentSet()) != gfx::result::Ok) return true;
      return !GfxCreateResources();
    default:
      return false;
  }
}

bool HGE_Impl::GfxDeviceUsable() const {
  return mGfx && mGfx->device && mGfx->device->TestCooperativeLevel() == gfx::result::Ok;
}

// After a mode change, a frame-rate change or a resize. Render-target
// contents are lost; textures survive.
bool HGE_Impl::GfxRestore() {
  if (!mGfx || !mGfx->device) return false;
  Gfx& g = *mGfx;
  GfxReleaseResources();
  // The reset's result is not checked; success is judged by whether the resources can be rebuilt.
  // The user's restore callback, if set, then decides the result.
  g.device->Reset(g.CurrentSet());
  if (!GfxCreateResources()) return false;
  return mGfxRestoreFunc ? mGfxRestoreFunc() : true;
}

bool HGE_Impl::GfxHasObject() const { return mGfx && mGfx->graphics; }
bool HGE_Impl::GfxHasDevice() const { return mGfx && mGfx->device; }
bool HGE_Impl::GfxInScene() const { return mGfx && mGfx->vertices; }

bool HGE_Impl::GfxCanSwitchWindowed() const {
  if (!mGfx) return false;
  // All three sets must be valid, since switching windowed goes through every one of them.
  for (const auto& set : mGfx->sets) {
    if (!Gfx::Valid(set)) return false;
  }
  return true;
}

bool HGE_Impl::GfxCanSwitchScaled() const {
  return mGfx && Gfx::Valid(mGfx->sets[Gfx::kFullScreenSet]) &&
         Gfx::Valid(mGfx->sets[Gfx::kScaledSet]);
}

// why holds only the first reason found: the windowed set (only when withWindow is true), then the
// full-screen set, then the scaled set. For example, a missing 1024 x 768 mode gives "Switch to X
// refused: the display offers no 1024 x 768 mode."
void HGE_Impl::GfxReportRefusedSwitch(const char* target, bool withWindow) {
  if (!mGfx) return;
  std::string why;
  if (withWindow && !Gfx::Valid(mGfx->sets[Gfx::kWindowedSet])) why = "the desktop's pixel format is not known";
  for (int set : {Gfx::kFullScreenSet, Gfx::kScaledSet}) {
    const gfx::PresentParams& p = mGfx->sets[set];
    if (why.empty() && !Gfx::Valid(p)) {
      why = "the display offers no " + std::to_string(p.bbWidth) + " x " + std::to_string(p.bbHeight) + " mode";
    }
  }
  const std::string text = std::string("Switch to ") + target + " refused: " + why + ".";
  LogWarning("%s", text.c_str());
  GameLog::Instance().Warning(text);
}

void HGE_Impl::GfxSelectModeSet() {
  if (!mGfx) return;
  mGfx->current = mWindowed ? Gfx::kWindowedSet
                            : (mScaledFullScreen ? Gfx::kScaledSet : Gfx::kFullScreenSet);
  mScreenBpp = Gfx::BitsPerPixel(mGfx->CurrentSet().bbFormat);
}

// -1 waits for the vertical retrace; every other value presents at once.
void HGE_Impl::GfxApplyFrameRate(int frameRate) {
  if (!mGfx) return;
  // Every set is changed, the current one included. The new value takes effect at the next reset.
  for (auto& set : mGfx->sets) set.vsync = frameRate == -1;
}

void HGE_Impl::GfxResize(int clientWidth, int clientHeight) {
  if (!mGfx) return;
  // Only the windowed set follows the client size. The restore resets the device with it and
  // rebuilds the screen projection from the new mScreenWidth and mScreenHeight.
  gfx::PresentParams& windowed = mGfx->sets[Gfx::kWindowedSet];
  windowed.bbWidth = clientWidth;
  windowed.bbHeight = clientHeight;
  mScreenWidth = clientWidth;
  mScreenHeight = clientHeight;
  GfxRestore();
}

// --- screenshots ---

// Without a name: "shot%03d.bmp" in the application folder, numbered from the
// count of such files, and never over an existing one.
void HGE_Impl::SaveScreenshot(const char* fileName) {
  if (!mGfx || !mGfx->device) return;
  std::string path;
  if (fileName) {
    path = fileName;
  } else {
    const std::string pattern = MakeAppPath("shot???.bmp");
    // The count of existing shot files is only the starting number; the loop moves past any name
    // that is taken. For example, with shot000 and shot002 present the count is 2, shot002 exists,
    // so shot003.bmp is written.
    int number = static_cast<int>(port::os::paths::ListFolder(pattern, port::os::paths::kFiles).size());
    for (;; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "shot%03d.bmp", number);
      path = MakeAppPath(name);
      if (!port::os::paths::Exists(path)) break;
    }
  }
  gfx::Pixels pixels;
  // A failed read-back returns silently. The BMP is written with 24 bits per pixel from BGRA rows
  // of width * 4 bytes, and only a failed write is logged.
  if (mGfx->device->ReadBackBuffer(&pixels) != gfx::result::Ok) return;
  if (!gfx::WriteBmp(port::os::paths::NativePath(path), pixels.bgra.data(), pixels.width,
                     pixels.height, pixels.width * 4, 24)) {
    LogWarning("SaveScreenshot: can't write %s", path.c_str());
  }
}
