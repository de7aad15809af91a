#include "Kestrum/Core/ScriptManager.h"
#include "src/Base/GameManager/Player.h"

namespace {

// The player's own store, so that scripts record progress into it.
Kestrum::CGameState& GameStateOf(Kestrum::SPlayer& player) { return player.gameState; }

}  // namespace

// A player's name is fixed: it names the player's state file.
bool BindPlayer() {
  using Kestrum::SPlayer;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<SPlayer>("SPlayer")
                         .def_readonly("name", &SPlayer::name)
                         .property("gameState", &GameStateOf)];
  return true;
}
