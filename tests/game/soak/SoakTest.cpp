// The game of the data folder played by random mouse and key input for a
// fixed number of frames, headless on the real kernel: no crash (the build
// checks every access), no Error row, and no growth of the heap once the
// game has warmed up. Half the clicks go to something on show that takes
// clicks (a control or a scene object), so that the input gets past the
// players' screen; when the game is left (its quit button), it is started
// again on the same save folder, as a player would. A run whose input has
// not reached a level by its middle goes on in the level the player would
// play next, entered the way the game enters it. The short form runs here;
// tools/soak.sh runs a long one (SOAK_FRAMES, SOAK_SEED).
#include <lua.h>
#include <malloc.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

#include "Kestrum/Engine/CGUIControl.h"
#include "ZOLTFramework/EntityManager.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace game_app_test {
namespace {

using port::os::PlatformMsg;

}  // namespace
}  // namespace game_app_test

// The sanitizers' count of the heap in use; absent from a build without them.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace game_app_test {
namespace {

size_t HeapInUse() {
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// Keys a player may press; not the console's key (its text is run as a
// script, so random text there is a script error the input caused).
constexpr int kKeys[] = {0x1B, 0x0D, 0x20, 0x08, 0x09, 0x25, 0x26, 0x27, 0x28, 'A', 'E', 'N', 'Q', 'S', 'Z', '1', '5'};

// The game whose frames push random input first and end after a count.
class SoakApp : public GameApp {
 public:
  bool Frame(float dt) override {
    if (onFrame) onFrame(frames);
    ++frames;
    const bool result = GameApp::Frame(dt);
    if (frames >= frameLimit) mQuit = true;
    return result;
  }
  int frames = 0;
  int frameLimit = 0;
  std::function<void(int)> onFrame;
};

// A global text of the game's scripts, or "" (the field of a table when
// `field` is given).
std::string ScriptText(const char* global, const char* field = nullptr) {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  lua_getglobal(L, global);
  if (field && lua_istable(L, -1)) lua_getfield(L, -1, field);
  const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
  const std::string result = text ? text : "";
  lua_settop(L, 0);
  return result;
}

// Where a click would reach something: a point in an enabled control on
// show, or near the centre of a scene object on show.
struct Target {
  int x, y;
};

std::vector<Target> ClickTargets(const EntityManager& entities, std::mt19937& random) {
  auto within = [&](float from, float to) {
    return static_cast<int>(std::uniform_real_distribution<float>(from, std::max(from, to))(random));
  };
  std::vector<Target> targets;
  for (ZOLTFramework::CEntity* entity : entities.GetRenderList()) {
    if (!entity->IsVisible() || entity->IsDestroyed()) continue;
    if (auto* control = dynamic_cast<Kestrum::CGUIControl*>(entity)) {
      const SRect& rect = control->GetRect();
      if (control->IsEnabled() && rect.w > 0 && rect.h > 0) {
        targets.push_back({within(rect.x, rect.x + rect.w), within(rect.y, rect.y + rect.h)});
      }
    } else if (dynamic_cast<CGameObject*>(entity)) {
      targets.push_back({within(entity->GetScrX() - 12, entity->GetScrX() + 12),
                         within(entity->GetScrY() - 12, entity->GetScrY() + 12)});
    }
  }
  return targets;
}

class Soak : public GameAppTest {
 protected:
  Soak() {
    namespace fs = std::filesystem;
    // The game's own data in place of the scripted stand-in.
    fs::remove_all(appFolder + "data");
    fs::copy(std::string(TEST_SOURCE_DIR) + "/../data", appFolder + "data", fs::copy_options::recursive);
    ResetScriptHost();
    RegisterStartupBindings();
    // The game's scripts name their files from the working folder, as the
    // program makes it the application folder.
    savedWorkingFolder = fs::current_path();
    fs::current_path(appFolder);
  }
  ~Soak() override { std::filesystem::current_path(savedWorkingFolder); }

  // What the end of the game's process takes with it, so that the game can
  // start again as a new process would.
  void EndProcess() {
    CStringTable::GetInstance().Load("no-such-table.csv");  // drops the game's table and its kernel reference
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    Kestrum::CResourceManager::GetInstance().Clear();
    while (pHGE) pHGE->Release();
    ResetScriptHost();
    script_api::ForgetCardsDirectory();
    RegisterStartupBindings();
  }

  void PushRandomInput(std::mt19937& random, const EntityManager* entities) {
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    if (chance(50)) {
      mouseX = std::uniform_int_distribution<int>(0, 1023)(random);
      mouseY = std::uniform_int_distribution<int>(0, 767)(random);
      events.PushMouse(PlatformMsg::MouseMove, mouseX, mouseY);
    }
    if (chance(12)) {
      // Half the clicks go to something that takes them; the mouse gets
      // there a frame first, as a hand's would.
      if (entities && chance(50)) {
        const std::vector<Target> targets = ClickTargets(*entities, random);
        if (!targets.empty()) {
          const Target& target = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(random)];
          mouseX = target.x;
          mouseY = target.y;
          events.PushMouse(PlatformMsg::MouseMove, mouseX, mouseY);
          return;  // the click follows next frame, unless the dice say no
        }
      }
      const int button = chance(80) ? 1 : 2;
      events.PushMouse(PlatformMsg::ButtonDown, mouseX, mouseY, button);
      events.PushMouse(PlatformMsg::ButtonUp, mouseX, mouseY, button);
    }
    if (chance(2)) {
      PlatformMsg wheel;
      wheel.type = PlatformMsg::Wheel;
      wheel.x = mouseX;
      wheel.y = mouseY;
      wheel.wheel = chance(50) ? 120 : -120;
      events.Push(wheel);
    }
    if (chance(5)) {
      const int key = kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(random)];
      const uint8_t ch = key >= 0x20 ? static_cast<uint8_t>(key) : 0;
      events.PushKey(PlatformMsg::KeyDown, key, ch);
      events.PushKey(PlatformMsg::KeyUp, key, ch);
    }
  }

  int mouseX = 512, mouseY = 384;
  std::filesystem::path savedWorkingFolder;
};

TEST_F(Soak, RandomInputForAFixedNumberOfFramesLeavesNoErrorAndNoGrowth) {
  const int frameCount = FromEnvironment("SOAK_FRAMES", 900);
  const unsigned seed = static_cast<unsigned>(FromEnvironment("SOAK_SEED", 0)) ?: std::random_device{}();
  SCOPED_TRACE("input from seed " + std::to_string(seed) + " (SOAK_SEED)");
  std::mt19937 random(seed);

  // The heap at the end of the warm-up (the first screens and their
  // textures loaded) and its highest point after it.
  const int warmUp = frameCount / 3;
  size_t warm = 0, highest = 0;
  std::set<std::string> screens;
  std::vector<std::string> errors;
  std::map<std::string, int> warnings;  // the input may cause them; shown for a look
  int played = 0, starts = 0, levelsLoaded = 0, levelFrames = 0, secondPhaseAt = -1;
  bool levelByInput = false;
  while (played < frameCount) {
    if (starts++ > 0) EndProcess();
    {
      SoakApp app;
      app.frameLimit = frameCount - played;
      app.onFrame = [&](int sessionFrame) {
        const int frame = played + sessionFrame;
        clock.Advance(16);  // sixty frames a second of game time
        // The fakes' journals keep no frame but the current one, and the
        // fake audio forgets the streams the game has let go: what they would
        // hoard over a long run is not the game's memory.
        if (port::gfx::fake::RecordingDevice* device = graphics.lastDevice()) device->ClearRecords();
        window.calls.clear();
        auto& streams = audio.streams;
        streams.erase(std::remove_if(streams.begin(), streams.end(), [](const auto& s) { return s.use_count() == 1; }),
                      streams.end());
        for (const auto& stream : streams) stream->calls.clear();
        PushRandomInput(random, app.GetEntityManager());
        const std::string screen = ScriptText("Game", "current");
        if (!screen.empty()) screens.insert(screen);
        const bool inLevel = !ScriptText("LEVEL", "tag").empty();
        if (inLevel) {
          ++levelFrames;
          if (secondPhaseAt < 0) levelByInput = true;
        }
        if (frame == frameCount / 2 && !levelByInput && secondPhaseAt < 0) {
          secondPhaseAt = frame;
          Kestrum::CScriptManager::Instance().DoString(
              "if GM:GetCurrPlayer() == nil then GM:AddPlayer('Soak') GM:SetCurrPlayer('Soak') end "
              "Game.StartLevel(Game.CurrentLevelIndex())");
        }
        const size_t now = HeapInUse();
        if (frame == warmUp) warm = now;
        if (frame > warmUp && now > highest) highest = now;
      };
      ASSERT_TRUE(app.Init());
      app.Run();
      played += app.frames;
    }
    // Each start writes a log of its own, its shutdown included; it is read
    // here, and the next start begins a new one, as a new process would.
    for (const std::string& row : Rows()) {
      if (row.rfind("Error: ", 0) == 0) errors.push_back(row);
      // The built-in table this process holds before each start (a table
      // without its end key) leaves the string table flagged for good.
      if (row.rfind("Warning: ", 0) == 0 && row.find("strings.txt is corrupted") == std::string::npos) {
        ++warnings[row];
      }
      levelsLoaded += row.find("level loaded: ") != std::string::npos;
    }
    std::filesystem::remove(saveFolder + "Log.html");
    GameLog::Instance().StartSession();
  }

  std::string names;
  for (const std::string& name : screens) names += " " + name;
  std::printf("soak: %d frames of %d played in %d start(s) (seed %u); heap %.1f MiB after the warm-up, at most "
              "%.1f MiB after it\n",
              played, frameCount, starts, seed, warm / 1048576.0, highest / 1048576.0);
  std::printf("soak: screens reached:%s; %d level(s) loaded, %d frames in levels; %s\n", names.c_str(),
              levelsLoaded, levelFrames,
              levelByInput ? "a level reached by the input" : "a level entered at the middle of the run");
  for (const auto& [row, count] : warnings) std::printf("soak: %d x %s\n", count, row.c_str());
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_GT(levelsLoaded, 0);
  EXPECT_GT(levelFrames, 0);
  // Screens load and free their textures as the input moves between them;
  // what one screen holds is far below this, a leak per frame far above it.
  constexpr size_t kAllowedGrowth = 24u << 20;
  if (highest > 0) {
    EXPECT_LT(highest, warm + kAllowedGrowth);
  }
}

}  // namespace
}  // namespace game_app_test
