/*
 * Builds the game manager and its script-facing options. The constructor makes the application
 * host, binds this object to the Lua global GM, runs GameInit.lua, and only then writes the
 * constant globals, so the script cannot read them while it runs; the destructor clears GM again.
 * Each option getter reads the current player's preferences and falls back to a fixed default
 * without one. Each setter first pushes the value to the host, then stores it on the current
 * player if there is one.
 */
#include "src/Base/GameManager/CGameManager.h"

#include <exception>

#include "Kestrum/Core/CApplication.h"
#include "Kestrum/Core/ScriptManager.h"
#include "ZOLTFramework/ClampNumber.h"
#include "platform/GameLog.h"

namespace {

// Run once per manager, from the constructor, after GM is set.
const char kGameInitScript[] = "data/Scripts/GameInit.lua";

// Set after GameInit.lua has run.
const std::pair<const char*, const char*> kConstants[] = {
    {"MAIN_FONT", "data/Font/main.fnt"},
    {"MENU_FONT", "data/Font/menu_font.fnt"},
    {"PLAYER_LIST_FONT", "data/Font/comics_font.fnt"},
    {"COMICS_FONT", "data/Font/Rockwell.fnt"},
    {"MONOLOG_FONT", "data/Font/monolog_font.fnt"},
    {"INVENTORY_FONT", "data/Font/inventory.fnt"},
    {"NOTEBOOK_FONT", "data/Font/notebook.fnt"},
    {"NEWSPAPER_FONT", "data/Font/Book_old_style_20.fnt"},
    {"COLLECTION_FONT", "data/Font/numbers_collection.fnt"},
    {"PLAYER_NAME_FONT", "data/Font/Rockwell.fnt"},
    {"COLLECTORS_EDITION_OPENED", "CollectorsEditionOpened"},
    {"COLLECTORS_EDITION_COMPLETED", "CollectorsEditionCompleted"},
    {"COMPLETE_QUEST", "CompleteMainQuest"},
    {"PLAY_MODE", "ChosedPlayMode"},
    {"EXPERT_MODE", "Expert"},
    {"REGULAR_MODE", "Regular"},
};

// Reported by both volume getters while no player is current; ApplyDefaultsWithoutPlayer also
// sends 0.5 to the audio.
constexpr float kVolumeWithoutPlayer = 0.5f;

}  // namespace

CGameManager::CGameManager() : mHost(Kestrum::MakeApplicationHost()) {
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  lua_State* L = host.GetState();
  try {
    // A failure here is logged and construction goes on, so GameInit.lua still runs, only without
    // GM.
    luabind::object(L, this).push(L);
    Kestrum::CScriptManager::SetRawGlobal(L, "GM");
  } catch (const std::exception& e) {
    // Only when the script class was never registered.
    GameLog::Instance().Error(std::string("Cannot set the script global GM: ") + e.what());
  }
  host.RunFile(kGameInitScript);
  PublishConstants();
}

CGameManager::~CGameManager() {
  // Scripts that outlive the manager find no GM rather than a dangling one.
  if (!Kestrum::CScriptManager::HasInstance()) return;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  lua_pushnil(L);
  Kestrum::CScriptManager::SetRawGlobal(L, "GM");
}

// Each entry is a plain string global, so a script compares against these names rather than
// literal paths or state keys.
void CGameManager::PublishConstants() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // Raw writes: GameInit.lua may have guarded the globals table.
  for (const auto& [name, value] : kConstants) {
    lua_pushstring(L, value);
    Kestrum::CScriptManager::SetRawGlobal(L, name);
  }
}

float CGameManager::GetMusicVolume() const {
  return mCurrentPlayer ? mCurrentPlayer->preferences.musicVolume : kVolumeWithoutPlayer;
}

// Kept in the audio's range, a NaN as silence: the player's file and the
// Options sliders read the stored value back.
void CGameManager::SetMusicVolume(float volume) {
  volume = ZOLTFramework::ClampNumber(volume, 0.0f, 1.0f);
  mHost->SetMusicVolume(volume);
  if (mCurrentPlayer) mCurrentPlayer->preferences.musicVolume = volume;
}

float CGameManager::GetSoundVolume() const {
  return mCurrentPlayer ? mCurrentPlayer->preferences.soundVolume : kVolumeWithoutPlayer;
}

void CGameManager::SetSoundVolume(float volume) {
  // Same clamp as music: a slider value of 1.3 reaches both the audio and the preferences as 1.0.
  volume = ZOLTFramework::ClampNumber(volume, 0.0f, 1.0f);
  mHost->SetSoundVolume(volume);
  if (mCurrentPlayer) mCurrentPlayer->preferences.soundVolume = volume;
}

bool CGameManager::GetFullScreen() const { return mCurrentPlayer ? mCurrentPlayer->preferences.fullScreen : true; }

void CGameManager::SetFullScreen(bool fullScreen) {
  // The ini value is inverted: a fullscreen request writes Windowed=0 and a windowed one writes 1.
  mHost->WriteIniInt("SYSTEM", "Windowed", fullScreen ? 0 : 1);
  mHost->SetFullScreen(fullScreen, false);
  // What was asked, even when the application refused the switch.
  if (mCurrentPlayer) mCurrentPlayer->preferences.fullScreen = fullScreen;
}

bool CGameManager::GetWidescreen() const { return mCurrentPlayer ? mCurrentPlayer->preferences.widescreen : true; }

void CGameManager::SetWidescreen(bool on) {
  // The ini keeps the request before the host applies it, whatever IsWidescreenModeSupported
  // reports.
  mHost->WriteIniInt("SYSTEM", "Widescreen", on ? 1 : 0);
  mHost->SetWidescreen(on);
  if (mCurrentPlayer) mCurrentPlayer->preferences.widescreen = on;
}

bool CGameManager::IsWidescreenModeSupported() { return mHost->IsWidescreenMonitor(); }

bool CGameManager::GetShowCustomCursor() const {
  return mCurrentPlayer ? mCurrentPlayer->preferences.customCursor : true;
}

void CGameManager::SetShowCustomCursor(bool show) {
  // True selects CURSOR_CUSTOM, false CURSOR_SYSTEM; the stored preference is the boolean, not the
  // mode.
  mHost->SetCursorMode(show ? Kestrum::CURSOR_CUSTOM : Kestrum::CURSOR_SYSTEM);
  if (mCurrentPlayer) mCurrentPlayer->preferences.customCursor = show;
}
