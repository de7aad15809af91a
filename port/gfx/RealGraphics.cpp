/*
 * A single process-wide GlGraphics, created on first use, serves as the graphics service and can
 * release its loaded OpenGL library.
 */
#include "port/gfx/GlGraphics.h"
#include "port/services.h"

namespace port {

namespace {

gfx::GlGraphics& RealGraphics() {
  static gfx::GlGraphics graphics;
  return graphics;
}

}  // namespace

void FillRealGraphics(ServiceSet& set) { set.graphics = &RealGraphics(); }

void ReleaseRealGraphics() { RealGraphics().ReleaseLibrary(); }

}  // namespace port
