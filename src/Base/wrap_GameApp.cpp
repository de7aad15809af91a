// The game application's script names. The class GameApp and its two
// functions are published by GameApp::Init once the players are loaded, so
// GameInit.lua cannot see them yet; the bitwise functions come with the
// script host's first use.
#include <cstdint>

#include <luabind/detail/class_registry.hpp>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimation.h"
#include "hge/hgeFont.h"
#include "resources/CResourceManager.h"
#include "src/Base/GameApp.h"

namespace {

using Text = const std::string&;

GameApp* GetGameApp() { return dynamic_cast<GameApp*>(ZOLTFramework::CEngine::GetInstance()); }

void SetFontSettingsWhite(Text file, float scale, float tracking, float spacing) {
  SetRegisteredFontSettings(file, scale, tracking, spacing, "0xFFFFFFFF");
}

void SetCustomCursorNow(GameApp& app, Text name) { app.SetCustomCursor(name); }
void SetCustomCursorLater(GameApp& app, Text name, float delay) { app.SetCustomCursor(name, delay); }
bool ExitGame(GameApp& app) { return app.Exit(); }
bool PerformExitGame(GameApp& app) { return app.PerformExit(); }

// 32-bit operations on script numbers.
int BitwiseAnd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b)); }
int BitwiseOr(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b)); }
int BitwiseXor(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) ^ static_cast<uint32_t>(b)); }
int BitwiseNot(int a) { return static_cast<int>(~static_cast<uint32_t>(a)); }

bool IsPublished(lua_State* L, const char* name) {
  Kestrum::CScriptManager::PushRawGlobal(L, name);
  const bool published = !lua_isnil(L, -1);
  lua_pop(L, 1);
  return published;
}

// Asks the binding library, not the globals: a script may have left a global
// of the class's name before the game publishes it.
bool IsClassRegistered(lua_State* L) {
  return luabind::detail::class_registry::get_registry(L)->find_class(typeid(GameApp)) != nullptr;
}

}  // namespace

void SetRegisteredFontSettings(Text file, float scale, float tracking, float spacing, Text color) {
  hgeFont* font = Kestrum::CResourceManager::GetInstance().GetFont(file).Get();
  if (font == nullptr) return;
  font->scale = scale;
  font->tracking = tracking;
  font->spacing = spacing;
  font->SetColor(Kestrum::ParseColorString(color));
}

void BindGameApp() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // One registration per script state: luabind does not survive a second.
  if (IsClassRegistered(L)) return;
  using luabind::def;
  luabind::module(L)[luabind::class_<GameApp, ZOLTFramework::CEngine>("GameApp")
                         .def("SetCustomCursor", &SetCustomCursorNow)
                         .def("SetCustomCursor", &SetCustomCursorLater)
                         .def("SetCursorMode", &GameApp::SetCursorMode)
                         .def("GetCursorMode", &GameApp::GetCursorMode)
                         .def("GetCurrentTime", &GameApp::GetCurrentTime)
                         .def("Exit", &ExitGame)
                         .def("PerformExit", &PerformExitGame)
                         .def("IsFullScreen", &GameApp::IsFullScreen)
                         .def("OpenUrlFromFile", &GameApp::OpenUrlFromFile)
                         .def("Minimize", &GameApp::Minimize)
                         .def("SetTrackMouseNotOverWindow", &GameApp::SetTrackMouseNotOverWindow)
                         .def("PushDebugInfoString", &GameApp::PushDebugInfoString),
                     def("GetGameApp", &GetGameApp),
                     def("SetRegisteredFontSettings", &SetFontSettingsWhite),
                     def("SetRegisteredFontSettings", &SetRegisteredFontSettings)];
}

void RegisterBitwiseFunctions() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  if (IsPublished(L, "bitwise_and")) return;
  using luabind::def;
  luabind::module(L)[def("bitwise_and", &BitwiseAnd), def("bitwise_or", &BitwiseOr), def("bitwise_xor", &BitwiseXor),
                     def("bitwise_not", &BitwiseNot)];
}
