// Ogg files played by the movie entity, which reads and decodes them itself:
// the headers, then frame after frame into its texture (with the chroma key
// and soft edges on), through the end and a repeat. Runs on a kernel of
// fakes; the movie has no sound file, so its own clock drives it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Kestrum/Video/CMovieEntity.h"
#include "hge/HGE.h"
#include "port/gfx/fake/RecordingGraphics.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/services.h"
#include "port/testing/Headless.h"

namespace {

// One kernel for the whole run, on fakes only.
HGE* Kernel() {
  static HGE* kernel = [] {
    static port::os::fake::ManualClock clock;
    static port::os::fake::RecordingWindow window;
    static port::os::fake::EventQueue events;
    static port::os::fake::FakeDisplayInfo display;
    static port::os::fake::FixedSystemInfo system;
    static port::gfx::fake::RecordingGraphics graphics;
    auto& services = port::Services();
    services.clock = &clock;
    services.window = &window;
    services.events = &events;
    services.display = &display;
    services.system = &system;
    services.graphics = &graphics;
    HGE* hge = CreateEngine(ENGINE_VERSION);
    hge->SetBoolState(UseSound, false);
    hge->SetBoolState(Windowed, true);
    hge->SetIntState(ScreenWidth, 64);
    hge->SetIntState(ScreenHeight, 48);
    if (!hge->System_Initiate()) std::abort();
    return hge;
  }();
  return kernel;
}

const std::string& Path() {
  static const std::string path = port::testing::MakeTempFolder("fuzz_movie") + "movie.ogv";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Kernel();
  FILE* file = std::fopen(Path().c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  ZOLTFramework::CMovieEntity movie;
  movie.SetDestroyOnEnd(false);
  movie.SetRepeat(true);
  movie.SetAlpha(true, 1);
  movie.SetSoftEdges(true);
  if (movie.PlayMovie(Path(), "") != 1) return 0;
  // Past the end once, so that the repeat starts the movie again.
  for (int frame = 0; frame < 60 && movie.IsPlaying(); ++frame) {
    movie.Update(0.25f);
    movie.Render();
  }
  movie.StopMovie();
  return 0;
}
