#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The one path resolver behind every open, existence test and folder listing.
// Paths are written the Windows way: '\' and '/' are both separators, and the
// native '/' form is made only at the OS call. A path is absolute when it
// starts with a separator ('/', or '\' as MakeAppPath writes it); anything
// else resolves against the application folder.
// When the exact path does not exist each component is matched
// case-insensitively against its folder; a component that matches nothing
// (a file about to be created) keeps its spelling. Failures leave errno set.
// A path that is not UTF-8 (EILSEQ) or longer than the file system takes
// (ENAMETOOLONG) is refused as a whole: every operation fails and NativePath
// gives "", so no such path is ever cut or re-coded into another file's name.
namespace port::os::paths {

// The application folder, ending in '/'. Defaults to the executable's folder.
std::string ApplicationFolder();
void SetApplicationFolder(const std::string& folder);
// The running executable's full path; false with errno set when the system
// cannot tell.
bool ExecutablePath(std::string& path);
// Makes the application folder the working folder, so that paths opened
// relative to either mean the same file; false with errno set on failure.
bool EnterApplicationFolder();

// The native path the OS call should use.
std::string NativePath(const std::string& path);
// The path as the system names it, for messages: the native path, or, for a
// path that cannot be resolved, the path with '/' as its only separator. Like
// every text of the game's it is in the game's code page: a character the code
// page lacks, or a byte of a name that is not UTF-8, shows as '?'.
std::string DisplayPath(const std::string& path);
// Like NativePath for a path that must stay inside root (itself resolved as
// above): absolute paths and ".." climbing above root are refused (false).
bool ResolveUnder(const std::string& root, const std::string& path, std::string& native);

// Opens regular files only: a folder, a named pipe or a device is refused
// (errno EISDIR or EINVAL) without waiting for anything.
FILE* OpenFile(const std::string& path, const char* mode);
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);

// What a path names, as the file system tells it apart (links followed): two
// paths name the same file or folder when their identities are equal.
struct FileIdentity {
  unsigned long long device = 0, inode = 0;
  bool operator<(const FileIdentity& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};
// False with errno set when nothing is there.
bool IdentityOf(const std::string& path, FileIdentity& identity);

enum ListWhat { kFiles = 1, kFolders = 2, kFilesAndFolders = 3 };
struct FolderEntry {
  std::string name;
  bool isFolder = false;
};
// Entries of the folder named by pattern's folder part whose names match its
// last component ('*' and '?', case-insensitive; "*.*" also matches names
// without a dot). Sorted case-insensitively, ties by bytes; "." and ".." come
// first when folders are asked for and the pattern matches them. A missing
// folder gives an empty list with errno set.
std::vector<FolderEntry> ListFolder(const std::string& pattern, int what = kFilesAndFolders);
// Name matching as ListFolder does it.
bool MatchWildcard(const std::string& pattern, const std::string& name);

bool CreateFolder(const std::string& path);
// Creates every missing level; true when the folder exists afterwards.
bool CreateFolders(const std::string& path);
// Removes a file or an empty folder.
bool Remove(const std::string& path);
bool Rename(const std::string& from, const std::string& to);

// A change this process makes at `native` (a native path): made before the
// change, told when it is done. The folder's listing kept for look-ups that
// ignore case then takes the change, when it was up to date before, instead
// of being read whole again (the operations here do this themselves).
class OwnChange {
 public:
  explicit OwnChange(const std::string& native);
  // exists: the name is there now (made, replaced) or not (removed).
  void Done(bool exists);

 private:
  std::string native_;
  bool wasCurrent_ = false;
};

// Drops the cached folder listings (tests that rewrite a folder within the
// file system's time resolution).
void ForgetListings();

}  // namespace port::os::paths
