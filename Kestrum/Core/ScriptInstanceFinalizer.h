#pragma once
// The finalizer of the objects of bound classes. luabind's finalizer calls a
// script class's __finalize first, outside any protected call, and only then
// ends the object it holds: an error in __finalize skipped that end for good,
// and the object (or its holder) was never freed. The error stays the
// script error it was; the object is ended all the same.
extern "C" {
#include <lua.h>
}

namespace Kestrum {

// Once luabind is open.
void EndObjectsWhoseFinalizeFails(lua_State* L);

}  // namespace Kestrum
