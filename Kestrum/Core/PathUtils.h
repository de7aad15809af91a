#pragma once
// Path helpers on the Windows path model: both '/' and '\' separate elements,
// a path's leaf is its last element, and its extension starts at the leaf's
// last dot. Header-only: the texture cache and the string table below the
// framework layer use them as well.
#include <string>

#include "port/os/Paths.h"

namespace Kestrum {

inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

inline std::string::size_type LeafStart(const std::string& path) {
  const auto sep = path.find_last_of("/\\");
  return sep == std::string::npos ? 0 : sep + 1;
}

inline std::string PathLeaf(const std::string& path) { return path.substr(LeafStart(path)); }

// The leaf up to its last dot (the whole leaf when it has no dot).
inline std::string PathBaseName(const std::string& path) {
  const std::string leaf = PathLeaf(path);
  return leaf.substr(0, leaf.rfind('.'));
}

// The leaf from its last dot on, dot included; "" when the leaf has no dot.
inline std::string PathExtension(const std::string& path) {
  const std::string leaf = PathLeaf(path);
  const auto dot = leaf.rfind('.');
  return dot == std::string::npos ? std::string() : leaf.substr(dot);
}

inline std::string ExtractFileExtention(const std::string& path) {
  const std::string ext = PathExtension(path);
  return ext.empty() ? ext : ext.substr(1);
}

inline std::string ExtractFileName(const std::string& path) { return PathBaseName(path); }

// The path without its leaf. Separators before the leaf go too, except a
// lone root separator ("/x" gives "/").
inline std::string ExtractFilePath(const std::string& path) {
  std::string parent = path.substr(0, LeafStart(path));
  std::string::size_type end = parent.size();
  while (end > 0 && IsPathSeparator(parent[end - 1])) --end;
  if (end == 0) return parent.empty() ? parent : parent.substr(0, 1);
  return parent.substr(0, end);
}

// A map key for a file path: native separators ('\'), then lower case
// (ASCII, as the "C" locale does). Never use it to open a file.
inline std::string MakePathLowerCase(const std::string& path) {
  std::string key = path;
  for (char& c : key) {
    if (c == '/') c = '\\';
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// Existence tests go through the one path resolver: either separator, and
// letter case need not match the file system's.
inline bool IsFileExists(const std::string& path) { return !path.empty() && port::os::paths::Exists(path); }

inline bool IsDirectory(const std::string& path) { return !path.empty() && port::os::paths::IsFolder(path); }

}  // namespace Kestrum
