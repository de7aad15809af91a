// The game played from its first start to the credits by the real game
// application on the data folder, headless: two players are added and the
// first is chosen again from the list, both levels are solved by clicks on
// their objects (the hall's key opens the study's chest), a hint is taken,
// the options are changed, and the game is left
// from the main menu. Input arrives as window messages through the kernel's
// event source; the clock is a manual one, so the run is the same every time. Checked: the screens the
// game goes through, the save files, the game log (no Error row) and
// screenshots read back at fixed points.
#include <gtest/gtest.h>

#include <lauxlib.h>
#include <lua.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "port/audio/fake/FakeFactory.h"
#include "port/os/fake/RecordingMessageBox.h"
#include "port/os/fake/TempSpecialFolders.h"
#include "resources/CResourceManager.h"
#include "resources/CStringTable.h"
#include "src/Base/GameManager/CGameManager.h"
#include "hge/HGE_Impl.h"
#include "port/gfx/Image.h"
#include "port/os/Paths.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/KeyboardTable.h"
#include "port/os/fake/ManualClock.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"
#include "src/Base/GameApp.h"
#include "src/Base/StartupBindings.h"

namespace {

namespace fs = std::filesystem;
using port::os::PlatformMsg;

const fs::path kSource = fs::weakly_canonical(fs::path(TEST_SOURCE_DIR) / "..");

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The value of a Lua expression, as text ("nil" for nil, "true"/"false").
std::string Eval(const std::string& expression) {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  const int top = lua_gettop(L);
  std::string result = "<error>";
  if (luaL_dostring(L, ("return " + expression).c_str()) == 0) {
    if (lua_isnil(L, -1)) {
      result = "nil";
    } else if (lua_isboolean(L, -1)) {
      result = lua_toboolean(L, -1) ? "true" : "false";
    } else if (const char* text = lua_tostring(L, -1)) {
      result = text;
    }
  } else if (const char* text = lua_tostring(L, -1)) {
    result = std::string("<error> ") + text;
  }
  lua_settop(L, top);
  return result;
}

// A screenshot read back: the colour of one pixel (B, G, R as an RGB number).
struct Shot {
  port::gfx::DecodedImage image;
  uint32_t At(int x, int y) const {
    const uint8_t* p = &image.bgra[(size_t(y) * image.width + x) * 4];
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
  int Brightness(int x, int y) const {
    const uint32_t c = At(x, y);
    return int((c >> 16) & 255) + int((c >> 8) & 255) + int(c & 255);
  }
};

// The middle of a line of the players' list, from the top.
int ListLine(int line) { return 234 + 34 * line + 17; }

// The game, with a hand on the mouse and keyboard: each frame, before the
// game's own frame, the next step runs; a step returns true when it is done.
// Every frame moves the manual clock by 16 ms, so game time runs at about
// 60 frames a second whatever the machine does.
class DrivenGame : public GameApp {
 public:
  using Step = std::function<bool()>;

  DrivenGame(port::os::fake::ManualClock& clock, port::os::fake::EventQueue& events,
             port::os::fake::KeyboardTable& keys)
      : mClock(clock), mEvents(events), mKeys(keys) {}

  std::vector<Step> steps;
  size_t next = 0;
  int frames = 0;
  int framesAfterSteps = 0;  // frames run once every step was done
  int stepFrames = 0;       // frames spent in the current step
  float stepSeconds = 0;    // game time spent in the current step
  std::string shotPath;     // taken at the start of the next frame

  bool Frame(float dt) override {
    ++frames;
    mClock.Advance(16);
    // The back buffer still holds the frame drawn last (headless, the swap
    // of the offscreen surface keeps it).
    if (!shotPath.empty()) {
      pHGE->SaveScreenshot(shotPath.c_str());
      shotPath.clear();
    }
    if (next < steps.size()) {
      ++stepFrames;
      stepSeconds += dt;
      if (steps[next]()) {
        ++next;
        stepFrames = 0;
        stepSeconds = 0;
      }
    } else {
      ++framesAfterSteps;
    }
    // A run that loses its way, or a game that does not end when its last
    // step asks it to, ends instead of hanging the test.
    if (frames > 40000 || framesAfterSteps > 300) PerformExit();
    return GameApp::Frame(dt);
  }

  // Input as the window would send it, in client pixels (the window is
  // 1024 x 768, so they are the game's points).
  void MoveTo(int x, int y) { mEvents.PushMouse(PlatformMsg::MouseMove, x, y); }
  void Press(int x, int y) {
    mKeys.buttons |= 1;
    mEvents.PushMouse(PlatformMsg::ButtonDown, x, y, 1);
  }
  void Release(int x, int y) {
    mKeys.buttons &= ~1u;
    mEvents.PushMouse(PlatformMsg::ButtonUp, x, y, 1);
  }
  void KeyDownOnly(int vk, int ch) { mEvents.PushKey(PlatformMsg::KeyDown, vk, static_cast<uint8_t>(ch)); }
  void KeyUpOnly(int vk) { mEvents.PushKey(PlatformMsg::KeyUp, vk, 0); }
  void Key(int vk, int ch) {
    mEvents.PushKey(PlatformMsg::KeyDown, vk, static_cast<uint8_t>(ch));
    mEvents.PushKey(PlatformMsg::KeyUp, vk, 0);
  }

 private:
  port::os::fake::ManualClock& mClock;
  port::os::fake::EventQueue& mEvents;
  port::os::fake::KeyboardTable& mKeys;
};

// The application folder holds the shipped settings and a link to the data
// folder; the working folder is the application folder, as the program makes
// it at its start (the scripts' dofile reads from there). Everything the
// game makes a process-wide object of goes again at the end.
class PlayThrough : public ::testing::Test {
 protected:
  PlayThrough() {
    port::testing::UseHeadlessDefaults();
    app = port::testing::MakeTempFolder("playthrough");
    fs::create_directory_symlink(kSource / "data", app + "data");
    fs::copy_file(kSource / "app.ini", app + "app.ini");
    savedApp = port::os::paths::ApplicationFolder();
    port::os::paths::SetApplicationFolder(app);
    savedCwd = fs::current_path();
    fs::current_path(app);
    save = folders.folders[port::os::SpecialFolder::AppData] + "Narvelo Game Studios/Ombrisca - Teralune/SE/";
  }
  ~PlayThrough() override {
    CStringTable::GetInstance().Load("no-such-table.csv");  // drops the game's table and its kernel reference
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    Kestrum::CResourceManager::GetInstance().Clear();
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
    fs::current_path(savedCwd);
    port::os::paths::SetApplicationFolder(savedApp);
  }

  port::os::fake::TempSpecialFolders folders;
  std::string app, save, savedApp;
  fs::path savedCwd;
};

TEST_F(PlayThrough, FromTheFirstPlayerToTheCredits) {
  port::testing::ScopedServices services;
  port::InstallRealServices();
  services->folders = &folders;
  port::audio::fake::Factory audio;  // the manual mixer: no audio thread, no real time
  services->audio = &audio;
  port::os::fake::RecordingMessageBox boxes;
  services->messageBox = &boxes;
  port::os::fake::ManualClock clock;
  clock.autoAdvanceMs = 1;
  services->clock = &clock;
  port::os::fake::FakeDisplayInfo display;
  // The first start without players asks for full screen: the desktop is
  // the game's size, so the window's pixels stay the game's points.
  // A 4:3 monitor: no wide screen.
  display.modes = {port::os::fake::FakeDisplayInfo::Mode(800, 600), port::os::fake::FakeDisplayInfo::Mode(1024, 768)};
  display.desktop = port::os::fake::FakeDisplayInfo::Mode(1024, 768);
  display.workArea = port::os::IntRect{0, 0, 1024, 768};
  services->display = &display;
  port::os::fake::EventQueue events;
  services->events = &events;
  port::os::fake::KeyboardTable keys;
  services->keyboard = &keys;

  RegisterStartupBindings();
  std::vector<std::string> screens;  // every screen class seen, in order
  std::map<std::string, std::string> shots;  // name -> file
  std::string hintBox;                       // the hinted object's box when its glow was shot
  {
    DrivenGame game(clock, events, keys);
    auto& steps = game.steps;
    auto step = [&](DrivenGame::Step body) { steps.push_back(std::move(body)); };
    auto waitFrames = [&](int frames) { step([&game, frames] { return game.stepFrames >= frames; }); };
    auto wait = [&](float seconds) { step([&game, seconds] { return game.stepSeconds >= seconds; }); };
    // Waits for a state of the game; past the limit (game time) the test fails.
    auto waitWithin = [&](const std::string& expression, float limit) {
      step([&game, expression, limit] {
        if (Eval(expression) == "true") return true;
        const bool late = game.stepSeconds > limit;
        EXPECT_FALSE(late) << "waiting for " << expression;
        return late;
      });
    };
    auto waitFor = [&](const std::string& expression) { waitWithin(expression, 60); };
    auto expectNow = [&](const std::string& expression) {
      step([expression] {
        EXPECT_EQ(Eval(expression), "true") << expression;
        return true;
      });
    };
    auto mark = [&](const std::string& what) {
      step([&screens, what] {
        screens.push_back(what);
        return true;
      });
    };
    auto onScreen = [&](const std::string& className) {
      waitFor("Game.current == '" + className + "'");
      mark(className);
      wait(0.6f);  // the fade-in
    };
    // Move, press, release, a few frames apart; the point may be found late.
    auto clickAt = [&](std::function<bool(int&, int&)> where) {
      auto point = std::make_shared<std::pair<int, int>>(0, 0);
      step([&game, where, point] {
        if (!where(point->first, point->second)) return true;
        game.MoveTo(point->first, point->second);
        return true;
      });
      waitFrames(3);
      step([&game, point] {
        game.Press(point->first, point->second);
        return true;
      });
      waitFrames(3);
      step([&game, point] {
        game.Release(point->first, point->second);
        return true;
      });
      waitFrames(3);
    };
    auto click = [&](int x, int y) {
      clickAt([x, y](int& px, int& py) {
        px = x;
        py = y;
        return true;
      });
    };
    // Clicks where the object itself is hit (its shape is pixel exact): the
    // play field's own search finds the point, the click then goes through
    // the window like any other.
    auto clickObject = [&](const std::string& name) {
      clickAt([name](int& x, int& y) {
        const std::string at = Eval("TestPointOn('" + name + "')");
        if (std::sscanf(at.c_str(), "%d,%d", &x, &y) == 2) return true;
        ADD_FAILURE() << "no point hits " << name << ": " << at;
        return false;
      });
    };
    auto shot = [&](const std::string& name) {
      step([&game, &shots, name, this] {
        game.shotPath = app + name + ".bmp";
        shots[name] = game.shotPath;
        return true;
      });
      waitFrames(2);
    };
    auto key = [&](int vk, int ch) {
      step([&game, vk, ch] {
        game.Key(vk, ch);
        return true;
      });
      waitFrames(3);
    };
    auto typeText = [&](const std::string& text) {
      for (char c : text) key(std::toupper(static_cast<unsigned char>(c)), c);
    };
    auto addPlayer = [&](const std::string& name) {
      click(512, 490);
      typeText(name);
      click(322, 562);  // Add
      waitFor("GM:GetCurrPlayer() ~= nil and GM:GetCurrPlayer().name == '" + name + "'");
    };
    // Test helpers in the game's script: a hit point for an object (the play
    // field's search at points around its centre, the first that finds it),
    // and the square around an object that holds it however it is turned.
    steps.push_back([] {
      Kestrum::CScriptManager::Instance().DoString(
          "function TestPointOn(name)\n"
          "  local o = play_field:GetObject(name)\n"
          "  if not o then return 'missing' end\n"
          "  local cx, cy = o:GetScrX(), o:GetScrY()\n"
          "  for r = 0, 40, 2 do\n"
          "    for _, d in ipairs({ {0,0}, {1,0}, {-1,0}, {0,1}, {0,-1}, {1,1}, {-1,-1}, {1,-1}, {-1,1} }) do\n"
          "      local x, y = math.floor(cx + d[1] * r), math.floor(cy + d[2] * r)\n"
          "      local hit = play_field:FindObjectByPos(Vector(x, y))\n"
          "      if hit and hit:GetName() == name then return x .. ',' .. y end\n"
          "    end\n"
          "  end\n"
          "  return 'none'\n"
          "end\n"
          "function TestBoxOf(name)\n"
          "  local o = name and play_field:GetObject(name)\n"
          "  if not o then return 'missing' end\n"
          "  local a = o:GetAnimation()\n"
          "  local r = math.max(a:GetWidth() * o:GetScaleX(), a:GetHeight() * o:GetScaleY()) / 2\n"
          "  local x, y = o:GetScrX(), o:GetScrY()\n"
          "  return math.floor(x - r) .. ',' .. math.floor(y - r) .. ',' .. math.ceil(x + r) .. ',' .. "
          "math.ceil(y + r)\n"
          "end\n");
      return true;
    });

    // First start: nobody has played yet. Six players: the list shows five
    // lines and scrolls; every player can be chosen from it.
    onScreen("CProfiles");
    shot("profiles");
    for (const char* name : {"Tess", "Uma", "Vic", "Wes", "Xia", "Yan"}) addPlayer(name);
    waitFor("GM:GetProfilesCount() == 6 and PROFILES.list:GetSelectedName() == 'Yan'");
    shot("six players");      // Yan, the newest, on the fifth line
    click(740, 276);          // the arrow up
    click(512, ListLine(0));  // the first line: Tess
    waitFor("GM:GetCurrPlayer().name == 'Tess'");
    key(0x28, 0);             // the arrow key down
    click(512, ListLine(4));  // the fifth line: Yan
    waitFor("GM:GetCurrPlayer().name == 'Yan'");
    // Remove asks first: No keeps the player, Yes removes her.
    click(512, 562);
    waitFor("MESSAGE ~= nil");
    wait(0.3f);
    click(612, 470);  // No
    waitFor("MESSAGE == nil");
    expectNow("GM:GetProfilesCount() == 6");
    wait(1.0f);  // the question fades out, taking the clicks until it is gone
    click(512, 562);
    waitFor("MESSAGE ~= nil");
    wait(0.3f);
    click(412, 470);  // Yes
    waitFor("GM:GetProfilesCount() == 5 and GM:GetPlayer('Yan') == nil");
    wait(1.0f);
    click(512, ListLine(0));
    waitFor("GM:GetCurrPlayer().name == 'Tess'");
    click(702, 562);  // Play
    onScreen("CMainMenu");
    shot("menu");
    // The developer console opens and closes with the back-quote.
    key(0xC0, '`');
    waitFor("Console:IsVisible()");
    key(0xC0, '`');
    waitFor("not Console:IsVisible()");
    click(600, 340);  // Play: the intro comes first
    onScreen("CIntro");
    wait(0.5f);
    shot("intro");
    step([&game] { game.KeyDownOnly(0x1B, 27); return true; });
    waitFrames(8);
    step([&game] { game.KeyUpOnly(0x1B); return true; });

    // The hall: a hint, then back to the menu and in again (the hint is
    // still recharging), then everything on the list, then the door.
    waitFor("LEVEL ~= nil and LEVEL.tag == 'Hall'");
    mark("Hall");
    wait(0.5f);
    expectNow("Game.current == 'CLevelHall'");
    shot("hall");
    click(950, 704);  // a hint
    wait(0.8f);
    step([&hintBox] {
      hintBox = Eval("TestBoxOf(LEVEL.hinted)");
      return true;
    });
    shot("hint");
    wait(2.0f);  // the glow's end
    key(0x1B, 27);
    onScreen("CMainMenu");
    click(600, 340);  // Continue
    waitFor("LEVEL ~= nil and LEVEL.tag == 'Hall' and PANEL ~= nil");
    mark("Hall");
    expectNow("PANEL.recharge > 6");
    wait(2.0f);
    for (const char* name : {"candle", "apple", "feather", "watch", "teacup", "bell", "key", "amulet_left"}) {
      clickObject(name);
      wait(0.8f);
      if (std::string(name) == "candle") {
        // Saved at once: a game killed now keeps the find.
        step([this] {
          EXPECT_NE(ReadText(save + "data/Tess_state.xml").find("Value=\"candle\""), std::string::npos);
          return true;
        });
      }
    }
    waitFor("LEVEL.doorOpen == true and #LEVEL:Remaining() == 0");
    wait(1.5f);
    clickObject("door");

    // The study: the chest wants the key; the other half of the amulet lies
    // in it. Escape right after the last find still leads to the credits.
    waitFor("LEVEL ~= nil and LEVEL.tag == 'Study'");
    mark("Study");
    wait(0.5f);
    clickObject("chest");  // locked
    wait(0.3f);
    click(830, 704);  // the key in the inventory
    waitFor("play_field:GetTool() == 'Key'");
    clickObject("chest");
    waitFor("play_field:HasObject('amulet_right')");
    wait(0.3f);
    shot("study");
    for (const char* name : {"amulet_right", "book", "quill", "hourglass", "potion", "compass", "mask"}) {
      clickObject(name);
      wait(0.8f);
    }
    shot("amulet");
    key(0x1B, 27);
    onScreen("CCredits");
    wait(2.0f);
    shot("credits");
    click(512, 722);  // Back
    onScreen("CMainMenu");

    // Options: a quieter music and the system's cursor; the wide screen box
    // is greyed out on this 4:3 desktop and stays as it is.
    click(600, 418);
    onScreen("COptions");
    click(545, 280);  // a quarter along the music slider
    waitFor("GM:GetMusicVolume() < 0.4");
    click(280, 510);  // the game's cursor off
    waitFor("GM:GetShowCustomCursor() == false");
    click(280, 460);  // wide screen
    wait(0.2f);
    expectNow("OPTIONS.wide:GetState() == 0");
    click(512, 590);  // Back
    onScreen("CMainMenu");

    // Another player's first game: a click anywhere skips her intro.
    click(600, 496);  // Players
    onScreen("CProfiles");
    click(512, ListLine(1));  // Uma
    waitFor("GM:GetCurrPlayer().name == 'Uma'");
    click(702, 562);  // Play
    onScreen("CMainMenu");
    click(600, 340);
    onScreen("CIntro");
    click(512, 300);
    waitWithin("LEVEL ~= nil and LEVEL.tag == 'Hall'", 1);
    mark("Hall");
    wait(0.5f);
    key(0x1B, 27);
    onScreen("CMainMenu");

    // The players' screen, opened from the menu, goes back to it; the menu's
    // Quit ends the game.
    click(600, 496);
    onScreen("CProfiles");
    click(512, 706);  // Back
    onScreen("CMainMenu");
    mark("Quit");
    click(600, 652);  // Quit

    ASSERT_TRUE(game.Init());
    game.Run();
    EXPECT_LT(game.framesAfterSteps, 300) << "the game did not end when asked";
  }
  EXPECT_EQ(screens, (std::vector<std::string>{"CProfiles", "CMainMenu", "CIntro", "Hall", "CMainMenu", "Hall",
                                               "Study", "CCredits", "CMainMenu", "COptions", "CMainMenu",
                                               "CProfiles", "CMainMenu", "CIntro", "Hall", "CMainMenu", "CProfiles",
                                               "CMainMenu", "Quit"}));

  // Saves: the players, and Tess's game finished with both halves of the amulet.
  const std::string users = ReadText(save + "data/users.xml");
  EXPECT_NE(users.find("CurrentPlayer=\"Uma\""), std::string::npos) << users;
  EXPECT_EQ(users.find("Yan"), std::string::npos) << users;
  const std::string state = ReadText(save + "data/Tess_state.xml");
  for (const char* part : {"CompleteMainQuest", "amulet_left", "amulet_right", "ChosedPlayMode"})
    EXPECT_NE(state.find(part), std::string::npos) << part << " in " << state;

  // The game log: the scripts ran their course and nothing went wrong.
  const std::string log = ReadText(save + "Log.html");
  for (const char* row : {"Lua: resources ready", "Lua: player added: Tess", "Lua: player deleted: Yan",
                          "Lua: level loaded: Hall", "Lua: all found in Hall", "Lua: hint shown",
                          "Lua: level loaded: Study", "Lua: the amulet is whole"})
    EXPECT_NE(log.find(row), std::string::npos) << row;
  EXPECT_EQ(log.find(">Error:</FONT>"), std::string::npos) << log;
  EXPECT_EQ(log.find("There is no player"), std::string::npos) << log;
  EXPECT_TRUE(boxes.shown.empty());

  // Screenshots read back: what each screen should show where.
  std::map<std::string, Shot> shot;
  for (const auto& [name, path] : shots) {
    const std::string bytes = ReadText(path);
    ASSERT_EQ(port::gfx::DecodeImage(bytes.data(), bytes.size(), false, &shot[name].image), port::gfx::result::Ok)
        << path;
  }
  ASSERT_EQ(shot.size(), 9u);
  const Shot &profiles = shot["profiles"], &six = shot["six players"], &menu = shot["menu"], &hall = shot["hall"],
             &hint = shot["hint"], &study = shot["study"], &credits = shot["credits"], &intro = shot["intro"],
             &amulet = shot["amulet"];
  ASSERT_EQ(menu.image.width, 1024);
  ASSERT_EQ(menu.image.height, 768);
  EXPECT_GT(menu.Brightness(760, 190), 450) << "the full moon";
  EXPECT_LT(menu.Brightness(900, 40), 150) << "the night sky";
  EXPECT_GT(profiles.Brightness(512, 155), 450) << "the dialog's gold frame";
  EXPECT_LT(profiles.Brightness(512, 88), 150) << "the sky above the dialog";
  EXPECT_GT(six.Brightness(330, ListLine(4)), 250) << "the selection bar on the fifth line";
  EXPECT_LT(six.Brightness(330, ListLine(0)), 150) << "the first line, not selected";
  EXPECT_GT(six.Brightness(740, 276), 450) << "the arrow up";
  EXPECT_GT(hall.Brightness(230, 140), 600) << "the moon in the hall's window";
  EXPECT_LT(hall.Brightness(512, 764), 200) << "the panel";
  EXPECT_GT(study.Brightness(880, 260), 150) << "the globe";
  EXPECT_LT(credits.Brightness(40, 700), 150);
  // The two halves of the amulet meet between their slots (x 928): one
  // round amulet of radius 30 lies there.
  for (int x : {904, 910, 946, 952}) EXPECT_GT(amulet.Brightness(x, 56), 250) << x;
  EXPECT_GT(amulet.Brightness(928, 56), 180);
  for (int x : {892, 964}) EXPECT_LT(amulet.Brightness(x, 56), 160) << x;
  // The film ends above its caption: around the caption only the veil,
  // which is lighter than the film's dark ground.
  for (int y : {612, 684})
    for (int x = 150; x < 880; x += 40) {
      EXPECT_GE(intro.Brightness(x, y), 14) << x << "," << y;
      EXPECT_LE(intro.Brightness(x, y), 26) << x << "," << y;
    }
  int captionLight = 0;
  for (int x = 150; x < 880; ++x) captionLight = std::max(captionLight, intro.Brightness(x, 664));
  EXPECT_GT(captionLight, 300) << "the caption";

  // The hint's glow lies on the hinted object: the light it adds to the
  // scene (above the panel, whose countdown changes) is centred in the
  // object's square. The centre is sought among the changes near it, as the
  // sparkles elsewhere on the scene change between the two shots too.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_EQ(std::sscanf(hintBox.c_str(), "%d,%d,%d,%d", &x0, &y0, &x1, &y1), 4) << hintBox;
  double cx = 0, cy = 0, reach = 2048;
  for (int round = 0; round < 4; ++round, reach = 150) {
    double sum = 0, sx = 0, sy = 0;
    for (int y = 0; y < 630; ++y)
      for (int x = 0; x < 1024; ++x) {
        const int gain = hint.Brightness(x, y) - hall.Brightness(x, y);
        if (gain < 60 || std::hypot(x - cx, y - cy) > reach) continue;
        sum += gain;
        sx += double(gain) * x;
        sy += double(gain) * y;
      }
    ASSERT_GT(sum, 0) << "no glow";
    cx = sx / sum;
    cy = sy / sum;
  }
  EXPECT_GE(cx, x0);
  EXPECT_LE(cx, x1);
  EXPECT_GE(cy, y0);
  EXPECT_LE(cy, y1);
}

// ---------------------------------------------------------------------------
// A level as a player meets it: the list in its frame, the key in hand, the
// door and the chest that answer, the amulet's slots, and its last moment
// before the credits.

// Steps for a DrivenGame, as a player takes them.
class PlayerSteps {
 public:
  explicit PlayerSteps(DrivenGame& game) : mGame(game) {}

  void Do(DrivenGame::Step body) { mGame.steps.push_back(std::move(body)); }
  void Frames(int frames) {
    Do([this, frames] { return mGame.stepFrames >= frames; });
  }
  void Wait(float seconds) {
    Do([this, seconds] { return mGame.stepSeconds >= seconds; });
  }
  // Past the limit (game time) the test fails.
  void WaitFor(const std::string& expression, float limit = 60) {
    Do([this, expression, limit] {
      if (Eval(expression) == "true") return true;
      const bool late = mGame.stepSeconds > limit;
      EXPECT_FALSE(late) << "waiting for " << expression;
      return late;
    });
  }
  void Expect(const std::string& expression) {
    Do([expression] {
      EXPECT_EQ(Eval(expression), "true") << expression;
      return true;
    });
  }
  void Run(const std::string& chunk) {
    Do([chunk] {
      Kestrum::CScriptManager::Instance().DoString(chunk);
      return true;
    });
  }
  void MoveTo(int x, int y) {
    Do([this, x, y] {
      mGame.MoveTo(x, y);
      return true;
    });
    Frames(3);
  }
  void Click(int x, int y) {
    MoveTo(x, y);
    Do([this, x, y] {
      mGame.Press(x, y);
      return true;
    });
    Frames(3);
    Do([this, x, y] {
      mGame.Release(x, y);
      return true;
    });
    Frames(3);
  }
  // The mouse where the play field's own search finds the object; the point,
  // (-1, -1) when there is none.
  std::shared_ptr<std::pair<int, int>> MoveToObject(const std::string& name) {
    auto point = std::make_shared<std::pair<int, int>>(-1, -1);
    Do([this, name, point] {
      const std::string at = Eval("TestPointOn('" + name + "')");
      if (std::sscanf(at.c_str(), "%d,%d", &point->first, &point->second) != 2)
        ADD_FAILURE() << "no point hits " << name << ": " << at;
      else
        mGame.MoveTo(point->first, point->second);
      return true;
    });
    Frames(3);
    return point;
  }
  // A click there; moved there first, as the screens find what is under the
  // mouse as it moves.
  void ClickObject(const std::string& name) {
    auto point = MoveToObject(name);
    for (const bool press : {true, false}) {
      Do([this, point, press] {
        if (point->first < 0) return true;
        if (press) mGame.Press(point->first, point->second);
        if (!press) mGame.Release(point->first, point->second);
        return true;
      });
      Frames(3);
    }
  }
  void ExpectCursor(const std::string& name) {
    Do([this, name] {
      EXPECT_EQ(mGame.GetCursor() ? mGame.GetCursor()->mName : "none", name);
      return true;
    });
  }
  void Key(int vk, int ch) {
    Do([this, vk, ch] {
      mGame.Key(vk, ch);
      return true;
    });
    Frames(3);
  }
  void Shot(const std::string& path) {
    Do([this, path] {
      mGame.shotPath = path;
      return true;
    });
    Frames(2);
  }

 private:
  DrivenGame& mGame;
};

Shot ReadShot(const std::string& path) {
  Shot shot;
  const std::string bytes = ReadText(path);
  EXPECT_EQ(port::gfx::DecodeImage(bytes.data(), bytes.size(), false, &shot.image), port::gfx::result::Ok) << path;
  return shot;
}

bool NearColour(uint32_t c, uint32_t want, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((c >> shift) & 255) - int((want >> shift) & 255)) > tolerance) return false;
  return true;
}

// The slot frames' gold borders met along a row: each run of border pixels
// between x0 and x1 counts once.
int BorderRuns(const Shot& shot, int y, int x0, int x1) {
  int runs = 0;
  bool inRun = false;
  for (int x = x0; x < x1; ++x) {
    const uint32_t c = shot.At(x, y);
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    const bool gold = r > 170 && g > 130 && b < 140 && r > b + 60;
    if (gold && !inRun) ++runs;
    inRun = gold;
  }
  return runs;
}

TEST_F(PlayThrough, ALevelAnswersThePlayerAndEndsOnTheWholeAmulet) {
  port::testing::ScopedServices services;
  port::InstallRealServices();
  services->folders = &folders;
  port::audio::fake::Factory audio;
  services->audio = &audio;
  port::os::fake::RecordingMessageBox boxes;
  services->messageBox = &boxes;
  port::os::fake::ManualClock clock;
  clock.autoAdvanceMs = 1;
  services->clock = &clock;
  port::os::fake::FakeDisplayInfo display;
  display.modes = {port::os::fake::FakeDisplayInfo::Mode(1024, 768)};
  display.desktop = port::os::fake::FakeDisplayInfo::Mode(1024, 768);
  display.workArea = port::os::IntRect{0, 0, 1024, 768};
  services->display = &display;
  port::os::fake::EventQueue events;
  services->events = &events;
  port::os::fake::KeyboardTable keys;
  services->keyboard = &keys;
  RegisterStartupBindings();

  // Where the panel's list frame and the amulet's slots are drawn.
  // The frame's lines are rows 659-660 and 757-758; rows 661 to 756 lie inside.
  const int kFrameLeft = 201, kFrameRight = 759, kFrameTop = 661, kFrameBottom = 757;
  const int kSlotY = 56, kLeftSlotX = 882, kMeetX = 928;
  const std::string hallShot = app + "hall.bmp", keyShot = app + "key.bmp", halfShot = app + "half.bmp",
                    wholeShot = app + "whole.bmp";
  {
    DrivenGame game(clock, events, keys);
    PlayerSteps player(game);
    player.Run(
        "function TestPointOn(name)\n"
        "  local o = play_field:GetObject(name)\n"
        "  if not o then return 'missing' end\n"
        "  local cx, cy = o:GetScrX(), o:GetScrY()\n"
        "  for r = 0, 40, 2 do\n"
        "    for _, d in ipairs({ {0,0}, {1,0}, {-1,0}, {0,1}, {0,-1}, {1,1}, {-1,-1}, {1,-1}, {-1,1} }) do\n"
        "      local x, y = math.floor(cx + d[1] * r), math.floor(cy + d[2] * r)\n"
        "      local hit = play_field:FindObjectByPos(Vector(x, y))\n"
        "      if hit and hit:GetName() == name then return x .. ',' .. y end\n"
        "    end\n"
        "  end\n"
        "  return 'none'\n"
        "end\n"
        "function TestSays(key)\n"
        "  return LEVEL.title:GetText() == GetString(key) and LEVEL.title:GetOpacity() == 1\n"
        "end\n");
    player.WaitFor("Game.current == 'CProfiles'");
    player.Wait(0.6f);
    player.Click(512, 490);
    for (char c : std::string("Zoe")) player.Key(std::toupper(static_cast<unsigned char>(c)), c);
    player.Click(322, 562);  // Add
    player.WaitFor("GM:GetCurrPlayer() ~= nil");
    player.Click(702, 562);  // Play
    player.WaitFor("Game.current == 'CMainMenu'");
    player.Wait(0.6f);
    player.Click(600, 340);
    player.WaitFor("Game.current == 'CIntro'");
    player.Wait(0.6f);
    player.Click(512, 300);  // skips the intro
    player.WaitFor("LEVEL ~= nil and LEVEL.tag == 'Hall'");
    player.Wait(0.8f);
    player.MoveTo(300, 600);
    player.Shot(hallShot);

    // The door, shut, shows it and says what it waits for.
    player.MoveToObject("door");
    player.ExpectCursor("CursorDoorShut");
    player.ClickObject("door");
    player.Wait(0.2f);
    player.Expect("LEVEL.tag == 'Hall' and TestSays('HALL_DOOR_SHUT')");

    // The key in hand: the cursor carries it, its slot glows empty. A click
    // on the slot puts it back.
    player.ClickObject("key");
    player.WaitFor("Game.HasValue('Tools', 'Key', 'Inventory')");
    player.Wait(1.0f);
    player.Click(830, 704);
    player.WaitFor("play_field:GetTool() == 'Key'");
    player.MoveTo(300, 600);
    player.Shot(keyShot);
    player.Click(830, 704);
    player.WaitFor("play_field:GetTool() == ''");
    player.Expect("INVENTORY.screen:GetObject('Key'):GetOpacity() == 1");
    // The key on the door does not fit, and says so.
    player.Click(830, 704);
    player.WaitFor("play_field:GetTool() == 'Key'");
    player.ClickObject("door");
    player.Wait(0.2f);
    player.Expect("play_field:GetTool() == '' and TestSays('TOOL_DOES_NOT_FIT')");

    // Once everything is found the door opens, and its line goes with it.
    player.ClickObject("door");
    player.Run("ProcessConsoleCommand('solve')");
    player.WaitFor("LEVEL.doorOpen == true");
    player.Expect("LEVEL.title:GetOpacity() == 0");
    player.Wait(1.5f);
    player.MoveTo(300, 600);
    player.Shot(halfShot);
    player.MoveToObject("door");
    player.ExpectCursor("CursorDoorRight");
    player.ClickObject("door");

    // The chest's line goes once the key has opened it.
    player.WaitFor("LEVEL ~= nil and LEVEL.tag == 'Study'");
    player.Wait(0.5f);
    player.ClickObject("chest");
    player.Wait(0.2f);
    player.Expect("TestSays('STUDY_LOCKED')");
    player.Click(830, 704);
    player.WaitFor("play_field:GetTool() == 'Key'");
    player.ClickObject("chest");
    player.WaitFor("play_field:HasObject('amulet_right')");
    player.Expect("LEVEL.title:GetOpacity() == 0");

    // The last find: the amulet, whole, stays a while with its line, and
    // the credits follow by themselves.
    player.Run("ProcessConsoleCommand('solve')");
    player.WaitFor("Game.finishing == true", 2);
    player.Wait(3.0f);
    player.Expect("Game.current == 'CLevelStudy'");
    player.MoveTo(300, 600);
    player.Shot(wholeShot);
    player.WaitFor("Game.current == 'CCredits'", 6);
    player.Do([&game] {
      game.PerformExit();
      return true;
    });

    ASSERT_TRUE(game.Init());
    game.Run();
  }
  EXPECT_EQ(ReadText(save + "Log.html").find(">Error:</FONT>"), std::string::npos);

  // Every row of the list lies inside its frame with a margin: nothing of
  // the text in the bands along the frame's inner edges, the frame's lines
  // themselves the same colour all along.
  const Shot hall = ReadShot(hallShot);
  ASSERT_EQ(hall.image.width, 1024);
  const int margin = 4;
  for (int x = kFrameLeft + 12; x < kFrameRight - 12; ++x) {
    for (int y = kFrameTop; y < kFrameTop + margin; ++y) EXPECT_LT(hall.Brightness(x, y), 200) << x << "," << y;
    for (int y = kFrameBottom - margin; y < kFrameBottom; ++y)
      EXPECT_LT(hall.Brightness(x, y), 200) << x << "," << y;
    EXPECT_TRUE(NearColour(hall.At(x, kFrameBottom + 1), hall.At(kFrameLeft + 12, kFrameBottom + 1), 12)) << x;
  }
  // The empty slots stand apart: four frame lines along their middle row.
  EXPECT_EQ(BorderRuns(hall, kSlotY, 830, 1024), 4);

  // The key in hand is not in its slot: no key-gold along its shaft, and
  // the slot glows.
  const Shot key = ReadShot(keyShot);
  for (int x = 822; x < 854; ++x) EXPECT_FALSE(NearColour(key.At(x, 704), 0xe8c170, 12)) << x;
  EXPECT_GT(key.Brightness(830, 704), 400);

  // The first half lies whole in the middle of its own slot: the half disc
  // (30 points wide) between the frame lines, centred on the slot.
  const Shot half = ReadShot(halfShot);
  int first = -1, last = -1;
  for (int x = kLeftSlotX - 38; x <= kLeftSlotX + 38; ++x) {
    if (half.Brightness(x, kSlotY) > 180) {
      if (first < 0) first = x;
      last = x;
    }
  }
  ASSERT_GE(first, 0) << "no half in the left slot";
  EXPECT_NEAR((first + last) / 2.0, kLeftSlotX, 4);
  EXPECT_NEAR(last - first, 30, 4);

  // Both halves joined between the slots (one disc of radius 30 across the
  // meeting point, lighter than the slots' empty inside, all dimmed), and
  // the amulet large over the dimmed scene with its line under it.
  const Shot whole = ReadShot(wholeShot);
  const int inside = whole.Brightness(kLeftSlotX - 30, kSlotY);
  for (int x = kMeetX - 26; x <= kMeetX + 26; x += 4) EXPECT_GT(whole.Brightness(x, kSlotY), inside + 30) << x;
  for (int dx : {-60, -30, 0, 30, 60}) EXPECT_GT(whole.Brightness(512 + dx, 280), 180) << dx;
  int lineLight = 0;
  for (int x = 380; x < 650; ++x) lineLight = std::max(lineLight, whole.Brightness(x, 420));
  EXPECT_GT(lineLight, 450) << "the line under the amulet";
}

// ---------------------------------------------------------------------------
// The menus as a player meets them: what the players' screen answers and how
// long its answers stay, and the credits' one round.

// One run of the game on the fake machine of the play-through, with the
// steps the menu checks are written in.
class MenuRun {
 public:
  explicit MenuRun(port::os::fake::TempSpecialFolders& folders, const std::string& shotFolder)
      : mShotFolder(shotFolder) {
    port::InstallRealServices();
    services->folders = &folders;
    services->audio = &audio;
    services->messageBox = &boxes;
    clock.autoAdvanceMs = 1;
    services->clock = &clock;
    display.modes = {port::os::fake::FakeDisplayInfo::Mode(800, 600), port::os::fake::FakeDisplayInfo::Mode(1024, 768)};
    display.desktop = port::os::fake::FakeDisplayInfo::Mode(1024, 768);
    display.workArea = port::os::IntRect{0, 0, 1024, 768};
    services->display = &display;
    services->events = &events;
    services->keyboard = &keys;
    RegisterStartupBindings();
    game = std::make_unique<DrivenGame>(clock, events, keys);
  }

  void Do(DrivenGame::Step body) { game->steps.push_back(std::move(body)); }
  void Frames(int frames) {
    Do([this, frames] { return game->stepFrames >= frames; });
  }
  void Seconds(float seconds) {
    Do([this, seconds] { return game->stepSeconds >= seconds; });
  }
  // Waits for a state of the game, at most limit seconds of game time; each
  // frame lasts extraMs more than usual (up to 0.2 s a frame), for long waits.
  void WaitFor(const std::string& expression, float limit, uint32_t extraMs = 0) {
    Do([this, expression, limit, extraMs] {
      if (Eval(expression) == "true") return true;
      clock.Advance(extraMs);
      const bool late = game->stepSeconds > limit;
      EXPECT_FALSE(late) << "waiting for " << expression;
      return late;
    });
  }
  void Expect(const std::string& expression) {
    Do([expression] {
      EXPECT_EQ(Eval(expression), "true") << expression;
      return true;
    });
  }
  void Click(int x, int y) {
    Do([this, x, y] { game->MoveTo(x, y); return true; });
    Frames(3);
    Do([this, x, y] { game->Press(x, y); return true; });
    Frames(3);
    Do([this, x, y] { game->Release(x, y); return true; });
    Frames(3);
  }
  void Key(int vk, int ch) {
    Do([this, vk, ch] { game->Key(vk, ch); return true; });
    Frames(3);
  }
  void Type(const std::string& text) {
    for (char c : text) Key(std::toupper(static_cast<unsigned char>(c)), c);
  }
  // From the first start to the main menu, with a new player of that name.
  void ToTheMenuAs(const std::string& name) {
    WaitFor("Game.current == 'CProfiles'", 10);
    Seconds(0.6f);
    Click(512, 490);
    Type(name);
    Click(322, 562);  // Add
    WaitFor("GM:GetCurrPlayer() ~= nil", 1);
    Click(702, 562);  // Play
    WaitFor("Game.current == 'CMainMenu'", 1);
    Seconds(0.6f);
  }
  void Script(const std::string& chunk) {
    Do([chunk] {
      Kestrum::CScriptManager::Instance().DoString(chunk);
      return true;
    });
  }
  // A screenshot of the frame drawn last, read back once the game has run.
  void TakeShot(const std::string& name) {
    Do([this, name] {
      game->shotPath = mShotFolder + name + ".bmp";
      return true;
    });
    Frames(2);
  }
  // A shot that cannot be read is a failure, and black.
  Shot ReadShot(const std::string& name) const {
    Shot shot;
    const std::string bytes = ReadText(mShotFolder + name + ".bmp");
    if (port::gfx::DecodeImage(bytes.data(), bytes.size(), false, &shot.image) != port::gfx::result::Ok ||
        shot.image.width != 1024 || shot.image.height != 768) {
      ADD_FAILURE() << "no screenshot " << name;
      shot.image.width = 1024;
      shot.image.height = 768;
      shot.image.bgra.assign(size_t(1024) * 768 * 4, 0);
    }
    return shot;
  }
  void Run() {
    Do([this] { game->PerformExit(); return true; });
    ASSERT_TRUE(game->Init());
    game->Run();
  }

  port::testing::ScopedServices services;
  port::audio::fake::Factory audio;
  port::os::fake::RecordingMessageBox boxes;
  port::os::fake::ManualClock clock;
  port::os::fake::FakeDisplayInfo display;
  port::os::fake::EventQueue events;
  port::os::fake::KeyboardTable keys;
  std::unique_ptr<DrivenGame> game;

 private:
  std::string mShotFolder;
};

std::string StatusIs(const std::string& key) {
  return "PROFILES.status:GetText() == " + (key.empty() ? std::string("''") : "GetString('" + key + "')");
}

// Remove with nobody to remove, Add with no name, a name longer than the
// field: each gets an answer, and the answer goes once what it answered has
// changed. The remove question, answered, leaves nothing of itself over the
// players' screen.
TEST_F(PlayThrough, ThePlayersScreenAnswersAndItsAnswersGoWhenStale) {
  MenuRun run(folders, app);
  run.WaitFor("Game.current == 'CProfiles'", 10);
  run.Seconds(0.6f);
  run.Expect("not PROFILES.delete:IsEnabled()");
  run.Click(512, 562);  // Remove
  run.WaitFor(StatusIs("PROFILES_NOBODY_TO_REMOVE"), 1);
  run.Click(322, 562);  // Add
  run.WaitFor(StatusIs("PROFILES_NAME_EMPTY"), 1);
  run.Click(512, 490);
  run.Type("M");
  run.WaitFor(StatusIs(""), 0.2f);
  run.Type("aximiliana von Wolkenstein");
  run.Expect("PROFILES.field:GetText() == 'Maximiliana von '");
  run.Expect(StatusIs("PROFILES_NAME_FULL"));
  run.Key(0x08, 8);  // Backspace
  run.WaitFor(StatusIs(""), 0.2f);
  run.Click(322, 562);  // Add
  run.WaitFor("GM:GetCurrPlayer() ~= nil and GM:GetCurrPlayer().name == 'Maximiliana von'", 1);
  run.Expect("PROFILES.delete:IsEnabled()");
  // The question closed: the dialog goes at once, the veil behind it fades.
  run.Click(512, 562);  // Remove
  run.WaitFor("MESSAGE ~= nil", 1);
  run.Seconds(0.3f);
  run.TakeShot("question");
  run.Click(612, 470);  // No
  run.TakeShot("question closed");
  run.Seconds(1.0f);  // the veil fades, taking the clicks until it is gone
  run.Click(322, 562);  // Add again, with the field now empty
  run.WaitFor(StatusIs("PROFILES_NAME_EMPTY"), 1);
  run.Click(512, ListLine(0));  // choosing a player is no answer to that
  run.Expect(StatusIs("PROFILES_NAME_EMPTY"));
  run.Run();

  // The question's gold frame and its Yes button: there while it asks, gone
  // a few frames after No.
  const Shot asking = run.ReadShot("question"), closed = run.ReadShot("question closed");
  EXPECT_GT(asking.Brightness(229, 384), 450);
  EXPECT_GT(asking.Brightness(412, 470), 450);
  EXPECT_LT(closed.Brightness(229, 384), 150);
  EXPECT_LT(closed.Brightness(412, 470), 150);
}

// The credits roll once, fading out at the top of their rectangle and in at
// its bottom: the main menu comes a moment after their last line has gone,
// not after an empty sky. Then the options, with a box greyed out.
TEST_F(PlayThrough, CreditsEndAfterTheirLastLineAndADisabledBoxLooksDisabled) {
  const int kRollingShots = 6;
  MenuRun run(folders, app);
  run.ToTheMenuAs("Ada");
  run.Click(600, 574);  // Credits
  run.WaitFor("CREDITS ~= nil", 1);
  // Lines across the whole rectangle, a few moments apart.
  run.WaitFor("CREDITS.time >= 30", 40, 84);
  for (int i = 0; i < kRollingShots; ++i) {
    run.TakeShot("credits rolling " + std::to_string(i));
    run.Seconds(0.3f);
  }
  run.WaitFor("CREDITS.time >= CREDITS.roundTime - 3.5", 200, 84);  // the last line, not yet fading
  run.TakeShot("credits last line");
  run.WaitFor("CREDITS.time >= CREDITS.roundTime - 0.25", 4);
  run.TakeShot("credits gone");
  run.WaitFor("Game.current == 'CMainMenu'", 0.5f);
  run.Seconds(0.6f);
  run.Click(600, 418);  // Options
  run.WaitFor("Game.current == 'COptions'", 1);
  run.Seconds(0.6f);
  run.TakeShot("options");
  run.Run();

  // Text (white names, pale yellow headings) lies only where the credits
  // scroll; every line crosses the middle of the veil (x 402 to 622), where
  // the sky shows through it darkened, so no star passes for text there.
  auto textIn = [](const Shot& shot, int y0, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 402; x < 622; ++x)
        if (shot.Brightness(x, y) > 600) ++count;
    return count;
  };
  EXPECT_GT(textIn(run.ReadShot("credits last line"), 36, 676), 100);
  EXPECT_EQ(textIn(run.ReadShot("credits gone"), 36, 676), 0);

  // The veil lies on nothing a player looks at: the moon and the manor's
  // four windows show as the sky picture has them.
  const Shot sky = ReadShot((kSource / "data/texture/menu/background.png").string());
  const Shot rolled = run.ReadShot("credits rolling 0");
  for (int x = 735; x <= 845; x += 10) EXPECT_TRUE(NearColour(rolled.At(x, 150), sky.At(x, 150), 2)) << "moon " << x;
  for (int x = 152; x <= 328; x += 4) EXPECT_TRUE(NearColour(rolled.At(x, 425), sky.At(x, 425), 2)) << "windows " << x;

  // The lines fade out at the rectangle's top and in at its bottom: in the
  // rows along its edges no text shows, while the rows between hold lines.
  int middle = 0;
  for (int i = 0; i < kRollingShots; ++i) {
    SCOPED_TRACE("shot " + std::to_string(i));
    const Shot rolling = run.ReadShot("credits rolling " + std::to_string(i));
    EXPECT_EQ(textIn(rolling, 36, 46), 0) << "the top edge";
    EXPECT_EQ(textIn(rolling, 666, 676), 0) << "the bottom edge";
    middle += textIn(rolling, 200, 500);
  }
  EXPECT_GT(middle, 1000);

  // On this 4:3 desktop the wide screen box is greyed out, frame and all;
  // the full screen box above it keeps its gold frame.
  const Shot options = run.ReadShot("options");
  EXPECT_GT(options.Brightness(263, 410), 450) << "the full screen box's frame";
  EXPECT_LT(options.Brightness(263, 460), 350) << "the wide screen box's frame";
}

// The players' screen says where its bottom button leads: at the first start
// it quits the game; opened from the main menu with a player chosen it goes
// back there, and with nobody chosen it quits again. The name field takes
// every character from A grave to y diaeresis. The menu music, ended, starts
// again without a word in the log.
TEST_F(PlayThrough, ThePlayersScreenGoesBackWhereThereIsAMenuAndTakesAccentedNames) {
  MenuRun run(folders, app);
  auto leaveSays = [](const std::string& key) {
    return "PROFILES.leave:GetCaption():GetText() == GetString('" + key + "')";
  };
  // A Lua string of the bytes from..to, written with decimal escapes.
  auto bytes = [](int from, int to) {
    std::string text = "'";
    for (int c = from; c <= to; ++c) text += "\\" + std::to_string(c);
    return text + "'";
  };
  run.WaitFor("Game.current == 'CProfiles'", 10);
  run.Seconds(0.6f);
  run.Expect(leaveSays("MENU_QUIT"));
  run.Click(512, 490);
  for (int first = 0xC0; first < 0x100; first += 16) {
    for (int c = first; c < first + 16; ++c) run.Key(0xDE, c);
    run.Expect("PROFILES.field:GetText() == " + bytes(first, first + 15));
    run.Script("PROFILES.field:SetText('')");
  }
  run.Type("Zo");
  run.Key(0xDE, 0xEB);  // e diaeresis
  run.Click(322, 562);  // Add
  run.WaitFor("GM:GetCurrPlayer() ~= nil and GM:GetCurrPlayer().name == 'Zo\\235'", 1);
  run.Expect(leaveSays("MENU_QUIT"));  // the first start: no menu seen yet

  // The menu music ends; it starts again, and the log says nothing of it.
  run.WaitFor("GetCurrentMusicTrackName() == 'menu'", 1);
  run.Do([&run] {
    port::audio::fake::Stream* music = run.audio.StreamOf("data/music/menu.ogg");
    EXPECT_NE(music, nullptr);
    if (music) music->Finish();
    return true;
  });
  run.Frames(10);
  run.Do([&run] {
    port::audio::fake::Stream* music = run.audio.StreamOf("data/music/menu.ogg");
    EXPECT_TRUE(music && music->isPlaying()) << "the menu music again";
    return true;
  });

  run.Click(702, 562);  // Play
  run.WaitFor("Game.current == 'CMainMenu'", 1);
  run.Seconds(0.6f);
  run.Click(600, 496);  // Players
  run.WaitFor("Game.current == 'CProfiles'", 1);
  run.Seconds(0.6f);
  run.Expect(leaveSays("PROFILES_BACK"));
  run.Click(512, 706);  // Back
  run.WaitFor("Game.current == 'CMainMenu'", 1);
  bool backAtTheMenu = false;
  run.Do([&backAtTheMenu] {
    backAtTheMenu = true;
    return true;
  });
  run.Seconds(0.6f);
  run.Click(600, 496);
  run.WaitFor("Game.current == 'CProfiles'", 1);
  run.Seconds(0.6f);
  run.Click(512, 562);  // Remove
  run.WaitFor("MESSAGE ~= nil", 1);
  run.Seconds(0.3f);
  run.Click(412, 470);  // Yes
  run.WaitFor("GM:GetProfilesCount() == 0", 1);
  run.Expect(leaveSays("MENU_QUIT"));
  run.Seconds(1.0f);  // the question's veil fades, taking the clicks until it is gone
  run.Click(512, 706);  // Quit
  bool stillRunning = false;
  run.Frames(10);
  run.Do([&stillRunning] {
    stillRunning = true;
    return true;
  });
  run.Run();
  EXPECT_TRUE(backAtTheMenu) << "Back leaves the game running, on the menu";
  EXPECT_FALSE(stillRunning) << "Quit with nobody chosen ends the game";

  // The log declares the character set its rows are in: the name's letter is
  // the game's code page's byte.
  const std::string log = ReadText(save + "Log.html");
  EXPECT_EQ(log.find("<html>\n<head>\n<meta http-equiv=\"Content-Type\" "
                     "content=\"text/html; charset=windows-1252\">"),
            0u);
  EXPECT_NE(log.find("Lua: player added: Zo\xEB\t"), std::string::npos);
  EXPECT_EQ(log.find("music ended"), std::string::npos);
  EXPECT_EQ(log.find(">Error:</FONT>"), std::string::npos) << log;
}

// The hint's recharge goes through the door as it is, though the study is
// made before the hall goes: one still under way goes on from where it was,
// and one that was ready (after a visit to the menu) is ready in the study.
TEST_F(PlayThrough, TheHintsRechargeGoesThroughTheDoorAsItIs) {
  MenuRun run(folders, app);
  auto intoTheHall = [&run] {
    run.Click(600, 340);  // Play
    run.WaitFor("Game.current == 'CIntro'", 1);
    run.Seconds(0.6f);
    run.Click(512, 300);  // skips the intro
    run.WaitFor("LEVEL ~= nil and LEVEL.tag == 'Hall' and PANEL ~= nil", 2);
    run.Seconds(0.6f);
  };
  auto throughTheDoor = [&run] {
    run.Script("ProcessConsoleCommand('solve')");
    run.WaitFor("LEVEL.doorOpen == true", 2);
    run.Script("LEVEL:OnObjectMouseDown(play_field:GetObject('door'), 1)");
    run.WaitFor("LEVEL ~= nil and LEVEL.tag == 'Study' and PANEL ~= nil", 2);
    run.Seconds(1.0f);
  };
  const std::string ready = "PANEL.recharge == 0 and PANEL.hint:IsEnabled() and "
                            "PANEL.hintLabel:GetText() == GetString('PANEL_HINT')";

  run.ToTheMenuAs("Ada");
  intoTheHall();
  run.Click(950, 704);  // the hint
  run.WaitFor("PANEL.recharge > 11", 1);
  throughTheDoor();
  run.Expect("PANEL.recharge > 9.5 and PANEL.recharge < 11 and not PANEL.hint:IsEnabled()");

  // Another player: the hint, the menu and back, the hint ready again.
  run.Key(0x1B, 27);
  run.WaitFor("Game.current == 'CMainMenu'", 1);
  run.Seconds(0.6f);
  run.Click(600, 496);  // Players
  run.WaitFor("Game.current == 'CProfiles'", 1);
  run.Seconds(0.6f);
  run.Click(512, 490);
  run.Type("Bea");
  run.Click(322, 562);  // Add
  run.WaitFor("GM:GetCurrPlayer() ~= nil and GM:GetCurrPlayer().name == 'Bea'", 1);
  run.Click(702, 562);  // Play
  run.WaitFor("Game.current == 'CMainMenu'", 1);
  run.Seconds(0.6f);
  intoTheHall();
  run.Click(950, 704);
  run.WaitFor("PANEL.recharge > 11", 1);
  run.Key(0x1B, 27);
  run.WaitFor("Game.current == 'CMainMenu'", 1);
  run.Seconds(0.6f);
  run.Click(600, 340);  // Continue
  run.WaitFor("LEVEL ~= nil and LEVEL.tag == 'Hall' and PANEL ~= nil", 2);
  run.WaitFor(ready, 14, 84);
  throughTheDoor();
  run.Expect(ready);
  run.Run();
  EXPECT_EQ(ReadText(save + "Log.html").find(">Error:</FONT>"), std::string::npos);
}

// A name of sixteen of the widest letters fits wherever it is drawn: in the
// players' list, chosen or not (shortened there, with an ellipsis), in the
// name field and in the question that removes a player. A shortened line
// still chooses its player.
TEST_F(PlayThrough, ALongNameFitsWhereverItIsDrawn) {
  MenuRun run(folders, app);
  const std::string wide(16, 'W'), wider = "M" + std::string(15, 'W');
  run.WaitFor("Game.current == 'CProfiles'", 10);
  run.Seconds(0.6f);
  for (const std::string& name : {wide, wider}) {
    run.Click(512, 490);
    run.Type(name);
    run.Click(322, 562);  // Add
    run.WaitFor("GM:GetCurrPlayer() ~= nil and GM:GetCurrPlayer().name == '" + name + "'", 1);
  }
  run.Expect("PROFILES.list:GetSelectedName():sub(-1) == '\\133'");
  run.Click(512, 490);
  run.Type(wide);
  run.TakeShot("long names");
  run.Click(512, ListLine(0));
  run.WaitFor("GM:GetCurrPlayer().name == '" + wide + "'", 1);
  run.Click(512, 562);  // Remove
  run.WaitFor("MESSAGE ~= nil", 1);
  run.Seconds(0.3f);
  run.TakeShot("long name asked");
  run.Click(612, 470);  // No
  run.WaitFor("MESSAGE == nil", 1);
  run.Run();

  // Light (text) only inside a box's columns x0..x1 along rows y0..y1, and
  // some inside them.
  auto lightOutside = [](const Shot& shot, int y0, int y1, int x0, int x1, int margin) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0 - margin; x < x1 + margin; ++x)
        if ((x < x0 || x >= x1) && shot.Brightness(x, y) > 450) ++count;
    return count;
  };
  auto lightInside = [](const Shot& shot, int y0, int y1, int x0, int x1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (shot.Brightness(x, y) > 450) ++count;
    return count;
  };
  const Shot names = run.ReadShot("long names"), asked = run.ReadShot("long name asked");
  for (int line : {0, 1}) {
    SCOPED_TRACE("line " + std::to_string(line));
    const int top = ListLine(line) - 17;
    EXPECT_EQ(lightOutside(names, top, top + 34, 322, 703, 40), 0) << "past the selection bar's width";
    EXPECT_GT(lightInside(names, top, top + 34, 322, 703), 300);
  }
  EXPECT_EQ(lightOutside(names, 467, 513, 318, 707, 40), 0) << "past the name field";
  EXPECT_GT(lightInside(names, 467, 513, 330, 695), 300);
  EXPECT_EQ(lightOutside(asked, 330, 430, 222, 802, 120), 0) << "past the question's dialog";
}

// On a display without a mode of the game's size, full screen is refused
// whether asked for by the Options box or by Alt+Enter: the box stays
// clear, and a line under the boxes says why.
TEST_F(PlayThrough, FullScreenTheDisplayCannotTakeIsSaidOnTheOptionsScreen) {
  MenuRun run(folders, app);
  using port::os::fake::FakeDisplayInfo;
  run.display.modes = {FakeDisplayInfo::Mode(800, 600), FakeDisplayInfo::Mode(1280, 1024)};
  run.display.desktop = FakeDisplayInfo::Mode(1280, 1024);
  run.display.workArea = port::os::IntRect{0, 0, 1280, 1024};
  const std::string noteSays = "OPTIONS.fullScreenNote:GetText() == GetString('OPTIONS_NO_FULLSCREEN_MODE')";
  run.ToTheMenuAs("Ada");
  run.Click(600, 418);  // Options
  run.WaitFor("Game.current == 'COptions'", 1);
  run.Seconds(0.6f);
  run.Expect("not APP:IsFullScreen() and OPTIONS.fullScreen:GetState() == 0");
  run.Expect("OPTIONS.fullScreenNote:GetText() == ''");
  run.TakeShot("options before");
  run.Click(280, 410);  // Full screen
  run.Expect("not APP:IsFullScreen() and OPTIONS.fullScreen:GetState() == 0");
  run.Expect(noteSays);
  run.Seconds(0.2f);
  run.TakeShot("options refused");

  // Alt+Enter on another screen: the Options screen says so when it opens.
  run.Click(512, 590);  // Back
  run.WaitFor("Game.current == 'CMainMenu'", 1);
  run.Script("Game.fullScreenRefused = nil");
  run.Do([&run] {
    run.keys.SetDown(0x12);
    run.events.PushKey(PlatformMsg::SysKeyDown, 0x12, 0);
    run.events.PushKey(PlatformMsg::SysKeyDown, 0x0D, 13);
    run.events.PushKey(PlatformMsg::SysKeyUp, 0x0D, 0);
    return true;
  });
  run.Frames(3);
  run.Do([&run] {
    run.keys.SetDown(0x12, false);
    run.events.PushKey(PlatformMsg::KeyUp, 0x12, 0);
    return true;
  });
  run.Frames(3);
  run.Expect("not APP:IsFullScreen() and Game.fullScreenRefused == true");
  run.Click(600, 418);  // Options
  run.WaitFor("Game.current == 'COptions'", 1);
  run.Seconds(0.6f);
  run.Expect("OPTIONS.fullScreen:GetState() == 0 and " + noteSays);
  run.Run();

  // The box is drawn clear, as it was before the click (no tick across its
  // middle), and the line under the boxes is there.
  const Shot before = run.ReadShot("options before"), refused = run.ReadShot("options refused");
  for (int dx = -8; dx <= 8; dx += 4) {
    EXPECT_LT(refused.Brightness(280 + dx, 410), 250) << dx;
    EXPECT_EQ(refused.At(280 + dx, 410), before.At(280 + dx, 410)) << dx;
  }
  auto lightIn = [](const Shot& shot) {
    int count = 0;
    for (int y = 538; y < 562; ++y)
      for (int x = 212; x < 812; ++x)
        if (shot.Brightness(x, y) > 450) ++count;
    return count;
  };
  EXPECT_EQ(lightIn(before), 0);
  EXPECT_GT(lightIn(refused), 100) << "the line under the boxes";
}

}  // namespace
