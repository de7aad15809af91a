#include "Kestrum/Core/CConsole.h"
#include "Kestrum/Core/ScriptManager.h"

namespace {

using Kestrum::CConsole;

// The class has no script base class, so it binds the entity's IsVisible itself.
bool ConsoleIsVisible(const CConsole& console) { return console.IsVisible(); }

// Scripts open and close the console with a key of their choosing; a hidden
// console is paused again, as it is made.
void ConsoleSetVisible(CConsole& console, bool visible) {
  if (visible) {
    console.Reveal();
  } else {
    console.SetVisible(false);
    console.Stop();
  }
}

}  // namespace

bool BindConsole() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CConsole>("Console")
                         .def("Log", static_cast<void (CConsole::*)(const std::string&)>(&CConsole::Log))
                         .def("Log", static_cast<void (CConsole::*)(float)>(&CConsole::Log))
                         .def("BlockExecution", &CConsole::BlockExecution)
                         .def("RegisterCommand", &CConsole::RegisterCommand)
                         .def("RunFile", &CConsole::RunFile)
                         .def("ClearHistory", &CConsole::ClearHistory)
                         .def("IsVisible", &ConsoleIsVisible)
                         .def("SetVisible", &ConsoleSetVisible)
                         .def("SetHeight", &CConsole::SetHeight)
                         .def("ElapsedTime", &CConsole::ElapsedTime)];
  return true;
}
