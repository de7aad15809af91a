#include "port/gfx/GlGraphics.h"
#include "port/services.h"

namespace port {

void FillRealGraphics(ServiceSet& set) {
  static gfx::GlGraphics graphics;
  set.graphics = &graphics;
}

}  // namespace port
