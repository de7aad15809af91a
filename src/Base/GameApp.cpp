// The game application's start-up, frame, focus, messages and exit. The
// cursors are in GameApp_Cursors.cpp, the script names in wrap_GameApp.cpp.
#include "src/Base/GameApp.h"

extern "C" {
#include <lua.h>
}

#include "Kestrum/Core/CConsole.h"
#include "Kestrum/Core/Constants.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CMouseHolder.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/hgeFont.h"
#include "platform/DisplayModes.h"
#include "platform/GameLog.h"
#include "platform/SaveFolder.h"
#include "port/os/Paths.h"
#include "resources/CResourceManager.h"
#include "resources/CStringTable.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Screens/Level/PlayField/CFactory.h"

namespace {

constexpr float kLogicalWidth = 1024.0f;
constexpr float kLogicalHeight = 768.0f;

const char kConstantsScript[] = "data/Scripts/Constants.lua";
const char kCollectorsEditionFolder[] = "Narvelo Game Studios\\Ombrisca - Teralune\\CE\\";
const char kStandardEditionFolder[] = "Narvelo Game Studios\\Ombrisca - Teralune\\SE\\";
const char kDefaultTitle[] = "Ombrisca: Teralune Collector's Edition";
const char kIconResource[] = "101";
const char kResourceScript[] = "data\\Resource\\main.res";
const char kStringTable[] = "data\\text\\strings.txt";
const char kUsersFile[] = "data\\users.xml";
const char kFallbackSaveFolder[] = "saves/";

const char kMainFont[] = "data/Font/main.fnt";
const char kInventoryFont[] = "data/Font/inventory.fnt";
const char* const kStartupFonts[] = {kMainFont, "data/Font/menu_font.fnt", "data/Font/Rockwell.fnt",
                                     kInventoryFont, "data/Font/notebook.fnt"};

bool HasGameManager() { return Kestrum::CSingleton<CGameManager>::HasInstance(); }
CGameManager& GameManager() { return Kestrum::CSingleton<CGameManager>::Instance(); }

lua_State* ScriptState() { return Kestrum::CScriptManager::Instance().GetState(); }

void SetNumberGlobal(const char* name, float value) {
  lua_State* L = ScriptState();
  lua_pushnumber(L, value);
  Kestrum::CScriptManager::SetRawGlobal(L, name);
}

// The constants script's edition flag; nil counts as false.
bool IsCollectorsEdition() {
  lua_State* L = ScriptState();
  Kestrum::CScriptManager::PushRawGlobal(L, "IS_COLLECTORS_EDITION");
  const bool on = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return on;
}

// Sets RunInBackground back once the second after a focus loss has passed;
// the action may outlive the application, so it looks for one when it fires.
void StopRunningInBackground() {
  ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance();
  if (engine != nullptr && engine->GetHGE() != nullptr) engine->GetHGE()->SetBoolState(RunInBackground, false);
}

}  // namespace

GameApp::GameApp() {
  // The first use of the script host: every start-up binding runs here.
  RegisterBitwiseFunctions();

  mScreenWidth = kLogicalWidth;
  mScreenHeight = kLogicalHeight;
  mDeviceWidth = kLogicalWidth;
  mDeviceHeight = kLogicalHeight;
  ChooseFullscreenMode(kLogicalWidth, kLogicalHeight, mDeviceWidth, mDeviceHeight, true);
  SetNumberGlobal("SCR_W", mScreenWidth);
  SetNumberGlobal("SCR_H", mScreenHeight);

  // No engine part exists yet: an error here is logged and kept for the
  // console, which shows it once it exists.
  Kestrum::CScriptManager::Instance().RunFile(kConstantsScript);

  // With no save folder the player's files go into a folder of their own
  // beside the game, never into its data folder or over its shipped app.ini.
  // A folder that holds the players' files stays theirs.
  mSaveFolder = FindSaveFolder(IsCollectorsEdition() ? kCollectorsEditionFolder : kStandardEditionFolder,
                               port::os::paths::ApplicationFolder() + kFallbackSaveFolder, kUsersFile);
  mIcon = kIconResource;
  mVersion = Kestrum::BuildStamp();
  mTitle = kDefaultTitle;
  mResourceFile = kResourceScript;
  // Game objects made by screens and the play field are the game's.
  SetFactory(std::make_shared<Kestrum::CFactory>());
}

GameApp::~GameApp() {
  if (HasGameManager()) GameManager().DetachScreens();
  // Entities call the scripts as they go (a screen's OnDefaultBeforeDestroy),
  // and the scripts reach this application through APP: they go here, while
  // the whole application is still there, not in the engine's own end (which
  // then finds no manager and reports as before).
  delete mEntityManager;
  mEntityManager = nullptr;
  SetCursor(nullptr);
  mCursors.clear();
  FreeSystemCursors();
  // Delayed script calls may outlive the application (the global timer is
  // the game manager's): they find no APP rather than a dangling one.
  if (mScriptsReady && Kestrum::CScriptManager::HasInstance()) {
    lua_State* L = Kestrum::CScriptManager::Instance().GetState();
    lua_pushnil(L);
    Kestrum::CScriptManager::SetRawGlobal(L, "APP");
  }
}

void GameApp::SettingsApplied() {
  CStringTable& strings = CStringTable::GetInstance();
  strings.Load(kStringTable);
  const char* titleKey = IsCollectorsEdition() ? "TITLE_CE" : "TITLE_SE";
  if (strings.HasString(titleKey)) {
    mTitle = strings.GetString(titleKey);
    if (mHGE != nullptr) mHGE->SetStringState(Title, mTitle.c_str());
  }
}

bool GameApp::Init() {
  if (!CApplication::Init()) return false;

  CStringTable& strings = CStringTable::GetInstance();
  if (strings.IsCorrupted()) {
    GameLog::Instance().Warning("strings.txt is corrupted, last valid string:\n" + strings.GetLastValidString());
  }
  SetCursorMode(Kestrum::CURSOR_CUSTOM);

  // Runs GameInit.lua.
  CGameManager& manager = GameManager();
  manager.SetUsersFile(kUsersFile);
  manager.LoadProfiles();

  mScriptsReady = true;
  BindGameApp();
  lua_State* L = ScriptState();
  luabind::object(L, this).push(L);
  Kestrum::CScriptManager::SetRawGlobal(L, "APP");
  luabind::object(L, Kestrum::CMouseHolder::Instance()).push(L);
  Kestrum::CScriptManager::SetRawGlobal(L, "MouseHolder");

  // Created hidden; it calls the scripts' RegisterConsoleCommands.
  Kestrum::CConsole::Instance();
  LoadFonts();

  Kestrum::CScriptManager::Instance().CallFunction("InitResources");

  mHGE->SetBoolState(RunInBackground, true);
  mHGE->SetBoolState(TextureClamp, false);
  mDrawCursor = false;
  SetCustomCursor("CursorDefault");

  Kestrum::CScriptManager::Instance().CallFunction("StartApplication");
  return true;
}

// Every font stays cached for the whole run; a font without a file is not
// cached and gets no settings.
void GameApp::LoadFonts() {
  Kestrum::CResourceManager& cache = Kestrum::CResourceManager::GetInstance();
  for (const char* file : kStartupFonts) {
    hgeFont* font = cache.GetFont(file, true, false).Get();
    if (font != nullptr && file == kMainFont) font->scale = 0.7f;
  }
  if (hgeFont* inventory = cache.GetFont(kInventoryFont).Get()) inventory->tracking = -6.0f;
}

bool GameApp::Frame(float dt) {
  if (!mPendingCursor.empty()) {
    const float remaining = mPendingCursorDelay - dt;
    if (remaining <= 0.0f) {
      mPendingCursorDelay = 0.0f;
      const std::string name = mPendingCursor;
      mPendingCursor.clear();
      SetCustomCursor(name);
    } else {
      mPendingCursorDelay = remaining;
    }
  }
  if (HasGameManager()) GameManager().UpdateGlobalTimer(dt);
  return CApplication::Frame(dt);
}

bool GameApp::Render() {
  CApplication::Render();
  mDebugText.clear();
  return false;
}

bool GameApp::FocusLost() {
  CApplication::FocusLost();
  if (!mScriptsReady) return false;
  Kestrum::CScriptManager::Instance().CallFunction("AppFocusLost");
  // The frames go on for one more second, so that what the scripts started
  // on the focus loss can finish.
  if (mHGE != nullptr) mHGE->SetBoolState(RunInBackground, true);
  GameManager().GetGlobalTimer().Add(&StopRunningInBackground, 1.0f, "GameApp::FocusLost: run in background ends",
                                     false, 0.0f, Kestrum::Timer::DEFAULT_LIFE, false);
  return false;
}

bool GameApp::FocusGain() {
  CApplication::FocusGain();
  if (mScriptsReady) Kestrum::CScriptManager::Instance().CallFunction("AppFocusGain");
  return false;
}

void GameApp::FullScreenChange() {
  if (mScriptsReady) Kestrum::CScriptManager::Instance().CallFunction("FullScreenChange");
  if (!HasGameManager()) return;
  if (Kestrum::SPlayer* player = GameManager().GetCurrPlayer()) player->preferences.fullScreen = IsFullScreen();
}

void GameApp::DisplayMessage(const std::string& caption, const std::string& text) {
  if (mScriptsReady) {
    Kestrum::CScriptManager::Instance().CallFunction("DisplayMessage", caption, text);
  } else {
    CApplication::DisplayMessage(caption, text);
  }
}

bool GameApp::Exit() {
  PerformExit();
  return false;
}

bool GameApp::PerformExit() {
  mQuit = true;
  if (mHGE != nullptr) mHGE->WriteIniInt("SYSTEM", "Windowed", mHGE->GetBoolState(Windowed) ? 1 : 0);
  return HasGameManager() ? GameManager().SavePlayers() : true;
}

float GameApp::GetCurrentTime() { return mHGE != nullptr ? mHGE->GetElapsedTime() : 0.0f; }
