#pragma once
// The close of the script host's state. lua_close runs the finalizers of
// everything the scripts still reach, newest first, and then frees whatever
// those finalizers made without finalizing it. luabind's own objects are
// among what it finalizes: its function objects (every bound function and
// method) and its classes, a class a script defined late, or a binding
// registered late, newer than a script's table whose finalizer calls it.
// Left to lua_close, that finalizer would call into freed memory.
extern "C" {
#include <lua.h>
}

namespace Kestrum {
namespace ScriptClosing {

// The first thing on a new state, before anything else has a finalizer: the
// object whose finalizer the close runs last.
void PlaceLastFinalizer(lua_State* L);

// Once the libraries and luabind are open: while the host closes, defining
// a class is refused, as making an engine object is (a class defined then
// would be freed without its finalizer), and collectgarbage only answers
// "count" and "isrunning" (a collection then would run finalizers out of
// the close's order). And a class is always defined on the main thread: a
// class ends only as the host closes, and luabind ends it through the
// thread it was defined on, long gone if that was a coroutine.
void GuardScriptFunctions(lua_State* L);

// Right before lua_close: from now on luabind's finalizers of function
// objects and classes only queue their object, and the last finalizer runs
// the queue, so that every script finalizer finds them whole. Lua's
// collector stands still meanwhile (ScriptCollector), so nothing is
// finalized after the last finalizer. And no C++ object is handed to the
// scripts any more: a value a native returns, made then, would be freed
// unfinalized (objects of bound classes are refused by their constructors,
// engine objects by their references). Each refusal is the script error
// "the scripts are closing".
void PrepareForClose(lua_State* L);

}  // namespace ScriptClosing
}  // namespace Kestrum
