#pragma once
// The game the script API fuzzer plays: the game application on the real
// kernel over fake platform services (a manual clock, recording window,
// graphics, audio, shell and desktop, queued input), started from the
// fuzzer's data folder with its level loaded, and ended the way the program
// ends it. Each input gets a game of its own and a fresh save folder, so that
// one input never depends on another.
#include <memory>
#include <string>

struct lua_State;

namespace script_fuzz {

// One frame's input: a mouse move to (x, y), a press or release of a mouse
// button, or a key going down or up.
struct FrameInput {
  enum Kind { None, Move, Press, Release, KeyDown, KeyUp, Wheel };
  Kind kind = None;
  int x = 0, y = 0;
  int button = 1;  // 1 left, 2 right
  int key = 0;
  float seconds = 0.016f;  // the frame's time
};

class ScriptFuzzGame {
 public:
  // The data folder is written on the first game of the process.
  ScriptFuzzGame();
  ~ScriptFuzzGame();

  // Constructs and starts the game and loads the level; false when the start
  // failed, which is a fault of the fuzzer's set-up.
  bool Start();
  // One frame with its input: events, update and render.
  void Frame(const FrameInput& input);
  // Destroys the application, the game manager, the cached resources and the
  // script host, in the order the program's exit does.
  void Stop();

  lua_State* State() const;
  // A file the scripts may write and read back, in this game's folder.
  std::string ScratchFile() const;

  ScriptFuzzGame(const ScriptFuzzGame&) = delete;
  ScriptFuzzGame& operator=(const ScriptFuzzGame&) = delete;

 private:
  struct Fakes;
  class App;
  std::unique_ptr<Fakes> mFakes;
  std::unique_ptr<App> mApp;
};

}  // namespace script_fuzz
