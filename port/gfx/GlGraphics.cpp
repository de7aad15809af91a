#include "port/gfx/GlGraphics.h"

#include <memory>
#include <string>

#include "port/gfx/GlApi.h"
#include "port/gfx/GlDevice.h"
#include "port/os/SdlSubsystem.h"
#include "port/services.h"

namespace port::gfx {

namespace {

std::string GlString(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

GlGraphics::GlGraphics() = default;

GlGraphics::~GlGraphics() { ReleaseLibrary(); }

void GlGraphics::ReleaseLibrary() {
  if (!mLibraryVideo) return;
  SDL_GL_UnloadLibrary();
  mLibraryVideo.reset();
}

Result GlGraphics::GetAdapterInfo(AdapterInfo* out) {
  if (!out) return result::InvalidCall;
  if (mKnown) {
    *out = mInfo;
    return result::Ok;
  }
  // The adapter is asked before the game's window exists: a hidden 1x1 window
  // with a context of its own answers, and the caller's context is put back.
  os::SdlSubsystem video(os::SdlSubsystem::Video);
  if (!video.Ok()) return result::NotAvailable;
  // The game's window comes next: if the library were closed with the probe
  // window, the driver would be loaded and started all over again for it.
  if (!mLibraryVideo && SDL_GL_LoadLibrary(nullptr) == 0) {
    mLibraryVideo = std::make_unique<os::SdlSubsystem>(os::SdlSubsystem::Video);
  }
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  Result r = result::NotAvailable;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (context) {
    SDL_GL_MakeCurrent(window, context);
    mInfo.driver = GlString(GL_RENDERER);
    mInfo.description = GlString(GL_VENDOR);
    mInfo.versionText = GlString(GL_VERSION);
    ParseDriverVersion(mInfo.versionText, mInfo.version);
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    mInfo.maxSimultaneousTextures = units;
    mKnown = true;
    r = result::Ok;
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
  } else {
    port::Log(LogLevel::Error, std::string("gfx: no OpenGL context: ") + SDL_GetError());
  }
  if (window) SDL_DestroyWindow(window);
  if (previousContext) SDL_GL_MakeCurrent(previousWindow, previousContext);
  if (r == result::Ok) *out = mInfo;
  return r;
}

Result GlGraphics::CreateDevice(os::NativeWindow* window, const PresentParams& params,
                                std::unique_ptr<IDevice>* out) {
  const Result r = GlDevice::Create(window, params, out);
  ReleaseLibrary();  // the device's window holds it now
  return r;
}

}  // namespace port::gfx
