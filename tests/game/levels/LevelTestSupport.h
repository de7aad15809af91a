#pragma once
// A test level driven by synthetic mouse input through the real kernel: the
// game's factory, a game manager over a recording host, every start-up
// binding, and a data folder the test writes: GameInit.lua with a recorder
// that scripts note their calls into, the three screen scripts of a level,
// a level script and a few images with known opaque and transparent texels.
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Core/ScriptConsole.h"
#include "Kestrum/Core/ScriptMadeObjects.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "Kestrum/Core/Singleton.h"
#include "port/testing/ImageFixtures.h"
#include "resources/CResourceManager.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/StartupBindings.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/CScriptedGameScreen.h"
#include "src/Screens/Level/PlayField/CFactory.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "src/Screens/Level/PlayField/CPlayField.h"
#include "ZOLTFramework/EntityManager.h"
#include "tests/framework/engine/EngineFixture.h"
#include "tests/framework/script/ScriptTestSupport.h"
#include "tests/game/manager/GameManagerTestSupport.h"

namespace level_test {

using port::os::PlatformMsg;
using Lines = std::vector<std::string>;

// The recorder every script notes into: calls is the journal of events,
// frame_calls the calls made every frame (kept apart, as they come each
// frame), Class a callable class whose instances keep the class name and
// the screen they were made with.
constexpr const char* kGameInit = R"lua(
calls = {}
frame_calls = {}
function note(text) calls[#calls + 1] = text end
function nameof(o) if o == nil then return 'nil' end return o:GetName() end
function Class(tag)
  local cls = { tag = tag }
  cls.__index = cls
  return setmetatable(cls, { __call = function(c, className, screen)
    local o = setmetatable({ className = className, screen = screen }, c)
    note(tag .. ' new ' .. className .. (screen and ' with screen' or ''))
    if o.Init then o:Init() end
    return o
  end })
end
hint_names = {}
function GetAdditionalHintObjects(list) for _, n in ipairs(hint_names) do list:push_back(n) end end
function PlayHintComposition(o) note('hint ' .. nameof(o)) end
)lua";

// A level class that notes every call it gets.
constexpr const char* kLevelScript = R"lua(
note('level file')
CLevelTest = Class('level')
function CLevelTest:OnDefaultLoaded() note('loaded') end
function CLevelTest:OnDefaultDestroy() note('destroy') end
function CLevelTest:OnDefaultButtonPress(n) note('button ' .. n) end
function CLevelTest:OnButtonEnter(n) note('button enter ' .. n) end
function CLevelTest:OnButtonLeave(n) note('button leave ' .. n) end
function CLevelTest:OnDefaultMouseMove(p, c)
  frame_calls[#frame_calls + 1] = 'move ' .. p.x .. ',' .. p.y .. ' ' .. c.x .. ',' .. c.y
end
function CLevelTest:OnUpdateCursorOverObject(o) frame_calls[#frame_calls + 1] = 'cursor ' .. nameof(o) end
function CLevelTest:OnDefaultUpdate(dt) frame_calls[#frame_calls + 1] = 'update' end
function CLevelTest:OnDefaultObjectMouseEnter(o) note('enter ' .. nameof(o)) end
function CLevelTest:OnDefaultObjectMouseLeave(o) note('leave ' .. nameof(o)) end
function CLevelTest:OnDefaultToolApply(tool, o)
  if o == nil then note('apply "' .. tool .. '"') else note('apply ' .. tool .. ' ' .. nameof(o)) end
end
function CLevelTest:OnObjectMouseDown(o, button) note('down ' .. nameof(o) .. ' ' .. button) end
function CLevelTest:OnDefaultObjectMouseUp(o) note('up ' .. nameof(o)) end
function CLevelTest:OnDefaultToolFound(o) note('found ' .. nameof(o)) end
)lua";

// The script of one of the level's screens: every callback noted with the
// tag, the updates counted apart.
inline std::string ScreenScript(const std::string& className, const std::string& tag) {
  const std::string c = className;
  return c + " = Class('" + tag + "')\n" +
         "screen_updates = screen_updates or {}\n"
         "function " + c + ":OnDefaultUpdate(dt) screen_updates['" + tag + "'] = (screen_updates['" + tag +
         "'] or 0) + 1 end\n"
         "function " + c + ":OnDefaultObjectMouseEnter(o) note('" + tag + " enter ' .. nameof(o)) end\n"
         "function " + c + ":OnDefaultObjectMouseLeave(o) note('" + tag + " leave ' .. nameof(o)) end\n"
         "function " + c + ":OnObjectMouseDown(...) note('" + tag + " down ' .. nameof(...) .. ' ' .. select('#', ...)) end\n"
         "function " + c + ":OnDefaultObjectMouseUp(o) note('" + tag + " up ' .. nameof(o)) end\n"
         "function " + c + ":OnDefaultGainFocus() note('" + tag + " gain') end\n"
         "function " + c + ":OnDefaultLostFocus() note('" + tag + " lost') end\n"
         "function " + c + ":OnDefaultButtonPress(n) note('" + tag + " button ' .. n) end\n"
         "function " + c + ":OnDefaultButtonDepress(n) note('" + tag + " depress ' .. n) end\n"
         "function " + c + ":OnDefaultButtonMouseEnter(n) note('" + tag + " button enter ' .. n) end\n"
         "function " + c + ":OnDefaultButtonMouseLeave(n) note('" + tag + " button leave ' .. n) end\n"
         "function " + c + ":OnListboxClicked(l, i) note('" + tag + " listbox ' .. l .. ' ' .. i) end\n"
         "function " + c + ":OnDefaultBeforeDestroy() note('" + tag + " before destroy') end\n";
}

constexpr const char* kLevelFile = "data/Scripts/Levels/Test.lua";


class LevelTest : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
    Kestrum::InstallScriptConsole(&console);
    RegisterStartupBindings();
    CPlayField::SetTrackObjectUnderMouse(false);

    port::os::paths::CreateFolders(appFolder + "data/Scripts/Screens/");
    port::os::paths::CreateFolders(appFolder + "data/Scripts/Levels/");
    port::os::paths::CreateFolders(appFolder + "data/texture/");
    WriteData("data/Scripts/GameInit.lua", kGameInit);
    WriteData("data/Scripts/Screens/Inventory.lua", ScreenScript("CInventory", "inv"));
    WriteData("data/Scripts/Screens/Panel.lua", ScreenScript("CPanel", "panel"));
    WriteData("data/Scripts/Screens/MetaInventory.lua", ScreenScript("CMetaInventory", "meta"));
    WriteData(kLevelFile, kLevelScript);
    // 40x40 opaque; 20x20 with an opaque frame 5 texels wide around a
    // transparent middle.
    WriteImage("big.png", 40, 40, [](int, int) { return true; });
    WriteImage("ring.png", 20, 20, [](int x, int y) { return x < 5 || x >= 15 || y < 5 || y >= 15; });
    WriteImage("icon.png", 20, 20, [](int, int) { return true; });

    ShipIni("[SYSTEM]\nWindowed=1\n");
    app = std::make_unique<engine_test::TestApp>();
    Configure(*app);
    ASSERT_TRUE(app->Init());
    app->SetFactory(std::make_shared<Kestrum::CFactory>());

    auto recording = std::make_unique<manager_test::RecordingHost>();
    recording->saveFolder = saveFolder;
    Kestrum::CSingleton<CGameManager>::Instance().SetHost(std::move(recording));
    Kestrum::CSingleton<CGameManager>::Instance().SetUsersFile("data\\users.xml");
  }

  void TearDown() override {
    // Every entity first, while the scripts they call as they go are there;
    // then the textures the scripts asked for, which this kernel made.
    std::vector<ZOLTFramework::CEntity*> all = app->GetEntityManager()->GetEntities();
    const std::vector<ZOLTFramework::CEntity*>& pending = app->GetEntityManager()->GetPending();
    all.insert(all.end(), pending.begin(), pending.end());
    for (ZOLTFramework::CEntity* entity : all) entity->Destroy();
    Frame(2);
    // What a script made and gave to no owner holds textures too.
    Kestrum::script_made::DeleteUnclaimed();
    Kestrum::CResourceManager::GetInstance().Clear();
    app.reset();
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    Kestrum::InstallScriptConsole(nullptr);
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
  }

  void WriteData(const std::string& path, const std::string& text) { engine_test::WriteFile(appFolder + path, text); }

  template <class Opaque>
  void WriteImage(const std::string& name, int width, int height, Opaque opaque) {
    std::vector<uint32_t> argb;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) argb.push_back(opaque(x, y) ? 0xFFFFFFFFu : 0x00FFFFFFu);
    const std::vector<uint8_t> png = port::testing::PngBytes(width, height, argb);
    engine_test::WriteFile(appFolder + "data/texture/" + name, std::string(png.begin(), png.end()));
  }

  // load_level from a script, then one frame so that the level's parts join.
  CLevelScreen* LoadLevel(const std::string& className = "CLevelTest") {
    Run("load_level('" + className + "', '" + kLevelFile + "')");
    Frame();
    return dynamic_cast<CLevelScreen*>(Kestrum::CSingleton<CGameManager>::Instance().GetCurrentScreen());
  }

  // An object of the play field centred on (x, y).
  void Place(const std::string& name, const std::string& image, int x, int y, float z) {
    Run("play_field:CreateObject('" + name + "', CreateAnimationByTextureName('data/texture/" + image + "'), " +
        std::to_string(x) + ", " + std::to_string(y) + ", " + Number(z) + ", 0, 1, 1)");
  }
  // The same on one of the level's screens: "GetInventory", "GetPanel"...
  void PlaceOn(const std::string& getter, const std::string& name, int x, int y) {
    Run("play_field:GetLevelScreen():" + getter + "():CreateObject('" + name +
        "', CreateAnimationByTextureName('data/texture/icon.png'), " + std::to_string(x) + ", " +
        std::to_string(y) + ", 0, 0, 1, 1)");
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      app->quitAfter = app->frames + 1;
      app->mQuit = false;
      app->Run();
    }
  }
  void MoveTo(int x, int y) {
    mouseX = x;
    mouseY = y;
    events.PushMouse(PlatformMsg::MouseMove, x, y);
  }
  // 1 left, 2 right.
  void Press(int button = 1) {
    events.PushMouse(PlatformMsg::ButtonDown, mouseX, mouseY, button);
    keyboard.buttons |= static_cast<unsigned>(button);
  }
  void Release(int button = 1) {
    events.PushMouse(PlatformMsg::ButtonUp, mouseX, mouseY, button);
    keyboard.buttons &= ~static_cast<unsigned>(button);
  }

  void Run(const std::string& code) { Kestrum::CScriptManager::Instance().DoString(code); }
  lua_State* State() { return Kestrum::CScriptManager::Instance().GetState(); }
  // A Lua expression's value as text ("nil" for nil).
  std::string Eval(const std::string& expression) {
    Run("eval_result = tostring(" + expression + ")");
    lua_getglobal(State(), "eval_result");
    const char* text = lua_tostring(State(), -1);
    std::string result = text ? text : "";
    lua_pop(State(), 1);
    return result;
  }
  // The journal of a script list since the last call, emptied.
  Lines Take(const char* list = "calls") {
    Lines taken;
    lua_State* L = State();
    lua_getglobal(L, list);
    const int count = static_cast<int>(lua_rawlen(L, -1));
    for (int i = 1; i <= count; ++i) {
      lua_rawgeti(L, -1, i);
      taken.push_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    Run(std::string(list) + " = {}");
    return taken;
  }
  int RowsWith(const std::string& level, const std::string& part) const {
    int count = 0;
    for (const std::string& row : Rows())
      count += row.rfind(level + ": ", 0) == 0 && row.find(part) != std::string::npos;
    return count;
  }
  // Script errors carry a traceback with tabs, which Rows() does not read.
  int ErrorCount() const {
    const std::string log = engine_test::ReadFile(saveFolder + "Log.html");
    int count = 0;
    for (auto at = log.find(kErrorRow); at != std::string::npos; at = log.find(kErrorRow, at + 1)) ++count;
    return count;
  }
  static constexpr const char* kErrorRow = "<FONT color=\"red\">Error:</FONT>";

  static std::string Number(float value) {
    std::string text = std::to_string(value);
    return text;
  }

  std::unique_ptr<engine_test::TestApp> app;
  script_test::CountingConsole console;
  int mouseX = 0, mouseY = 0;
};

}  // namespace level_test
