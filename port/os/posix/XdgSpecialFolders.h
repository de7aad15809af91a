#pragma once
#include <string>

#include "port/os/SpecialFolders.h"

namespace port::os::posix {

// The Windows special folders read the freedesktop way. HOME and the XDG
// variables are read at each call, so tests can point them elsewhere.
class XdgSpecialFolders : public ISpecialFolders {
 public:
  explicit XdgSpecialFolders(std::string commonRoot = "/var/games");
  std::string Get(SpecialFolder folder) override;

 private:
  std::string commonRoot_;
};

// The folder a user-dirs.dirs text gives for key ("XDG_MUSIC_DIR"), with
// "$HOME" expanded; "" when the key is missing or its value is not a path.
std::string ParseUserDir(const std::string& text, const std::string& key, const std::string& home);

// True when a file can be created in the folder (it is removed again).
bool FolderPassesWriteProbe(const std::string& folder);

}  // namespace port::os::posix
