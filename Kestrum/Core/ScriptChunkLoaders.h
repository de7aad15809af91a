#pragma once
// The scripts load text chunks only. Lua does not check a precompiled
// (binary) chunk, so a damaged one, a string.dump with a few bytes changed,
// runs wild inside the interpreter; the game's own scripts are all text.
// Every loader a script can reach is held to text: load and loadstring,
// loadfile, dofile, and the files require finds on package.path. The
// engine's own loaders (RunFile, DoString) load with the same mode.
extern "C" {
#include <lua.h>
}

namespace Kestrum {

// The mode every chunk is loaded with.
constexpr const char* kTextChunksOnly = "t";

// Once the base and package libraries are open.
void LoadTextChunksOnly(lua_State* L);

}  // namespace Kestrum
