// Graphics device, drawing, textures and render targets.
//
// Placeholder until the graphics device lands: GfxInit makes an empty
// graphics state, so that the window opens, is placed, switches modes and
// runs its loop; every drawing and texture operation posts "not available"
// (once per operation) and returns its failure result.
#include <mutex>
#include <set>
#include <string>

#include "hge/HGE_Impl.h"

struct HGE_Impl::GraphicsState {};

namespace {
void NotAvailable(HGE_Impl& kernel, const char* operation) {
  static std::mutex mutex;
  static std::set<std::string> posted;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!posted.insert(operation).second) return;
  }
  kernel.PostError("%s: not available", operation);
}
}  // namespace

// --- internal hooks used by the window and state code ---

bool HGE_Impl::GfxInit() {
  if (!mGfx) mGfx = new GraphicsState();
  PlaceWindow();
  return true;
}

void HGE_Impl::GfxDone() {
  delete mGfx;
  mGfx = nullptr;
}

bool HGE_Impl::GfxRestore() {
  if (!mGfx) return false;
  PlaceWindow();
  return mGfxRestoreFunc ? mGfxRestoreFunc() : true;
}

bool HGE_Impl::GfxHasObject() const { return mGfx != nullptr; }
bool HGE_Impl::GfxHasDevice() const { return mGfx != nullptr; }
bool HGE_Impl::GfxInScene() const { return false; }
bool HGE_Impl::GfxCanSwitchWindowed() const { return true; }
bool HGE_Impl::GfxCanSwitchScaled() const { return true; }
void HGE_Impl::GfxSelectModeSet() {}
void HGE_Impl::GfxApplyFrameRate(int) {}
void HGE_Impl::GfxApplyTextureFilter() {}
void HGE_Impl::GfxApplyTextureClamp() {}

void HGE_Impl::GfxResize(int clientWidth, int clientHeight) {
  mScreenWidth = clientWidth;
  mScreenHeight = clientHeight;
  GfxRestore();
}

// --- slots ---

void HGE_Impl::SaveScreenshot(const char*) { NotAvailable(*this, "SaveScreenshot"); }

bool HGE_Impl::IsDeviceLost() { return false; }

bool HGE_Impl::Gfx_BeginScene(RenderTargetHandle) {
  NotAvailable(*this, "Gfx_BeginScene");
  return false;
}

void HGE_Impl::EndScene() {}
void HGE_Impl::ClearScreen(uint32_t) {}
void HGE_Impl::DrawLine(float, float, float, float, uint32_t, float) {}
void HGE_Impl::DrawTriangle(const TexturedTriangle*) {}
void HGE_Impl::DrawQuad(const TexturedQuad*) {}

QuadVertex* HGE_Impl::BeginBatch(int, TextureHandle, TextureHandle, int, int* maxPrimitives) {
  if (maxPrimitives) *maxPrimitives = 0;
  NotAvailable(*this, "BeginBatch");
  return nullptr;
}

void HGE_Impl::EndBatch(int) {}
void HGE_Impl::SetClipRect(int, int, int, int) {}
void HGE_Impl::SetGlobalTransform(float, float, float, float, float, float, float) {}

RenderTargetHandle HGE_Impl::CreateRenderTarget(int, int, bool) {
  NotAvailable(*this, "CreateRenderTarget");
  return 0;
}

void HGE_Impl::FreeRenderTarget(RenderTargetHandle) {}

TextureHandle HGE_Impl::GetRenderTargetTexture(RenderTargetHandle) { return 0; }

TextureHandle HGE_Impl::CreateTexture(int, int) {
  NotAvailable(*this, "CreateTexture");
  return 0;
}

TextureHandle HGE_Impl::LoadTexture(const char*, uint32_t, bool) {
  NotAvailable(*this, "LoadTexture");
  return 0;
}

void HGE_Impl::FreeTexture(TextureHandle) {}
int HGE_Impl::GetTextureWidth(TextureHandle, bool) { return 0; }
int HGE_Impl::GetTextureHeight(TextureHandle, bool) { return 0; }
int HGE_Impl::GetTextureSize(TextureHandle, bool) { return 0; }

uint32_t* HGE_Impl::LockTexture(TextureHandle, bool, int, int, int, int) {
  NotAvailable(*this, "LockTexture");
  return nullptr;
}

void HGE_Impl::UnlockTexture(TextureHandle) {}
