/*
 * Builds and runs one level screen. The constructor attaches a play field and three scripted
 * screens under the level, then runs the level's script, makes its script object and logs the load
 * time. Focus changes pause and resume the parts and the timer. Button events go to the script
 * object, and destroyed parts are dropped from the watched pointers. LoadLevel makes the level
 * current and ends with a protected OnDefaultLoaded call.
 */
#include "src/Screens/Level/CLevelScreen.h"

#include <chrono>
#include <cstdio>

#include "Kestrum/Core/CConsole.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/Singleton.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "platform/GameLog.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Screens/Level/CScriptedGameScreen.h"
#include "src/Screens/Level/ScriptObject.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "src/Screens/Level/PlayField/CPlayField.h"

namespace {

// Constructing the screen already runs its script file and makes its script object; attaching puts
// it under the level.
CScriptedGameScreen* AttachScreen(CLevelScreen* level, const char* scriptFile, const char* className) {
  auto* screen = new CScriptedGameScreen(scriptFile, className);
  screen->AttachTo(level);
  return screen;
}

// Milliseconds shown as seconds with %g: 1234 ms gives "1.234", and 250 ms gives "0.25".
std::string SecondsText(std::chrono::steady_clock::duration elapsed) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(ms) / 1000.0);
  return text;
}

// Arguments: the level's script object. Unprotected: the caller runs it
// under lua_pcall.
int CallLoadedStep(lua_State* L) {
  // If OnDefaultLoaded is missing, nil is called, which raises a Lua error that LoadLevel's
  // lua_pcall turns into a false result.
  lua_getfield(L, 1, "OnDefaultLoaded");
  lua_pushvalue(L, 1);
  lua_call(L, 1, 0);
  return 0;
}

}  // namespace

CLevelScreen::CLevelScreen(const std::string& className, const std::string& scriptFile) : CGameScreen(className) {
  // The play field comes first and is given this level at once, before the level's script object
  // exists. Until that object exists, the play field's calls to it are dropped.
  auto* playField = new CPlayField(this);
  playField->SetName(scriptFile);
  playField->AttachTo(this);
  mPlayField = playField;
  // The screens' scripts run before the level's own.
  mInventory = AttachScreen(this, "data/Scripts/Screens/Inventory.lua", "CInventory");
  mPanel = AttachScreen(this, "data/Scripts/Screens/Panel.lua", "CPanel");
  mMetaInventory = AttachScreen(this, "data/Scripts/Screens/MetaInventory.lua", "CMetaInventory");

  // Wall time: the processor time of this thread would leave out the files.
  const auto start = std::chrono::steady_clock::now();
  Kestrum::CScriptManager::Instance().RunFile(scriptFile);
  mLuaObject = level::MakeScriptObject(className, className);
  // Players are saved only when a game manager exists. The logged time covers the script run, the
  // object making and this save.
  if (Kestrum::CSingleton<CGameManager>::HasInstance()) Kestrum::CSingleton<CGameManager>::Instance().SavePlayers();
  const std::string line =
      "Time loading '" + scriptFile + "':   " + SecondsText(std::chrono::steady_clock::now() - start);
  GameLog::Instance().Info(line);
  Kestrum::ConsolePrint(line);
}

CLevelScreen::~CLevelScreen() {
  // Dropping the script object first turns every later CallScript into a no-op, since CallScript
  // checks is_valid.
  mLuaObject = luabind::object();
  // Qualified, so every live play field still pointing to this level lets it go before the base
  // class leaves its own lists.
  CLevelScreen::LeaveLists();
}

void CLevelScreen::LeaveLists() {
  CPlayField::ForgetLevelScreen(this);
  CGameScreen::LeaveLists();
}

void CLevelScreen::BeforeDelete() {
  CallScript("OnDefaultDestroy");
  CGameScreen::BeforeDelete();
}

void CLevelScreen::LostFocus() {
  // Order on losing focus: the play field stops; then the panel and inventory each get their own
  // lost-focus call, made non-virtually, and stop. After that the timer pauses, and the base class
  // reacts last.
  if (CPlayField* playField = GetPlayField()) playField->Stop();
  for (CScriptedGameScreen* screen : {GetPanel(), GetInventory()}) {
    if (!screen) continue;
    screen->CScriptedGameScreen::LostFocus();
    screen->Stop();
  }
  GetTimer().SetPaused(true);
  CScreenEntity::LostFocus();
}

void CLevelScreen::GainFocus() {
  // Gaining focus runs the other way: the base class first, then the timer, the play field, the
  // panel and the inventory.
  CScreenEntity::GainFocus();
  GetTimer().SetPaused(false);
  if (CPlayField* playField = GetPlayField()) playField->Go();
  if (CScriptedGameScreen* panel = GetPanel()) panel->Go();
  if (CScriptedGameScreen* inventory = GetInventory()) inventory->Go();
}

void CLevelScreen::ButtonPress(const std::string& buttonName) { CallScript("OnDefaultButtonPress", buttonName); }

void CLevelScreen::ButtonMouseEnter(const std::string& buttonName) {
  // The method is optional in the script class and is called only when present.
  if (Kestrum::CScriptManager::Instance().HasMethod(mLuaObject, "OnButtonEnter"))
    CallScript("OnButtonEnter", buttonName);
}

void CLevelScreen::ButtonMouseLeave(const std::string& buttonName) {
  if (Kestrum::CScriptManager::Instance().HasMethod(mLuaObject, "OnButtonLeave"))
    CallScript("OnButtonLeave", buttonName);
}

void CLevelScreen::OnChildDestroyed(ZOLTFramework::CEntity* child) {
  // A part destroyed on its own is forgotten at once, as it may be deleted
  // before the level. Parts going with the level stay known until then.
  if (!IsDestroyed()) {
    if (child == GetPlayField()) {
      // The play field is told to drop this level before the pointer to it is cleared.
      GetPlayField()->ForgetLevelScreen();
      mPlayField = nullptr;
    }
    if (child == GetPanel()) mPanel = nullptr;
    if (child == GetInventory()) mInventory = nullptr;
    if (child == GetMetaInventory()) mMetaInventory = nullptr;
  }
  CGameScreen::OnChildDestroyed(child);
}

void CLevelScreen::DestroySelfImpl() {
  const CPlayField* playField = GetPlayField();
  // The object list is copied before Destroy, so the loop below does not read the play field's
  // lists once the level is being torn down.
  const std::vector<CGameObject*> objects = playField ? playField->GetObjects() : std::vector<CGameObject*>();
  Destroy();
  for (CGameObject* object : objects) object->ResetParticleSystem();
}

template <class... Args>
void CLevelScreen::CallScript(const std::string& method, const Args&... args) {
  // Calls stop once the entity's life has ended, or when the class call produced nil.
  if (!LifeEnded() && mLuaObject.is_valid()) Kestrum::CScriptManager::Instance().CallMethod(mLuaObject, method, args...);
}

bool LoadLevel(lua_State* L, const std::string& className, const std::string& scriptFile) {
  auto* level = new CLevelScreen(className, scriptFile);
  // The level is already the current screen when OnDefaultLoaded runs.
  Kestrum::CSingleton<CGameManager>::Instance().SetCurrentScreen(level);
  const luabind::object script = level->GetLuaObject();
  // With no script object there is nothing to tell, and the load counts as done.
  if (!script.is_valid()) return true;
  lua_pushcfunction(L, &CallLoadedStep);
  script.push(L);
  // Message handler index 0, so no traceback is added to the error.
  return lua_pcall(L, 1, 0, 0) == LUA_OK;
}
