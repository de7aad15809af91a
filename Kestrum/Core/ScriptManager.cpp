#include "Kestrum/Core/ScriptManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}
#include <luabind/error.hpp>
#include <luabind/open.hpp>

#include "Kestrum/Core/ScriptChunkLoaders.h"
#include "Kestrum/Core/ScriptClosing.h"
#include "Kestrum/Core/ScriptConsole.h"
#include "Kestrum/Core/ScriptInstanceFinalizer.h"
#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/ScriptReference.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "platform/GameLog.h"
#include "port/os/Paths.h"
#include "port/os/StackSpace.h"

namespace Kestrum {
namespace {

CScriptManager* gHost = nullptr;

// The text of a stack value: strings and numbers as Lua writes them, anything
// else empty. Works on a copy so that a number on the stack stays a number.
std::string ValueText(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TSTRING && lua_type(L, index) != LUA_TNUMBER) return std::string();
  lua_pushvalue(L, index);
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  std::string result(text, length);
  lua_pop(L, 1);
  return result;
}

// Whether the message handler has reported the error already (Lua skips it
// for memory errors and for errors inside the handler itself).
bool ReportedByHandler(int status) { return status == LUA_ERRRUN || status == LUA_ERRSYNTAX; }

int TracebackStep(lua_State* L) {
  lua_getglobal(L, "debug");
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, "traceback");
  if (!lua_isfunction(L, -1)) return 0;
  lua_pushvalue(L, 1);
  // Level 3 skips this step and the frame that asked for the traceback, so
  // the trace starts where the error was raised.
  lua_pushinteger(L, 3);
  lua_call(L, 2, 1);
  return 1;
}

int GetGlobalStep(lua_State* L) {
  lua_getglobal(L, lua_tostring(L, 1));
  return 1;
}

// Arguments: the object, the method name. Results: the method, the object.
int GetMethodStep(lua_State* L) {
  const int type = lua_type(L, 1);
  if (type != LUA_TTABLE && type != LUA_TUSERDATA) {
    return luaL_error(L, "attempt to call method '%s' on a %s value", lua_tostring(L, 2), luaL_typename(L, 1));
  }
  lua_pushvalue(L, 2);
  lua_gettable(L, 1);
  lua_pushvalue(L, 1);
  return 2;
}

// Whether the value at `index` can be called: a function, or a value whose
// metatable has __call.
bool IsCallable(lua_State* L, int index) {
  if (lua_isfunction(L, index)) return true;
  if (!luaL_getmetafield(L, index, "__call")) return false;
  lua_pop(L, 1);
  return true;
}

// The look-ups of what the engine calls by name. What cannot be called is
// an error as Lua words it for a call in a script, so that the row names
// what is missing ("attempt to call global 'CLevel' (a nil value)").
int GetFunctionStep(lua_State* L) {
  GetGlobalStep(L);
  if (IsCallable(L, -1)) return 1;
  return luaL_error(L, "attempt to call global '%s' (a %s value)", lua_tostring(L, 1), luaL_typename(L, -1));
}

int GetMethodToCallStep(lua_State* L) {
  GetMethodStep(L);
  if (IsCallable(L, -2)) return 2;
  return luaL_error(L, "attempt to call method '%s' (a %s value)", lua_tostring(L, 2), luaL_typename(L, -2));
}

// A call into the scripts needs room on the stack for the scripts and for
// the engine's work they start, whose walks go as deep as a scene nests.
// Calls that nest in one another (an end action that rewinds the sequence
// that runs it, a focus handler that moves the focus again) are refused past
// half of the stack, as a script error, long before it runs out: the
// `slots` values on top (the function and its arguments) give way to the
// error's message.
bool RoomForACall(lua_State* L, int slots, const std::string& name) {
  if (port::os::StackUsedShare() < 0.5) return true;
  lua_pop(L, slots);
  // A chunk's name is its whole text.
  constexpr std::size_t kShown = 80;
  const std::string shown = name.size() > kShown ? name.substr(0, kShown) + "..." : name;
  lua_pushfstring(L, "%s: the calls into the scripts nest too deep; this one is not made", shown.c_str());
  return false;
}

// Runs a chunk or a function on top of the stack with `argCount` arguments
// under LuaPcallCallback, keeping `resultCount` results, as the call `name`.
// False on an error, which has been reported.
bool CallWithHandler(lua_State* L, int argCount, int resultCount, const std::string& name) {
  if (!RoomForACall(L, argCount + 1, name)) {
    LuaErrorHandler(L);
    lua_pop(L, 1);
    return false;
  }
  const int function = lua_gettop(L) - argCount;
  lua_pushcfunction(L, &LuaPcallCallback);
  lua_insert(L, function);
  int status;
  {
    ScriptLimits::Call call(name);
    ScriptCollector::Running collector(L);
    status = lua_pcall(L, argCount, resultCount, function);
  }
  lua_remove(L, function);
  if (status == LUA_OK) return true;
  if (!ReportedByHandler(status)) LuaErrorHandler(L);
  return false;
}

// A failed load or run of a chunk: the message also goes to the console on
// its own, as the console shows whole script failures twice.
void ReportChunkError(lua_State* L) {
  ScriptConsoleAddLine(ValueText(L, -1));
  ScriptConsoleReveal();
  LuaErrorHandler(L);
}

// Loads a script file as Lua's own file loader does (a UTF-8 byte-order mark
// and a first line starting with '#' are skipped), through the path resolver,
// with the path as the scripts wrote it in the chunk name; text only.
int LoadFile(lua_State* L, const std::string& path) {
  FILE* file = port::os::paths::OpenFile(path, "rb");
  if (file == nullptr) {
    const int error = errno;
    lua_pushfstring(L, "cannot open %s: %s", path.c_str(), std::strerror(error));
    return LUA_ERRFILE;
  }
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    lua_pushfstring(L, "cannot read %s", path.c_str());
    return LUA_ERRFILE;
  }
  std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // A '#' line goes, its line feed stays, so that line numbers stay right.
  if (start < text.size() && text[start] == '#') start = std::min(text.find('\n', start), text.size());
  const std::string chunkName = "@" + path;
  return luaL_loadbufferx(L, text.data() + start, text.size() - start, chunkName.c_str(), kTextChunksOnly);
}

// Chunks run without a message handler.
int RunChunk(lua_State* L, const std::string& name) {
  if (!RoomForACall(L, 1, name)) return LUA_ERRRUN;
  ScriptLimits::Call call(name);
  ScriptCollector::Running collector(L);
  return lua_pcall(L, 0, LUA_MULTRET, 0);
}

int FullCollectionStep(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}

// The finalizers of what the scripts no longer reach run first, in full
// collections, while every binding and the engine's objects still live;
// their errors are script errors. Finalizers that leave new garbage get a
// few more rounds, no more.
void CollectBeforeClose(lua_State* L, const std::string& name) {
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    const int before = lua_gc(L, LUA_GCCOUNT, 0) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
    lua_pushcfunction(L, &FullCollectionStep);
    CallWithHandler(L, 0, 0, name);
    lua_settop(L, 0);
    const int after = lua_gc(L, LUA_GCCOUNT, 0) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
    if (after >= before) break;
  }
}

// An error outside every protected call: Lua ends the process after this.
// The engine makes none (its work on the state is protected or raises
// nothing); should one come anyway, the log says what it was.
int Panic(lua_State* L) {
  const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
  const std::string text = std::string("PANIC: unprotected error in call to Lua API (") + (message ? message : "?") + ")";
  std::fprintf(stderr, "%s\n", text.c_str());
  GameLog::Instance().Error(text + "; the game ends");
  return 0;
}

void OpenLibraries(lua_State* L) {
  static const luaL_Reg libraries[] = {
      {"_G", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package}, {LUA_COLIBNAME, luaopen_coroutine},
      {LUA_TABLIBNAME, luaopen_table}, {LUA_IOLIBNAME, luaopen_io},       {LUA_OSLIBNAME, luaopen_os},
      {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},  {LUA_DBLIBNAME, luaopen_debug},
  };
  for (const luaL_Reg& library : libraries) {
    luaL_requiref(L, library.name, library.func, 1);
    lua_pop(L, 1);
  }
  // The scripts reach the debug library by its global name in any case.
  luaL_requiref(L, LUA_DBLIBNAME, luaopen_debug, 1);
  lua_pop(L, 1);
}

}  // namespace

CScriptManager& CScriptManager::Instance() {
  if (gHost == nullptr) {
    gHost = new CScriptManager();
    static const bool atExit = (std::atexit(&CScriptManager::DestroyInstance), true);
    (void)atExit;
  }
  return *gHost;
}

void CScriptManager::DestroyInstance() {
  delete gHost;
  gHost = nullptr;
}

bool CScriptManager::HasInstance() { return gHost != nullptr; }

CScriptManager::CScriptManager() : mState(lua_newstate(&ScriptLimits::Allocate, &mHeapInUse)) {
  lua_atpanic(mState, &Panic);
  ScriptClosing::PlaceLastFinalizer(mState);
  ScriptCollector::Start(mState);
  ScriptLimits::Watch(mState);
  OpenLibraries(mState);
  LoadTextChunksOnly(mState);
  luabind::open(mState);
  ScriptClosing::GuardScriptFunctions(mState);
  EndObjectsWhoseFinalizeFails(mState);
  luabind::set_pcall_callback(&LuaPcallCallback);
  RegisterDeletedObjectErrors();
}

CScriptManager::~CScriptManager() {
  ScriptLimits::Forget(mState);
  // Closing runs the scripts' finalizers, which no hook can stop: they are
  // a call of their own for the watchdog.
  static const std::string kClosing = "the finalizers run as the scripts close";
  ScriptLimits::Call call(kClosing);
  // The engine that would own what the finalizers make may have gone, and
  // lua_close frees what they make without finalizing it: they get no new
  // engine object.
  ScriptsClosingFlag() = true;
  CollectBeforeClose(mState, kClosing);
  ScriptClosing::PrepareForClose(mState);
  lua_close(mState);
  script_ref::RecordBase::FreeAllLeft();
  ScriptsClosingFlag() = false;
}

lua_State* CScriptManager::GetState() {
  StackGuard guard(mState);
  ScriptRegistrars::Instance().RunPending();
  return mState;
}

void CScriptManager::RunFile(const std::string& path) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  int status = LoadFile(L, path);
  if (status == LUA_OK) status = RunChunk(L, path);
  if (status != LUA_OK) ReportChunkError(L);
}

void CScriptManager::DoString(const std::string& code) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  int status = luaL_loadbufferx(L, code.data(), code.size(), code.c_str(), kTextChunksOnly);
  if (status == LUA_OK) status = RunChunk(L, code);
  if (status != LUA_OK) ReportChunkError(L);
}

void CScriptManager::CallFunction(const std::string& name) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  if (!PushGlobalToCall(L, name)) return;
  ProtectedCall(L, 0, name);
}

void CScriptManager::CallMethod(const luabind::object& object, const std::string& method) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  if (!PushMethodToCall(L, object, method)) return;
  ProtectedCall(L, 1, method);
}

bool CScriptManager::HasMethod(const luabind::object& object, const std::string& method) {
  StackGuard guard(mState);
  lua_State* L = GetState();
  const int type = object.is_valid() ? luabind::type(object) : LUA_TNIL;
  if (type != LUA_TTABLE && type != LUA_TUSERDATA) return false;
  return PushMethod(L, object, method) && lua_isfunction(L, -2);
}

bool CScriptManager::PushMethod(lua_State* L, const luabind::object& object, const std::string& method) {
  return PushMethodWith(L, &GetMethodStep, object, method);
}

bool CScriptManager::PushMethodWith(lua_State* L, lua_CFunction step, const luabind::object& object,
                                    const std::string& method) {
  lua_pushcfunction(L, step);
  if (object.is_valid()) {
    object.push(L);
  } else {
    lua_pushnil(L);
  }
  lua_pushlstring(L, method.data(), method.size());
  return CallWithHandler(L, 2, 2, method);
}

bool CScriptManager::PushGlobal(lua_State* L, const std::string& name) {
  lua_pushcfunction(L, &GetGlobalStep);
  lua_pushlstring(L, name.data(), name.size());
  return CallWithHandler(L, 1, 1, name);
}

bool CScriptManager::PushGlobalToCall(lua_State* L, const std::string& name) {
  lua_pushcfunction(L, &GetFunctionStep);
  lua_pushlstring(L, name.data(), name.size());
  return CallWithHandler(L, 1, 1, name);
}

bool CScriptManager::PushMethodToCall(lua_State* L, const luabind::object& object, const std::string& method) {
  return PushMethodWith(L, &GetMethodToCallStep, object, method);
}

void CScriptManager::PushRawGlobal(lua_State* L, const std::string& name) {
  lua_pushglobaltable(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

void CScriptManager::SetRawGlobal(lua_State* L, const std::string& name) {
  lua_pushglobaltable(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

void CScriptManager::ProtectedCall(lua_State* L, int argCount, const std::string& name) {
  CallWithHandler(L, argCount, 0, name);
}

bool CScriptManager::ProtectedCallForResult(lua_State* L, int argCount, const std::string& name) {
  return CallWithHandler(L, argCount, 1, name);
}

void CScriptManager::ReportFailure(lua_State* L, const std::string& what) {
  lua_pushlstring(L, what.data(), what.size());
  LuaErrorHandler(L);
  lua_pop(L, 1);
}

// ---------------------------------------------------------------------------
// The error report

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool MatchesAt(const std::string& text, std::size_t pos, const std::string& what, bool ignoreCase) {
  if (pos + what.size() > text.size()) return false;
  for (std::size_t i = 0; i < what.size(); ++i) {
    const char a = text[pos + i];
    const char b = what[i];
    if (ignoreCase ? LowerAscii(a) != LowerAscii(b) : a != b) return false;
  }
  return true;
}

// Replaces every occurrence, left to right, never looking into what it put in.
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with, bool ignoreCase) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (MatchesAt(text, pos, what, ignoreCase)) {
      out += with;
      pos += what.size();
    } else {
      out += text[pos++];
    }
  }
  return out;
}

}  // namespace

std::string FormatScriptError(const std::string& message, const std::string& traceback) {
  std::string text;
  if (traceback.compare(0, message.size(), message) == 0) {
    text = "Lua error: " + GameLog::Escape(traceback);
  } else {
    text = "Lua error: " + GameLog::Escape(message) + "\nstack:\n" + GameLog::Escape(traceback);
    text = ReplaceAll(text, "stack:", "<strong>stack:</strong>", false);
  }
  text = ReplaceAll(text, "\n", "<br />\n", true);
  text = ReplaceAll(text, "Lua error:", "<strong>Lua error:</strong>", true);
  text = ReplaceAll(text, "stack traceback:", "<strong>stack traceback:</strong>", true);
  return text;
}

bool LuaTraceback(lua_State* L) {
  if (lua_gettop(L) < 1 || !lua_isstring(L, 1)) return false;
  lua_pushcfunction(L, &TracebackStep);
  lua_pushvalue(L, 1);
  static const std::string kName = "debug.traceback";
  int status;
  {
    // The scripts may have put a function of their own there.
    ScriptLimits::Call call(kName);
    ScriptCollector::Running collector(L);
    status = lua_pcall(L, 1, 1, 0);
  }
  if (status != LUA_OK || lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

void LuaErrorHandler(lua_State* L) {
  const bool hasValue = lua_gettop(L) > 0;
  const std::string message = hasValue ? ValueText(L, -1) : std::string();
  // A call the limits ended tells where it stood when it was stopped.
  std::string traceback = ScriptLimits::StopTraceback(message);
  ScriptConsoleAddLine(message);
  ScriptConsoleReveal();

  if (traceback.empty() && LuaTraceback(L)) {
    traceback = ValueText(L, -1);
    lua_pop(L, 1);
  } else if (traceback.empty() && hasValue) {
    traceback = message;
  }
  GameLog::Instance().Error(LogMarkup{FormatScriptError(message, traceback)});
}

int LuaPcallCallback(lua_State* L) {
  LuaErrorHandler(L);
  return 1;
}

}  // namespace Kestrum
