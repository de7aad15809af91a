/*
 * Runs one game per fuzz input on the real game application over fakes. A process-wide Folders
 * value writes the data folder once and makes it the application folder. Start empties the special
 * folders, installs a new set of fakes into port::Services while remembering the old set, resets
 * the script host and caches, initialises the App, loads the level and runs one frame. Frame turns
 * a FrameInput into queued events, advances the manual clock and runs the main loop for exactly
 * one frame. Stop undoes Start in a fixed order and is what the destructor calls.
 */
#include "tests/fuzz/script_api/ScriptFuzzGame.h"

#include <cstdlib>
#include <filesystem>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "Kestrum/Core/Singleton.h"
#include "hge/HGE_Impl.h"
#include "platform/GameLog.h"
#include "port/audio/fake/FakeFactory.h"
#include "port/gfx/fake/RecordingGraphics.h"
#include "port/os/Paths.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/KeyboardTable.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingDesktop.h"
#include "port/os/fake/RecordingMessageBox.h"
#include "port/os/fake/RecordingShell.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/os/fake/StringClipboard.h"
#include "port/os/fake/TempSpecialFolders.h"
#include "port/services.h"
#include "port/testing/Headless.h"
#include "resources/CResourceManager.h"
#include "resources/CStringTable.h"
#include "src/Base/GameApp.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/ScriptApi/GlobalScriptApi.h"
#include "src/Base/StartupBindings.h"
#include "tests/fuzz/script_api/ScriptFuzzData.h"

namespace script_fuzz {
namespace {

namespace fs = std::filesystem;

// The application folder, written once; the special folders, emptied before
// every game.
struct Folders {
  // Headless defaults come first. The data folder is written from FUZZ_SOURCE_DIR, a build-time
  // path to the source tree, before it becomes the application folder.
  Folders() {
    port::testing::UseHeadlessDefaults();
    app = port::testing::MakeTempFolder("fuzz-script-api");
    WriteDataFolder(app, FUZZ_SOURCE_DIR);
    port::os::paths::SetApplicationFolder(app);
  }
  // Removes and recreates each special folder, so saves and logs of one input never reach the
  // next.
  void EmptySpecialFolders() {
    for (const auto& [kind, folder] : special.folders) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
  }
  std::string app;
  port::os::fake::TempSpecialFolders special;
};

// A function-local static: the folder is written on the first call only, which the first
// ScriptFuzzGame constructor makes.
Folders& TheFolders() {
  static Folders folders;
  return folders;
}

// Destroys the script manager, then the binding registrars. Start does it before registering
// bindings again, and Stop after the application is gone.
void ResetScriptHost() {
  Kestrum::CScriptManager::DestroyInstance();
  ScriptRegistrars::DestroyInstance();
}

}  // namespace

// Every service the game reaches through port::Services, held in one heap object so their
// addresses stay fixed while installed. saved is copied when the object is made, before Start
// replaces any entry.
struct ScriptFuzzGame::Fakes {
  port::os::fake::ManualClock clock;
  port::os::fake::RecordingWindow window;
  port::os::fake::EventQueue events;
  port::os::fake::KeyboardTable keyboard;
  port::os::fake::FakeDisplayInfo display;
  port::os::fake::FixedSystemInfo system;
  port::os::fake::RecordingMessageBox boxes;
  port::os::fake::StringClipboard clipboard;
  port::os::fake::RecordingShell shell;
  port::os::fake::RecordingDesktop desktop;
  port::gfx::fake::RecordingGraphics graphics;
  port::audio::fake::Factory audio;
  // The services before this game's, put back when it ends.
  port::ServiceSet saved = port::Services();
};

// The game application, ending its main loop after a given frame.
class ScriptFuzzGame::App : public GameApp {
 public:
  // Runs the base frame, then asks the loop to quit once the frame count reaches quitAfter. With
  // frames 5 and quitAfter 6, frames becomes 6 after this frame and mQuit is set, so Run returns
  // after one frame.
  bool Frame(float dt) override {
    const bool result = GameApp::Frame(dt);
    if (++frames >= quitAfter) mQuit = true;
    return result;
  }
  int frames = 0;
  int quitAfter = 0;
};

ScriptFuzzGame::ScriptFuzzGame() { TheFolders(); }

ScriptFuzzGame::~ScriptFuzzGame() { Stop(); }

bool ScriptFuzzGame::Start() {
  Folders& folders = TheFolders();
  folders.EmptySpecialFolders();

  mFakes = std::make_unique<Fakes>();
  mFakes->clock.tick = 1000;
  mFakes->clock.autoAdvanceMs = 1;
  using port::os::fake::FakeDisplayInfo;
  // The desktop is 1920 by 1080 with a work area 40 pixels shorter, and the desktop mode is also
  // the largest of the three listed modes.
  mFakes->display.desktop = FakeDisplayInfo::Mode(1920, 1080);
  mFakes->display.workArea = port::os::IntRect{0, 0, 1920, 1040};
  mFakes->display.modes = {FakeDisplayInfo::Mode(800, 600), FakeDisplayInfo::Mode(1024, 768), mFakes->display.desktop};
  // Every entry is replaced before the application is constructed. The folders service is the
  // process-wide one, not a per-game fake.
  port::ServiceSet& services = port::Services();
  services.clock = &mFakes->clock;
  services.window = &mFakes->window;
  services.events = &mFakes->events;
  services.keyboard = &mFakes->keyboard;
  services.display = &mFakes->display;
  services.system = &mFakes->system;
  services.messageBox = &mFakes->boxes;
  services.clipboard = &mFakes->clipboard;
  services.folders = &folders.special;
  services.shell = &mFakes->shell;
  services.desktop = &mFakes->desktop;
  services.graphics = &mFakes->graphics;
  services.audio = &mFakes->audio;

  // The script host, bindings, resource cache and cards directory are reset in that order, with
  // the bindings registered after the reset, so nothing made by the previous game stays visible to
  // this one.
  ResetScriptHost();
  RegisterStartupBindings();
  Kestrum::CResourceManager::GetInstance().Clear();
  script_api::ForgetCardsDirectory();

  mApp = std::make_unique<App>();
  // The log starts afresh in this game's save folder.
  GameLog::Instance().SetFolder(mApp->mSaveFolder);
  GameLog::Instance().StartSession();
  // On failure the fakes stay installed; Stop, called directly or from the destructor, takes them
  // down.
  if (!mApp->Init()) return false;
  // Runs load_level('CFuzzLevel', 'data/Scripts/Levels/Fuzz.lua') as a script string; its result
  // is not checked.
  Kestrum::CScriptManager::Instance().DoString(std::string("load_level('") + kLevelClass + "', '" + kLevelFile +
                                               "')");
  // One frame with no input, so the level has run a frame before the first input's steps.
  Frame(FrameInput());
  return true;
}

void ScriptFuzzGame::Frame(const FrameInput& input) {
  // Does nothing before Start or after Stop.
  if (!mApp) return;
  using port::os::PlatformMsg;
  port::os::fake::EventQueue& events = mFakes->events;
  switch (input.kind) {
    case FrameInput::None:
      break;
    case FrameInput::Move:
      events.PushMouse(PlatformMsg::MouseMove, input.x, input.y);
      break;
    case FrameInput::Press:
      events.PushMouse(PlatformMsg::ButtonDown, input.x, input.y, input.button);
      break;
    case FrameInput::Release:
      events.PushMouse(PlatformMsg::ButtonUp, input.x, input.y, input.button);
      break;
    case FrameInput::KeyDown:
      // The key table changes before the event is queued, so a key-state query during this frame
      // agrees with the event. The character byte keeps only the key's low 8 bits.
      mFakes->keyboard.SetDown(input.key, true);
      events.PushKey(PlatformMsg::KeyDown, input.key, static_cast<uint8_t>(input.key));
      break;
    case FrameInput::KeyUp:
      mFakes->keyboard.SetDown(input.key, false);
      events.PushKey(PlatformMsg::KeyUp, input.key, static_cast<uint8_t>(input.key));
      break;
    case FrameInput::Wheel: {
      PlatformMsg wheel;
      wheel.type = PlatformMsg::Wheel;
      wheel.x = input.x;
      wheel.y = input.y;
      // The wheel's direction comes from x's parity: odd x scrolls +120, even x -120.
      wheel.wheel = input.x % 2 ? 120 : -120;
      events.Push(wheel);
      break;
    }
  }
  // Seconds become whole milliseconds, truncated: 0.016 gives 16 and 0.001 gives 1.
  mFakes->clock.Advance(static_cast<uint32_t>(input.seconds * 1000.0f));
  // The previous Run ended with mQuit set, so it is cleared and the limit is moved one frame past
  // the current count.
  mApp->quitAfter = mApp->frames + 1;
  mApp->mQuit = false;
  mApp->Run();
}

// Each part is skipped when already gone, so a second Stop does nothing.
void ScriptFuzzGame::Stop() {
  if (mApp) {
    // The window's close: the game saves and ends its loop, then goes.
    mApp->PerformExit();
    mApp.reset();
  }
  if (!mFakes) return;
  // As the program does: the scripts close right after the game, while the
  // game manager and the rest of the process-wide objects still live.
  ResetScriptHost();
  // The game's string table holds a kernel reference; the built-in texts do
  // not.
  CStringTable::GetInstance().Load("no-such-table.csv");
  // The game manager goes only after the scripts are closed.
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  Kestrum::CResourceManager::GetInstance().Clear();
  script_api::ForgetCardsDirectory();
  while (pHGE) pHGE->Release();
  // The services go back to the set saved at Start before the fakes they point to are destroyed.
  port::Services() = mFakes->saved;
  mFakes.reset();
}

// The file lies in the process-wide application folder, which Start does not empty, so it may
// outlive a game.
std::string ScriptFuzzGame::ScratchFile() const { return TheFolders().app + "scratch.bin"; }

// Returns the state of whatever script manager is current. ResetScriptHost in Start and Stop
// replaces that manager, so a state from one game does not last into the next.
lua_State* ScriptFuzzGame::State() const { return Kestrum::CScriptManager::Instance().GetState(); }

}  // namespace script_fuzz
