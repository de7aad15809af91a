/*
 * Checks a player name in this order: empty, folder name, path separator, then control characters
 * and length on its UTF-8 file-name form. The first problem found is the one reported.
 */
#include "src/Base/GameManager/PlayerName.h"

#include "port/os/CodePage.h"

namespace Kestrum {

namespace {

// C0 and C1 control characters and DEL, in UTF-8.
bool HasControlCharacter(const std::string& utf8) {
  for (std::string::size_type i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // A C1 control character (U+0080..U+009F) is 0xC2 followed by 0x80..0x9F in UTF-8; a 0xC2 as
    // the last byte is not counted.
    if (c == 0xC2 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

}  // namespace

std::string PlayerNameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name == "." || name == "..") return "the name \"" + name + "\" names a folder";
  if (name.find_first_of("/\\") != std::string::npos) return "the name contains a path separator ('/' or '\\')";
  const std::string fileName = PlayerFileName(name);
  if (HasControlCharacter(fileName)) return "the name contains a control character";
  // Measured in UTF-8 bytes: 100 code-page characters that each convert to two bytes give 200,
  // which is over 160.
  if (fileName.size() > MAX_PLAYER_NAME_BYTES) {
    return "the name is " + std::to_string(fileName.size()) + " bytes long in a file name, more than the " +
           std::to_string(MAX_PLAYER_NAME_BYTES) + " allowed";
  }
  return std::string();
}

std::string PlayerFileName(const std::string& name) { return port::os::CodePageToUtf8(name); }

}  // namespace Kestrum
