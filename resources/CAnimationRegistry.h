#pragma once
// Where packed scene textures lie in their atlas textures. Each scene folder
// "data/texture/scenes/<scene>/" may have an "atlases" folder of ".tai"
// lists; a scene's lists are read on the first question about one of its
// textures, and kept for the rest of the run.
//
// A list: two header lines, then one packed image a line, tokens separated by
// white space: source path, atlas texture, (unused), x, y, width, height.
#include <map>
#include <string>

namespace Kestrum {

struct SAtlasEntry {
  std::string mAtlasTexture;  // as the list names it
  float mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

class CAnimationRegistry {
 public:
  static CAnimationRegistry& GetInstance();

  CAnimationRegistry() = default;
  virtual ~CAnimationRegistry() = default;

  // Whether the texture (a path with '/' separators, any letter case) is
  // packed in an atlas.
  bool HasTexture(const std::string& name);
  // Where the texture is packed; an empty entry for a texture that is not.
  SAtlasEntry GetAtlasEntry(const std::string& name) const;
  // "data/texture/scenes/<scene>/atlases/" for a path in a scene folder,
  // lower-cased; "" for any other path.
  static std::string GetAtlasFolder(const std::string& path);
  // Reads every list of the folder; a folder that does not exist is not
  // marked as read, so it is looked for again next time.
  void LoadAtlasFolder(const std::string& folder);

 private:
  void LoadList(const std::string& path);

  std::map<std::string, SAtlasEntry> mEntries;
  std::map<std::string, bool> mScannedFolders;
};

}  // namespace Kestrum
