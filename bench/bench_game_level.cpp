// The frame time of a level scene of the game of the data folder, in a real
// window: the game starts as the program starts it, a player is made and the
// level is entered through the game's own path (Game.StartLevel, which loads
// it with load_level), and the mouse then sweeps over the scene every frame,
// so that the play field looks for the object under it each frame. After a
// warm-up, each frame's update (the frame callback), render (the render
// callback, presenting included) and their sum are timed; the medians are
// printed. One run per process; tools/bench-level.sh runs several and takes
// the medians of the medians.
//
// Settings (environment): LEVEL (index in the game's list, default 1),
// WARMUP (frames, default 120), FRAMES (timed frames, default 400),
// GAME_FOLDER (the application folder, default the source folder).
//
// Run (from the source folder):
//   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF -DENGINE_BENCH=ON && cmake --build build/release -j 3 --target bench_game_level && tools/bench-level.sh build/release/bench/bench_game_level
#include <lua.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "Kestrum/Core/ScriptManager.h"
#include "hge/HGE.h"
#include "port/os/Events.h"
#include "port/os/Paths.h"
#include "port/os/SdlSubsystem.h"
#include "port/services.h"
#include "port/testing/Headless.h"
#include "src/Base/GameApp.h"
#include "src/Base/StartupBindings.h"

namespace {

using Clock = std::chrono::steady_clock;

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The window's own messages first, then the mouse moves the benchmark adds.
class MouseOverScene : public port::os::IEventSource {
 public:
  explicit MouseOverScene(port::os::IEventSource* window) : mWindow(window) {}
  bool Poll(port::os::PlatformMsg& out) override {
    if (mWindow && mWindow->Poll(out)) return true;
    if (mMoves.empty()) return false;
    out = mMoves.front();
    mMoves.pop_front();
    return true;
  }
  bool SendKeys(const int* vks, int count) override { return mWindow && mWindow->SendKeys(vks, count); }

  void MoveTo(int x, int y) {
    port::os::PlatformMsg move;
    move.type = port::os::PlatformMsg::MouseMove;
    move.x = x;
    move.y = y;
    mMoves.push_back(move);
  }

 private:
  port::os::IEventSource* mWindow;
  std::deque<port::os::PlatformMsg> mMoves;
};

struct FrameTimes {
  std::vector<double> update, render, total;
};

// The game whose kernel callbacks are timed once the level has warmed up.
class TimedLevel : public GameApp {
 public:
  static TimedLevel* running;
  MouseOverScene* mouse = nullptr;
  int frames = 0;
  int warmUp = 120;
  int timed = 400;
  FrameTimes times;
  float lastMouseX = 0, lastMouseY = 0;  // where the game saw the mouse last

  // Replaces the engine's kernel callbacks with timed calls of them.
  void TimeCallbacks() {
    running = this;
    mHGE->SetCallbackState(FrameCallback, &TimedFrame);
    mHGE->SetCallbackState(RenderCallback, &TimedRender);
  }

 private:
  static bool TimedFrame() {
    TimedLevel& game = *running;
    const Clock::time_point start = Clock::now();
    const bool quit = FrameFunc();
    game.mUpdateMs = Ms(Clock::now() - start);
    return quit;
  }

  static bool TimedRender() {
    TimedLevel& game = *running;
    const Clock::time_point start = Clock::now();
    RenderFunc();
    const double renderMs = Ms(Clock::now() - start);
    game.EndFrame(renderMs);
    return false;
  }

  void EndFrame(double renderMs) {
    ++frames;
    if (frames > warmUp) {
      times.update.push_back(mUpdateMs);
      times.render.push_back(renderMs);
      times.total.push_back(mUpdateMs + renderMs);
    }
    if (frames >= warmUp + timed) {
      mQuit = true;
      mHGE->GetMousePos(&lastMouseX, &lastMouseY);
    }
    // A slow sweep of the scene above the panel, crossing its objects.
    const double t = frames * 0.02;
    mouse->MoveTo(static_cast<int>(512 + 480 * std::sin(t)), static_cast<int>(320 + 300 * std::sin(t * 1.7 + 0.5)));
  }

  double mUpdateMs = 0;
};
TimedLevel* TimedLevel::running = nullptr;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Enters the level the way the game does once a player has chosen to play.
bool EnterLevel(int level) {
  const std::string code =
      "GM:AddPlayer('Bench') GM:SetCurrPlayer('Bench') GM:SetFullScreen(false) "
      "Game.AddValue('Seen', 'Intro', 'Progress') Game.StartLevel(" + std::to_string(level) + ") "
      "BENCH_LEVEL_OK = Game.levelScreen ~= nil";
  Kestrum::CScriptManager& scripts = Kestrum::CScriptManager::Instance();
  scripts.DoString(code);
  lua_State* L = scripts.GetState();
  lua_getglobal(L, "BENCH_LEVEL_OK");
  const bool entered = lua_toboolean(L, -1);
  lua_pop(L, 1);
  return entered;
}

}  // namespace

int main() {
  port::testing::UseHeadlessDefaults();  // a throw-away home for the save folder
  const char* folder = std::getenv("GAME_FOLDER");
  const std::string game = folder && *folder ? folder : SOURCE_FOLDER;
  if (chdir(game.c_str()) != 0) {
    std::fprintf(stderr, "no game folder %s\n", game.c_str());
    return 1;
  }
  port::os::paths::SetApplicationFolder(game + "/");
  RegisterStartupBindings();

  bool ok = false;
  FrameTimes times;
  {
    port::os::SdlSubsystem video(port::os::SdlSubsystem::Video);
    if (!video.Ok()) return 1;
    port::os::IEventSource* window = port::Services().events;
    MouseOverScene mouse(window);
    port::Services().events = &mouse;
    TimedLevel app;
    app.mouse = &mouse;
    app.warmUp = FromEnvironment("WARMUP", app.warmUp);
    app.timed = FromEnvironment("FRAMES", app.timed);
    if (app.Init() && EnterLevel(FromEnvironment("LEVEL", 1))) {
      app.TimeCallbacks();
      app.Run();
      times = app.times;
      std::fprintf(stderr, "played %d frames of level %d; the mouse last at (%.0f, %.0f) in the game\n", app.frames,
                   FromEnvironment("LEVEL", 1), app.lastMouseX, app.lastMouseY);
      ok = static_cast<int>(times.total.size()) == app.timed;
    }
    port::Services().events = window;
  }
  port::ReleaseRealServices();
  if (!ok) {
    std::fprintf(stderr, "the level did not run (see the game's logs)\n");
    return 1;
  }
  std::printf("frame_ms %.3f update_ms %.3f render_ms %.3f frames %zu\n", Median(times.total), Median(times.update),
              Median(times.render), times.total.size());
  return 0;
}
