#include "Kestrum/Core/ScriptCollector.h"

extern "C" {
#include <lua.h>
}

#include "hge/LifeTracked.h"

namespace Kestrum {

namespace {

// Whether the scripts' time is now (the innermost scope is a call), and
// whether the scripts want the collector to run then.
bool gScriptsTime = false;
bool gScriptsWantIt = true;

bool IsRunning(lua_State* L) { return lua_gc(L, LUA_GCISRUNNING, 0) != 0; }

// What the scripts did with the collector during their time.
void NoteScriptsWish(lua_State* L) {
  if (gScriptsTime) gScriptsWantIt = IsRunning(L);
}

// While the host closes, only the close collects.
void Apply(lua_State* L) {
  const bool run = gScriptsTime && gScriptsWantIt && !ScriptsClosing();
  if (run != IsRunning(L)) lua_gc(L, run ? LUA_GCRESTART : LUA_GCSTOP, 0);
}

}  // namespace

bool ScriptCollector::IsScriptsTime() { return gScriptsTime; }

void ScriptCollector::Start(lua_State* L) {
  gScriptsTime = false;
  gScriptsWantIt = true;
  Apply(L);
}

ScriptCollector::Still::Still(lua_State* L) : mState(L), mScriptsBefore(gScriptsTime) {
  NoteScriptsWish(L);
  gScriptsTime = false;
  Apply(L);
}

ScriptCollector::Still::~Still() {
  gScriptsTime = mScriptsBefore;
  Apply(mState);
}

ScriptCollector::Running::Running(lua_State* L) : mState(L), mScriptsBefore(gScriptsTime) {
  NoteScriptsWish(L);
  gScriptsTime = true;
  Apply(L);
}

// A Lua error may have left a Still inside without its end (an engine
// operation that a native ran); the scripts' wish is then what it was.
ScriptCollector::Running::~Running() {
  NoteScriptsWish(mState);
  gScriptsTime = mScriptsBefore;
  Apply(mState);
}

}  // namespace Kestrum
