#pragma once
// The script host: the one Lua state of the process. Every call from the
// engine into Lua goes through it (or through a luabind call on the state it
// hands out). A script error never reaches the caller: it becomes a console
// line and a red row of the game log with a Lua traceback, the Lua stack is
// left as it was, and the operation returns normally. Each call runs within
// the time budget and the heap cap of ScriptLimits.
//
// Code that calls Lua through luabind directly (call_function, call_member on
// the state from GetState) gets the same report from LuaPcallCallback, but
// must catch luabind::error and luabind::cast_failed itself and pop the error
// message luabind leaves on the stack. call_member looks the method up
// unprotected: use CallMethod for objects that may not be tables.
#include <exception>
#include <string>
#include <type_traits>

#include <boost/ref.hpp>
#include <luabind/object.hpp>

#include "Kestrum/Core/ScriptCollector.h"
#include "Kestrum/Core/ScriptConstructors.h"
#include "Kestrum/Core/ScriptReference.h"

namespace Kestrum {

class CScriptManager {
 public:
  // Creates the host and its state on first use.
  static CScriptManager& Instance();
  // Closes the state and frees the host; runs at process exit. The next
  // Instance() opens a fresh state.
  static void DestroyInstance();
  // Whether a host exists now (objects that outlive it must not make one).
  static bool HasInstance();

  // The state, after every pending script binding has run.
  lua_State* GetState();

  void RunFile(const std::string& path);
  // The chunk name is the code itself.
  void DoString(const std::string& code);

  // Calls the global function of that name. A name holding no function is a
  // script error like any other; callers that treat a function as optional
  // test for it first.
  void CallFunction(const std::string& name);
  template <class... Args>
  void CallFunction(const std::string& name, const Args&... args);

  // object:method()
  void CallMethod(const luabind::object& object, const std::string& method);
  template <class... Args>
  void CallMethod(const luabind::object& object, const std::string& method, const Args&... args);
  // Whether object[method] (metamethods included) is a function; false for
  // an object that is no table or userdata, and after a failed look-up,
  // which has been reported.
  bool HasMethod(const luabind::object& object, const std::string& method);
  // A new Lua value holding a copy of `value`: the scripts' own, which a
  // script may keep as long as it likes; the engine passes it to a script
  // that fills it and reads it back after the call. Nil after a failure,
  // which has been reported.
  template <class T>
  luabind::object MakeScriptValue(const T& value);
  // Calls the global function of that name and gives back its first result;
  // nil after an error, which has been reported.
  template <class... Args>
  luabind::object CallFunctionForResult(const std::string& name, const Args&... args);

  // Look-ups of globals by the engine itself. A script may give the globals
  // table metamethods that raise errors, and an error outside a protected
  // call would end the process, so the engine either reads and writes the
  // table raw (no script code runs) or looks up through PushGlobal.
  //
  // Pushes the global of that name, read raw.
  static void PushRawGlobal(lua_State* L, const std::string& name);
  // Pops the value on top of the stack into the global of that name, raw.
  static void SetRawGlobal(lua_State* L, const std::string& name);
  // Pushes the global of that name as the scripts see it (metamethods
  // included), protected: false when the look-up failed, which has been
  // reported, and then the error message is on top instead.
  static bool PushGlobal(lua_State* L, const std::string& name);

  CScriptManager(const CScriptManager&) = delete;
  CScriptManager& operator=(const CScriptManager&) = delete;

 private:
  CScriptManager();
  ~CScriptManager();

  // Puts the Lua stack back to its height at construction. The host's own
  // work on the state runs meanwhile, so the collector stands still.
  class StackGuard {
   public:
    explicit StackGuard(lua_State* L) : mState(L), mTop(lua_gettop(L)), mCollector(L) {}
    ~StackGuard() { lua_settop(mState, mTop); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

   private:
    lua_State* mState;
    int mTop;
    ScriptCollector::Still mCollector;
  };

  // Calls the function below the `argCount` values on top, under the name
  // its time budget reports; errors are reported.
  static void ProtectedCall(lua_State* L, int argCount, const std::string& name);
  // The same, keeping the first result on top: false after an error.
  static bool ProtectedCallForResult(lua_State* L, int argCount, const std::string& name);
  // Pushes object[method] and then the object, protected: false when the
  // look-up failed, which has been reported.
  static bool PushMethod(lua_State* L, const luabind::object& object, const std::string& method);
  static bool PushMethodWith(lua_State* L, lua_CFunction step, const luabind::object& object,
                             const std::string& method);
  // The global or the method to call: false also when what was found cannot
  // be called, reported as Lua reports such a call in a script, naming it.
  static bool PushGlobalToCall(lua_State* L, const std::string& name);
  static bool PushMethodToCall(lua_State* L, const luabind::object& object, const std::string& method);
  // Pushes every argument; false (reported) when one cannot be converted.
  template <class... Args>
  static bool PushArguments(lua_State* L, const std::string& callee, const Args&... args);
  // Reports a failure on the engine's side of a call (an argument luabind
  // cannot convert) as a script error.
  static void ReportFailure(lua_State* L, const std::string& what);

  static void PushArgument(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }
  static void PushArgument(lua_State* L, const char* text) { lua_pushstring(L, text); }
  // A value goes to the scripts as a copy of their own, an engine object as
  // a checked reference: a script may keep either past the call. A pointer
  // to anything else would point into the engine (its stack, a container)
  // long after the call.
  template <class T>
  static void PushArgument(lua_State* L, const T& value) {
    if constexpr (std::is_array_v<T>) {
      PushArgument(L, static_cast<const std::remove_extent_t<T>*>(value));
    } else {
      static_assert(!std::is_pointer_v<T> || IsLifeTrackedPart<std::remove_pointer_t<T>>::value,
                    "a script gets a copy of a value or a tracked object, never a pointer into the engine");
      static_assert(!boost::is_reference_wrapper<T>::value,
                    "a script gets a copy of a value or a tracked object, never a reference into the engine");
      luabind::object(L, value).push(L);
    }
  }

  // Bytes the state's heap holds (see ScriptLimits::Allocate).
  std::size_t mHeapInUse = 0;
  lua_State* mState;
};

template <class... Args>
bool CScriptManager::PushArguments(lua_State* L, const std::string& callee, const Args&... args) {
  try {
    (PushArgument(L, args), ...);
  } catch (const std::exception& e) {
    ReportFailure(L, std::string("cannot pass an argument to '") + callee + "': " + e.what());
    return false;
  }
  return true;
}

template <class... Args>
void CScriptManager::CallFunction(const std::string& name, const Args&... args) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  if (!PushGlobalToCall(L, name)) return;
  if (!PushArguments(L, name, args...)) return;
  ProtectedCall(L, static_cast<int>(sizeof...(Args)), name);
}

template <class... Args>
void CScriptManager::CallMethod(const luabind::object& object, const std::string& method, const Args&... args) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  if (!PushMethodToCall(L, object, method)) return;
  if (!PushArguments(L, method, args...)) return;
  ProtectedCall(L, static_cast<int>(sizeof...(Args)) + 1, method);
}

template <class T>
luabind::object CScriptManager::MakeScriptValue(const T& value) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  if (!PushArguments(L, "a value for the scripts", value)) return luabind::object();
  return luabind::object(luabind::from_stack(L, -1));
}

template <class... Args>
luabind::object CScriptManager::CallFunctionForResult(const std::string& name, const Args&... args) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  if (!PushGlobalToCall(L, name)) return luabind::object();
  if (!PushArguments(L, name, args...)) return luabind::object();
  if (!ProtectedCallForResult(L, static_cast<int>(sizeof...(Args)), name)) return luabind::object();
  return luabind::object(luabind::from_stack(L, -1));
}

// The error report: the value on top of the stack is the error message. It
// goes to the console and, with a traceback, to an Error row of the game log.
void LuaErrorHandler(lua_State* L);
// The message handler of every protected call into Lua: reports the error
// while the failing frames are still on the stack, and leaves the message.
int LuaPcallCallback(lua_State* L);
// Pushes debug.traceback(first value of the current frame, ...) when that
// value is a string or a number and the scripts' debug.traceback exists;
// returns whether it pushed.
bool LuaTraceback(lua_State* L);
// The markup of an Error row for a message and its traceback.
std::string FormatScriptError(const std::string& message, const std::string& traceback);

}  // namespace Kestrum
