/*
 * Maps the Windows special folders to freedesktop locations, reading HOME and the XDG variables
 * afresh on each Get. AppData and LocalAppData come from the XDG data and state base folders.
 * CommonAppData is the configured common root, but only when a file can be written there.
 * Documents, music and pictures come from user-dirs.dirs in the config folder, with named folders
 * under the home as the fallback. Returned folders end in '/', or are empty when nothing is found.
 */
#include "port/os/posix/XdgSpecialFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace port::os::posix {

namespace {

std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

std::string WithoutSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string Home() {
  const char* h = std::getenv("HOME");
  // An absolute HOME comes first, then the password database entry; failing both, the home is
  // empty.
  if (h && *h == '/') return WithoutSlash(h);
  if (const passwd* pw = getpwuid(getuid())) {
    if (pw->pw_dir && *pw->pw_dir == '/') return WithoutSlash(pw->pw_dir);
  }
  return std::string();
}

// An XDG base variable when it holds an absolute path, else home + fallback.
std::string XdgBase(const char* variable, const std::string& home, const char* fallback) {
  const char* v = std::getenv(variable);
  if (v && *v == '/') return WithSlash(v);
  // Without a home no fallback can be built, so the folder is empty.
  return home.empty() ? std::string() : WithSlash(home + "/" + fallback);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

std::string ParseUserDir(const std::string& text, const std::string& key, const std::string& home) {
  std::istringstream in(text);
  std::string line, found;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    // Blank lines and comment lines are skipped.
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, key.size(), key) != 0) continue;
    size_t eq = line.find_first_not_of(" \t", start + key.size());
    // The key must be followed by optional blanks and then '=', so a longer key that shares its
    // start does not match.
    if (eq == std::string::npos || line[eq] != '=') continue;
    std::string value = line.substr(eq + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
      value.pop_back();
    }
    // Only a matched pair of surrounding quotes is removed.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // Only "$HOME/..." and absolute paths are valid values.
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) {
      // A $HOME value is dropped when no home is known, which keeps any earlier match.
      if (home.empty()) continue;
      // substr(5) keeps the slash: "$HOME/Music" with the home "/home/u" gives "/home/u/Music",
      // and a bare "$HOME" gives the home itself.
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;
    }
    found = value;  // the last assignment wins, as in a shell
  }
  return found;
}

bool FolderPassesWriteProbe(const std::string& folder) {
  // mkstemp needs the trailing XXXXXX and replaces it in place, hence the writable data().
  std::string templ = WithSlash(folder) + ".writetest-XXXXXX";
  int fd = mkstemp(templ.data());
  if (fd < 0) return false;
  // The folder passes only if all five bytes were written, not merely if the file was created; the
  // file is removed either way.
  const bool wrote = write(fd, "probe", 5) == 5;
  close(fd);
  unlink(templ.c_str());
  return wrote;
}

XdgSpecialFolders::XdgSpecialFolders(std::string commonRoot) : commonRoot_(std::move(commonRoot)) {}

std::string XdgSpecialFolders::Get(SpecialFolder folder) {
  const std::string home = Home();
  switch (folder) {
    case SpecialFolder::AppData: return XdgBase("XDG_DATA_HOME", home, ".local/share");
    case SpecialFolder::LocalAppData: return XdgBase("XDG_STATE_HOME", home, ".local/state");
    case SpecialFolder::CommonAppData:
      // The write probe runs again on every call.
      return FolderPassesWriteProbe(commonRoot_) ? WithSlash(commonRoot_) : std::string();
    case SpecialFolder::Personal:
    case SpecialFolder::MyMusic:
    case SpecialFolder::MyPictures: break;
  }
  // Only the three user folders reach this point.
  const char* key = folder == SpecialFolder::Personal  ? "XDG_DOCUMENTS_DIR"
                    : folder == SpecialFolder::MyMusic ? "XDG_MUSIC_DIR"
                                                       : "XDG_PICTURES_DIR";
  const char* fallback = folder == SpecialFolder::Personal  ? "Documents"
                         : folder == SpecialFolder::MyMusic ? "Music"
                                                            : "Pictures";
  const std::string config = XdgBase("XDG_CONFIG_HOME", home, ".config");
  // config already ends in '/', so the file name follows it directly.
  std::string dir = config.empty() ? std::string() : ParseUserDir(ReadText(config + "user-dirs.dirs"), key, home);
  // A missing file or key, or an unusable value, falls back to the English folder name under the
  // home.
  if (dir.empty() && !home.empty()) dir = home + "/" + fallback;
  // An empty result stays empty, because WithSlash adds nothing to "".
  return WithSlash(dir);
}

}  // namespace port::os::posix
