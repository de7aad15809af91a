#pragma once
// Player names become part of a file name in the save folder, so not every
// name can be a player's: it must name a file inside that folder and fit the
// file system. Names are the game's 8-bit code-page text; their file name is
// the UTF-8 form.
#include <cstddef>
#include <string>

namespace Kestrum {

// The longest file-name form of a player name, in bytes. It leaves room in a
// file name of 255 bytes for "_state.xml" and the suffixes of the backup,
// temporary and set-aside copies.
constexpr std::size_t MAX_PLAYER_NAME_BYTES = 160;

// Empty when the name can be a player's, else why not: empty, "." or "..",
// a path separator, a control character, or too long.
std::string PlayerNameProblem(const std::string& name);

// The name as it appears in its state file's name: the code-page text in UTF-8.
std::string PlayerFileName(const std::string& name);

}  // namespace Kestrum
