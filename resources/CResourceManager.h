#pragma once
// The process-wide caches of textures and fonts by name. Users get counted
// handles: an unpinned texture is freed with its last handle, a pinned one
// stays until ReleaseTexture drops the pin. Fonts stay cached until the
// cache is cleared. The built-in font "SystemFont" is always there.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "hge/HGE.h"
#include "resources/CValueHolder.h"

class hgeFont;

namespace Kestrum {

class CResourceManager;
using TexturePtr = CValueHolderPointer<TextureHandle, CResourceManager>;
using FontPtr = CValueHolderPointer<hgeFont*, CResourceManager>;

class CResourceManager {
 public:
  using TextureHolder = CValueHolder<TextureHandle>;
  using FontHolder = CValueHolder<hgeFont*>;

  // The one cache; made on first use and never destroyed.
  static CResourceManager& GetInstance();

  // A cache of its own (the process's comes from GetInstance).
  CResourceManager();
  ~CResourceManager();
  CResourceManager(const CResourceManager&) = delete;
  CResourceManager& operator=(const CResourceManager&) = delete;

  // The texture of a file path; spellings that differ only in letter case
  // or slash direction share one entry. A failed load is cached as texture
  // 0 while the entry lives. With pin, a new entry keeps one reference of
  // its own.
  TexturePtr GetTexture(const std::string& fileName, bool pin = false);
  // A new empty texture outside the cache, freed with its last handle.
  TexturePtr CreateTexture(int width, int height);
  // Drops the pin of a pinned texture; returns the remaining count (0 when
  // the texture is not cached, and then nothing changes).
  int ReleaseTexture(const std::string& fileName);

  // The font of a description file (by its exact name); an empty handle
  // when there is no such file. formatted makes a font that reads colour
  // tags, when the font is not cached yet.
  FontPtr GetFont(const std::string& fileName, bool pin = false, bool formatted = false);

  // Frees every cached texture and font.
  void Clear();
  // Bytes of every cached texture's surface.
  unsigned GetTexturesMemorySize();

  // Release callbacks of the handles.
  void OnTextureReleased(TextureHolder* holder);
  void OnFontReleased(FontHolder* holder);

 private:
  struct TextureEntry {
    TextureHolder* holder = nullptr;
    bool pinned = false;  // one reference belongs to the cache itself
  };

  // Erases the holder's entry, if it has one, frees the texture and the
  // holder. Called with mMutex held.
  void FreeTextureHolder(TextureHolder* holder);
  void AddSystemFont();

  std::unordered_map<std::string, TextureEntry> mTextures;
  std::unordered_map<const TextureHolder*, std::string> mTextureKeys;
  std::unordered_map<std::string, FontHolder*> mFonts;
  std::mutex mMutex;
};

}  // namespace Kestrum
