#pragma once
// A Lua value the engine keeps beyond the call that handed it in (an action's
// target, an end action's object, a music callback's object, a screen's
// script object). luabind remembers the thread a value came from and uses it
// whenever the value is copied or released; a value handed in from inside a
// coroutine would remember a thread that may be collected long before the
// engine lets the value go. The kept value is bound to the state's main
// thread instead, which lives as long as the state.
#include <luabind/object.hpp>

namespace Kestrum {

// The same value, bound to the main thread (nil stays nil).
luabind::object KeepScriptValue(const luabind::object& value);

}  // namespace Kestrum
