#include "port/os/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "port/os/CodePage.h"

namespace port::os::paths {

namespace {

struct Listing {
  timespec mtime{};
  ino_t inode = 0;
  // Lower-cased name → the name; of case twins the first by bytes.
  std::unordered_map<std::string, std::string> byFolded;
};

std::mutex gMutex;
std::string gAppFolder;
std::unordered_map<std::string, Listing> gListings;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive order, ties by bytes.
bool LessNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool ReadExecutablePath(std::string& path) {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return false;
  path.assign(buf, static_cast<size_t>(n));
  return true;
}

std::string ExecutableFolder() {
  std::string exe;
  if (!ReadExecutablePath(exe)) return "./";
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string AppFolderLocked() {
  if (gAppFolder.empty()) gAppFolder = ExecutableFolder();
  return gAppFolder;
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

bool PathExists(const std::string& native) {
  struct stat st;
  return lstat(native.c_str(), &st) == 0;
}

std::string Folded(const std::string& s) {
  std::string f = s;
  for (char& c : f) c = Lower(c);
  return f;
}

// The folder's entry that equals name ignoring case, from a listing that is
// re-read when the folder changed since the last look. Null when none.
const std::string* FindNoCase(const std::string& folder, const std::string& name) {
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  Listing& l = gListings[folder];
  if (l.inode != st.st_ino || l.mtime.tv_sec != st.st_mtim.tv_sec ||
      l.mtime.tv_nsec != st.st_mtim.tv_nsec) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      closedir(d);
    }
    std::sort(names.begin(), names.end());
    l.byFolded.clear();
    for (const std::string& n : names) l.byFolded.emplace(Folded(n), n);  // keeps the first
    l.mtime = st.st_mtim;
    l.inode = st.st_ino;
  }
  auto it = l.byFolded.find(Folded(name));
  return it == l.byFolded.end() ? nullptr : &it->second;
}

// Whether the folder's cached listing matches the folder as it is now.
bool ListingIsCurrentLocked(const std::string& folder) {
  auto it = gListings.find(folder);
  if (it == gListings.end()) return false;
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && st.st_ino == it->second.inode &&
         st.st_mtim.tv_sec == it->second.mtime.tv_sec && st.st_mtim.tv_nsec == it->second.mtime.tv_nsec;
}

// The folder part of a native path (ending in '/') and its last name.
bool SplitNative(const std::string& native, std::string& folder, std::string& name) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos || slash + 1 == native.size()) return false;
  folder = native.substr(0, slash + 1);
  name = native.substr(slash + 1);
  return true;
}

// Our own change to a folder: when its cached listing was current before the
// change, the listing takes the change and the folder's new time stamp
// instead of being read whole again at the next look-up, so that writing many
// files in one folder costs what is written, not that many times the folder.
// A listing that was not current (someone else changed the folder) is
// dropped and read again when needed.
void ApplyOwnChange(const std::string& native, bool wasCurrent, bool exists) {
  std::string folder, name;
  if (!SplitNative(native, folder, name)) return;
  std::lock_guard<std::mutex> lock(gMutex);
  auto it = gListings.find(folder);
  if (it == gListings.end()) return;
  Listing& l = it->second;
  struct stat st;
  if (!wasCurrent || stat(folder.c_str(), &st) != 0 || st.st_ino != l.inode) {
    gListings.erase(it);
    return;
  }
  const std::string folded = Folded(name);
  auto entry = l.byFolded.find(folded);
  if (exists) {
    if (entry == l.byFolded.end()) {
      l.byFolded.emplace(folded, name);
    } else if (name < entry->second) {
      entry->second = name;  // of case twins the first by bytes
    }
  } else if (entry != l.byFolded.end() && entry->second == name) {
    // A case twin of it may remain: read the folder again when asked.
    gListings.erase(it);
    return;
  }
  l.mtime = st.st_mtim;
}

void PopComponent(std::string& folder) {
  // folder ends in '/'; drop its last component unless it is the root.
  if (folder.size() <= 1) return;
  size_t cut = folder.rfind('/', folder.size() - 2);
  if (cut != std::string::npos) folder.resize(cut + 1);
}

// base ends in '/'.
std::string ResolveLocked(const std::string& base, const std::vector<std::string>& parts,
                          bool trailingSeparator) {
  std::string exact = base;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) exact += '/';
    exact += parts[i];
  }
  if (trailingSeparator && !parts.empty()) exact += '/';
  if (PathExists(exact)) return exact;

  std::string cur = base;
  // Below the first component that matched nothing there is nothing to match;
  // ".." may climb back out of it.
  bool missing = false;
  int depth = 0, missingDepth = 0;
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      PopComponent(cur);
      if (depth > 0) --depth;
      if (missing && depth < missingDepth) missing = false;
      continue;
    }
    ++depth;
    std::string name = part;
    if (!missing && !PathExists(cur + part)) {
      if (const std::string* found = FindNoCase(cur, part)) {
        name = *found;
      } else {
        missing = true;
        missingDepth = depth;
      }
    }
    cur += name;
    cur += '/';
  }
  if (!trailingSeparator && cur.size() > 1) cur.pop_back();
  return cur;
}

// A name the file system could only store cut short would name another file.
bool FitsTheFileSystem(const std::string& native) {
  if (native.size() >= PATH_MAX) return false;
  size_t start = 0;
  for (size_t cut; (cut = native.find('/', start)) != std::string::npos; start = cut + 1) {
    if (cut - start > NAME_MAX) return false;
  }
  return native.size() - start <= NAME_MAX;
}

// The native path, or "" with errno set: ENOENT for an empty path, EILSEQ for
// one that is not UTF-8 (the file system's names are), ENAMETOOLONG for one
// longer than the file system takes.
std::string Resolve(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return std::string();
  }
  if (!IsValidUtf8(path)) {
    errno = EILSEQ;
    return std::string();
  }
  std::string native;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    // A leading '\' is the Windows spelling of the same root: MakeAppPath and
    // MakeAbsolutePath turn every '/' of an absolute path into '\'.
    std::string base = IsSeparator(path[0]) ? std::string("/") : AppFolderLocked();
    native = ResolveLocked(base, Components(path), IsSeparator(path.back()));
  }
  if (!FitsTheFileSystem(native)) {
    errno = ENAMETOOLONG;
    return std::string();
  }
  return native;
}

bool StatPath(const std::string& path, struct stat& st) {
  std::string native = Resolve(path);
  if (native.empty()) return false;
  return stat(native.c_str(), &st) == 0;
}

}  // namespace

std::string ApplicationFolder() {
  std::lock_guard<std::mutex> lock(gMutex);
  return AppFolderLocked();
}

void SetApplicationFolder(const std::string& folder) {
  std::string f = folder;
  std::replace(f.begin(), f.end(), '\\', '/');
  if (f.empty() || f.back() != '/') f += '/';
  std::lock_guard<std::mutex> lock(gMutex);
  gAppFolder = f;
}

bool ExecutablePath(std::string& path) { return ReadExecutablePath(path); }

bool EnterApplicationFolder() { return chdir(ApplicationFolder().c_str()) == 0; }

std::string NativePath(const std::string& path) { return Resolve(path); }

std::string DisplayPath(const std::string& path) {
  const int savedErrno = errno;
  std::string shown = Resolve(path);
  errno = savedErrno;
  if (shown.empty()) {
    shown = path;
    std::replace(shown.begin(), shown.end(), '\\', '/');
  }
  return Utf8ToCodePage(shown);
}

bool ResolveUnder(const std::string& root, const std::string& path, std::string& native) {
  if (path.empty() || IsSeparator(path[0])) return false;
  int depth = 0;
  for (const std::string& part : Components(path)) {
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (part != ".") {
      ++depth;
    }
  }
  std::string r = root;
  if (r.empty() || !IsSeparator(r.back())) r += '/';
  native = Resolve(r + path);
  return !native.empty();
}

FILE* OpenFile(const std::string& path, const char* mode) {
  std::string native = Resolve(path);
  if (native.empty()) return nullptr;
  // Opened without blocking, so that a named pipe cannot hold the caller up,
  // and refused unless it is a regular file.
  const bool both = std::strchr(mode, '+') != nullptr;
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode[0]) {
    case 'r': flags |= both ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
  }
  if (std::strchr(mode, 'x')) flags |= O_EXCL;
  std::optional<OwnChange> change;
  if (flags & O_CREAT) change.emplace(native);
  const int fd = open(native.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  const bool statted = fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    const int error = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = error;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (change) change->Done(true);
  FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

bool Exists(const std::string& path) {
  struct stat st;
  return StatPath(path, st);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  struct stat st;
  if (!StatPath(path, st)) return false;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  return true;
}

bool MatchWildcard(const std::string& pattern, const std::string& name) {
  // Iterative match with one backtrack point per '*'.
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      break;
    }
  }
  if (n == name.size()) {
    while (p < pattern.size() && pattern[p] == '*') ++p;
    if (p == pattern.size()) return true;
  }
  // A trailing ".*" also accepts names without that extension ("*.*" = all).
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0) {
    return MatchWildcard(pattern.substr(0, pattern.size() - 2), name);
  }
  return false;
}

std::vector<FolderEntry> ListFolder(const std::string& pattern, int what) {
  std::vector<FolderEntry> out;
  size_t cut = pattern.find_last_of("/\\");
  std::string folderPart = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
  std::string leaf = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  if (leaf.empty()) {
    errno = ENOENT;
    return out;
  }
  std::string folder;
  if (folderPart.empty()) {
    folder = ApplicationFolder();
  } else {
    folder = Resolve(folderPart);
    if (folder.empty()) return out;
    if (folder.back() != '/') folder += '/';
  }
  DIR* d = opendir(folder.c_str());
  if (!d) return out;
  std::vector<FolderEntry> dots;
  while (dirent* e = readdir(d)) {
    FolderEntry entry;
    entry.name = e->d_name;
    if (!MatchWildcard(leaf, entry.name)) continue;
    if (e->d_type == DT_DIR || e->d_type == DT_REG) {
      entry.isFolder = e->d_type == DT_DIR;
    } else {  // links and file systems that do not say: ask
      struct stat st;
      entry.isFolder = stat((folder + entry.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    if (!(what & (entry.isFolder ? kFolders : kFiles))) continue;
    (entry.name == "." || entry.name == ".." ? dots : out).push_back(entry);
  }
  closedir(d);
  auto byName = [](const FolderEntry& a, const FolderEntry& b) { return LessNoCase(a.name, b.name); };
  std::sort(out.begin(), out.end(), byName);
  std::sort(dots.begin(), dots.end(), byName);
  out.insert(out.begin(), dots.begin(), dots.end());
  errno = 0;
  return out;
}

bool CreateFolder(const std::string& path) {
  std::string native = Resolve(path);
  if (native.empty()) return false;
  OwnChange change(native);
  if (mkdir(native.c_str(), 0777) != 0) return false;
  change.Done(true);
  return true;
}

bool CreateFolders(const std::string& path) {
  std::string native = Resolve(path);
  if (native.empty()) return false;
  for (size_t pos = native.find('/', 1); ; pos = native.find('/', pos + 1)) {
    std::string prefix = native.substr(0, pos);
    if (!prefix.empty() && !PathExists(prefix)) {
      OwnChange change(prefix);
      if (mkdir(prefix.c_str(), 0777) == 0) {
        change.Done(true);
      } else if (errno != EEXIST) {
        return false;
      }
    }
    if (pos == std::string::npos) break;
  }
  struct stat st;
  if (stat(native.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

bool Remove(const std::string& path) {
  std::string native = Resolve(path);
  if (native.empty()) return false;
  struct stat st;
  if (lstat(native.c_str(), &st) != 0) return false;
  OwnChange change(native);
  if ((S_ISDIR(st.st_mode) ? rmdir(native.c_str()) : unlink(native.c_str())) != 0) return false;
  change.Done(false);
  return true;
}

bool Rename(const std::string& from, const std::string& to) {
  std::string a = Resolve(from), b = Resolve(to);
  if (a.empty() || b.empty()) return false;
  OwnChange removed(a), added(b);
  if (std::rename(a.c_str(), b.c_str()) != 0) return false;
  removed.Done(false);
  added.Done(true);
  return true;
}

OwnChange::OwnChange(const std::string& native) : native_(native) {
  std::string folder, name;
  if (!SplitNative(native, folder, name)) return;
  std::lock_guard<std::mutex> lock(gMutex);
  wasCurrent_ = ListingIsCurrentLocked(folder);
}

void OwnChange::Done(bool exists) { ApplyOwnChange(native_, wasCurrent_, exists); }

void ForgetListings() {
  std::lock_guard<std::mutex> lock(gMutex);
  gListings.clear();
}

}  // namespace port::os::paths
