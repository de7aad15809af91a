// The game of the data folder started as the program starts it, in a real
// window: the time from the start of main to the first frame presented, and
// the peak resident memory after FRAMES frames more (default 300) with no
// input. One start per process; tools/bench-game.sh runs several and takes
// the medians. GAME_FOLDER is the application folder (default: the source
// folder, whose data/ holds the game).
//
// Run (from the source folder):
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON && cmake --build build/release -j 3 --target bench_game_startup bench_driver_floor && tools/bench-game.sh build/release/bench/bench_game_startup
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "port/os/Paths.h"
#include "port/os/SdlSubsystem.h"
#include "port/services.h"
#include "port/testing/Headless.h"
#include "src/Base/GameApp.h"
#include "src/Base/StartupBindings.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ends the loop after its frame limit; notes when the first frame has been
// presented (the second frame begins).
class TimedGame : public GameApp {
 public:
  bool Frame(float dt) override {
    if (++frames == 2) firstPresented = Clock::now();
    const bool result = GameApp::Frame(dt);
    if (frames > frameLimit) mQuit = true;
    return result;
  }
  int frames = 0;
  int frameLimit = 300;
  Clock::time_point firstPresented;
};

}  // namespace

int main() {
  const Clock::time_point start = Clock::now();
  port::testing::UseHeadlessDefaults();  // a throw-away home for the save folder
  const char* folder = std::getenv("GAME_FOLDER");
  const std::string game = folder && *folder ? folder : SOURCE_FOLDER;
  if (chdir(game.c_str()) != 0) {
    std::fprintf(stderr, "no game folder %s\n", game.c_str());
    return 1;
  }
  port::os::paths::SetApplicationFolder(game + "/");
  RegisterStartupBindings();

  int status = 0;
  double startupMs = 0;
  int frames = 0;
  {
    port::os::SdlSubsystem video(port::os::SdlSubsystem::Video);
    if (!video.Ok()) return 1;
    TimedGame app;
    const char* frameText = std::getenv("FRAMES");
    if (frameText && std::atoi(frameText) > 0) app.frameLimit = std::atoi(frameText);
    if (!app.Init()) {
      status = 1;
    } else {
      app.Run();
      frames = app.frames;
      startupMs = std::chrono::duration<double, std::milli>(app.firstPresented - start).count();
    }
  }
  port::ReleaseRealServices();
  if (status != 0 || frames < 2) {
    std::fprintf(stderr, "the game did not start (see its logs)\n");
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("startup_ms %.1f peak_rss_mib %.1f frames %d\n", startupMs, usage.ru_maxrss / 1024.0, frames);
  return 0;
}
