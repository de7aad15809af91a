#pragma once
// The script API fuzzer's data folder: the minimal game (fonts, strings,
// textures, cursor animations) with a few more resources of every kind a
// script names, and a level whose class and screens hand every callback to
// the globals the fuzzer sets.
#include <string>
#include <vector>

namespace script_fuzz {

// Writes the folder into appFolder (ending in '/'), copying the minimal game
// from the source tree.
void WriteDataFolder(const std::string& appFolder, const std::string& sourceFolder);

// Names a script may give that name something of the folder: files,
// resource-script names, loaded sound names, the level's class.
const std::vector<std::string>& KnownResourceNames();

// The level the fuzzer loads at the start of every input.
constexpr const char* kLevelClass = "CFuzzLevel";
constexpr const char* kLevelFile = "data/Scripts/Levels/Fuzz.lua";

// The global names the data folder's scripts call back, when set.
constexpr int kCallbackCount = 4;
std::string CallbackName(int slot);

}  // namespace script_fuzz
