#include "Kestrum/Core/ScriptManager.h"
#include "src/Entities/CCreditsText.h"

// "CreditsText": made by CreateCreditsText and owned by the entity manager;
// as an entity a script can hide, move or destroy it.
bool BindCreditsText() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CCreditsText, Kestrum::CAutoRegisterEntity>("CreditsText")
                         .def("SetRect", &CCreditsText::SetRect),
                     luabind::def("CreateCreditsText", &CreateCreditsText)];
  return true;
}
