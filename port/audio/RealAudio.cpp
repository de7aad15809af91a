/*
 * Installs one mixing factory for the whole process, its devices played through SDL back ends.
 */
#include "port/audio/MixingFactory.h"
#include "port/audio/sdl/SdlBackend.h"
#include "port/services.h"

namespace port {

void FillRealAudio(ServiceSet& set) {
  static auto* factory = new audio::MixingFactory(audio::SdlBackend::Open);
  set.audio = factory;
}

}  // namespace port
