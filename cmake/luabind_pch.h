// Precompiled for every script-binding file.
#pragma once
extern "C" {
#include <lua.h>
#include <lauxlib.h>
#include <lualib.h>
}
#include <luabind/luabind.hpp>
#include <luabind/adopt_policy.hpp>
#include <luabind/operator.hpp>
#include <luabind/object.hpp>
#include "Kestrum/Core/ScriptConstructors.h"
#include "Kestrum/Core/ScriptReference.h"
#include <string>
#include <vector>
