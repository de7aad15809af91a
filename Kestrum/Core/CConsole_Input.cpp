// Keys, commands, completion and the blocking prompt of the console.
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "Kestrum/Core/CConsole.h"
#include "Kestrum/Core/ScriptCollector.h"
#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptUtils.h"
#include "ZOLTFramework/ClampNumber.h"
#include "port/os/Clipboard.h"
#include "port/services.h"

namespace Kestrum {
namespace {

// The game's frame callback while a script waits in BlockExecution.
EngineCallback gSavedFrameFunc = nullptr;

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Calls the global function `name` with text arguments; errors are reported
// by the script host. True, with the result, when it returned a text.
bool CallForText(const char* name, const std::vector<std::string>& args, std::string& result) {
  lua_State* L = CScriptManager::Instance().GetState();
  const int top = lua_gettop(L);
  lua_pushcfunction(L, &LuaPcallCallback);
  if (!CScriptManager::PushGlobal(L, name)) {
    lua_settop(L, top);
    return false;
  }
  for (const std::string& arg : args) lua_pushlstring(L, arg.data(), arg.size());
  const std::string callee = name;
  int status;
  {
    ScriptLimits::Call call(callee);
    ScriptCollector::Running collector(L);
    status = lua_pcall(L, static_cast<int>(args.size()), 1, top + 1);
  }
  bool gotText = false;
  if (status == LUA_OK) {
    if (lua_type(L, -1) == LUA_TSTRING) {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, -1, &length);
      result.assign(text, length);
      gotText = true;
    }
  } else if (status != LUA_ERRRUN) {
    // Lua skips the message handler for these.
    LuaErrorHandler(L);
  }
  lua_settop(L, top);
  return gotText;
}

bool IsGlobalFunction(const char* name) {
  lua_State* L = CScriptManager::Instance().GetState();
  CScriptManager::PushRawGlobal(L, name);
  const bool isFunction = lua_isfunction(L, -1);
  lua_pop(L, 1);
  return isFunction;
}

}  // namespace

bool CConsole::HandleControlKey(const InputEvent& event) {
  const bool ctrl = (event.flags & InputCtrl) != 0;
  switch (event.key) {
    case vk::Tab:
      Autocomplete();
      return true;
    case vk::Up:
      if (ctrl) {
        mHeight = ZOLTFramework::ClampToInteger<int>(static_cast<double>(mHeight) - LineHeight());
      } else if (mHistory.position > 0) {
        --mHistory.position;
        mInputLine = mHistory.entries[mHistory.position];
      }
      return true;
    case vk::Down:
      if (ctrl) {
        mHeight = ZOLTFramework::ClampToInteger<int>(static_cast<double>(mHeight) + LineHeight());
      } else {
        ++mHistory.position;
        if (mHistory.position < mHistory.entries.size()) {
          mInputLine = mHistory.entries[mHistory.position];
        } else {
          mHistory.position = mHistory.entries.size();
          mInputLine.clear();
        }
      }
      return true;
    case 'V':
      if (!ctrl) return false;
      if (port::os::IClipboard* clipboard = port::Services().clipboard) mInputLine += clipboard->GetText();
      return true;
    case vk::Grave:
      return true;
    default:
      return false;
  }
}

bool CConsole::HandleKey(const InputEvent& event) {
  const int chr = event.chr;
  if (chr == vk::Backspace) {
    if (!mInputLine.empty()) mInputLine.pop_back();
  } else if (chr == vk::Enter) {
    const std::string line = Trimmed(mInputLine);
    ProcessCommand(line);
    mInputLine.clear();
    mTypedText.clear();
    return true;
  } else if (chr >= 0x20 && chr <= 0x7D) {
    mInputLine += static_cast<char>(chr);
  } else {
    return false;
  }
  mTypedText = mInputLine;
  return true;
}

bool CConsole::ProcessCommand(const std::string& line) {
  if (mBlocked) {
    if (line != "y") return false;
    mBlocked = false;
    return true;
  }
  if (line.empty()) return false;
  if (mHistory.entries.empty() || mHistory.entries.back() != line) mHistory.entries.push_back(line);
  mHistory.position = mHistory.entries.size();
  std::string answer;
  if (CallForText("ProcessConsoleCommand", {line}, answer) && !answer.empty()) AddLine(answer);
  return true;
}

void CConsole::Autocomplete() {
  if (mInputLine.empty()) return;
  std::vector<std::string> candidates;
  for (const std::string& command : mCommands) {
    if (command.compare(0, mTypedText.size(), mTypedText) == 0) candidates.push_back(command);
  }
  if (candidates.empty()) {
    std::string completed;
    if (IsGlobalFunction("GetAutocompletion") &&
        CallForText("GetAutocompletion", {mTypedText, mInputLine}, completed)) {
      mInputLine = completed;
    }
    return;
  }
  const std::vector<std::string> words = ExplodeString(mInputLine, " ");
  const std::string first = words.empty() ? std::string() : words.front();
  std::size_t next = 0;
  for (std::size_t i = 0; i + 1 < candidates.size(); ++i) {
    if (candidates[i] == first) {
      next = i + 1;
      break;
    }
  }
  mInputLine = candidates[next] + " ";
}

void CConsole::BlockExecution(lua_State* L) {
  // A second prompt would put its own frame callback in the place of the
  // game's, which would then be lost.
  if (mBlocked || !mHge) return;
  std::string source;
  int line = -1;
  lua_Debug ar;
  if (L && lua_getstack(L, 1, &ar) && lua_getinfo(L, "Sln", &ar)) {
    source = ar.source ? ar.source : "";
    line = ar.currentline;
  }
  AddLine("Script execution blocked at " + source + " line: " + std::to_string(line) + ". Continue?");
  mBlocked = true;
  SetVisible(true);
  Go();
  gSavedFrameFunc = mHge->GetCallbackState(FrameCallback);
  mHge->SetCallbackState(FrameCallback, &CConsole::BlockedFrameFunc);
  {
    // The developer's answer may take longer than a script call may. The
    // frames meanwhile are the engine's, as outside any call.
    ScriptLimits::Pause waitingForAnswer;
    ScriptCollector::Still collectorWaits(CScriptManager::Instance().GetState());
    mHge->System_Start();
  }
  // The loop also ends without a "y" (the window closed, or it could not
  // run at all): the game's frame callback comes back in any case.
  if (mHge->GetCallbackState(FrameCallback) == &CConsole::BlockedFrameFunc) {
    mHge->SetCallbackState(FrameCallback, gSavedFrameFunc);
    gSavedFrameFunc = nullptr;
  }
  mBlocked = false;
}

bool CConsole::BlockedFrameFunc() {
  CConsole* console = Current();
  if (!console || !console->mHge) return true;
  console->Update(console->mHge->GetFrameDelta());
  if (console->mBlocked) return false;
  console->mHge->SetCallbackState(FrameCallback, gSavedFrameFunc);
  gSavedFrameFunc = nullptr;
  return true;
}

}  // namespace Kestrum
