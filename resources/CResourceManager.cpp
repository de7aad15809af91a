/*
 * Keeps the texture and font caches. GetTexture and GetFont hand out counted handles built on
 * holders, and each handle's release calls OnTextureReleased or OnFontReleased back here.
 * mTextures maps the lower-cased key to its holder and pin, and mTextureKeys maps each holder back
 * to its key so FreeTextureHolder can erase its entry. Texture work takes mMutex; font work does
 * not.
 */
#include "resources/CResourceManager.h"

#include "Kestrum/Core/PathUtils.h"
#include "hge/CFormat_hgeFont.h"
#include "hge/TextureLoad.h"
#include "hge/hgeFont.h"
#include "resources/KernelRef.h"
#include "resources/SystemFontData.h"

namespace Kestrum {

namespace {

// Opened by the caller's spelling: the path resolver finds the file whatever
// the letter case, while the key is only for the map.
TextureHandle LoadTextureFile(const std::string& path) { return TextureLoad(path); }

}  // namespace

CResourceManager& CResourceManager::GetInstance() {
  // Allocated and never deleted, so the cache outlives the destruction of other statics.
  static CResourceManager* instance = new CResourceManager();
  return *instance;
}

CResourceManager::CResourceManager() { AddSystemFont(); }

CResourceManager::~CResourceManager() { Clear(); }

void CResourceManager::AddSystemFont() {
  KernelRef hge;
  // Without a kernel, no system font is added.
  if (!hge) return;
  const TextureHandle texture =
      hge->LoadTexture(reinterpret_cast<const char*>(kSystemFontImage), kSystemFontImageSize, false);
  auto* font = new hgeFont(kSystemFontDescriptionSize, kSystemFontDescription, "SystemFont", texture);
  auto* holder = new FontHolder(font);
  // The cache holds one reference to the system font.
  holder->IncrementRefCount();
  mFonts["SystemFont"] = holder;
}

TexturePtr CResourceManager::GetTexture(const std::string& fileName, bool pin) {
  std::lock_guard<std::mutex> lock(mMutex);
  const std::string key = MakePathLowerCase(fileName);
  auto it = mTextures.find(key);
  if (it == mTextures.end()) {
    TextureEntry entry;
    // A failed load still creates an entry, so later requests get the same texture 0 without
    // loading again.
    entry.holder = new TextureHolder(LoadTextureFile(fileName));
    // The pin applies only here, to a new entry; asking again with pin for a cached texture adds
    // none.
    if (pin) {
      entry.holder->IncrementRefCount();
      entry.pinned = true;
    }
    it = mTextures.emplace(key, entry).first;
    // The reverse key lets a released holder find its map entry.
    mTextureKeys[entry.holder] = key;
  }
  return TexturePtr(it->second.holder, this, &CResourceManager::OnTextureReleased);
}

TexturePtr CResourceManager::CreateTexture(int width, int height) {
  std::lock_guard<std::mutex> lock(mMutex);
  KernelRef hge;
  // Entered in neither map, so FreeTextureHolder only frees it, and GetTexturesMemorySize does not
  // count it.
  auto* holder = new TextureHolder(hge ? hge->CreateTexture(width, height) : 0);
  return TexturePtr(holder, this, &CResourceManager::OnTextureReleased);
}

int CResourceManager::ReleaseTexture(const std::string& fileName) {
  std::lock_guard<std::mutex> lock(mMutex);
  auto it = mTextures.find(MakePathLowerCase(fileName));
  if (it == mTextures.end()) return 0;
  TextureEntry& entry = it->second;
  // Only the cache's own reference is dropped here; the handles' references
  // belong to their handles.
  if (!entry.pinned) return entry.holder->GetRefCount();
  entry.pinned = false;
  // For example, a pinned texture with two live handles counts 3; this leaves 2 and returns 2, and
  // the texture goes with its last handle.
  const int count = entry.holder->DecrementRefCount();
  if (count > 0) return count;
  FreeTextureHolder(entry.holder);
  return 0;
}

void CResourceManager::OnTextureReleased(TextureHolder* holder) {
  std::lock_guard<std::mutex> lock(mMutex);
  // A request on another thread may have taken the texture again between
  // the handle's last release and this call.
  if (holder->GetRefCount() > 0) return;
  FreeTextureHolder(holder);
}

void CResourceManager::FreeTextureHolder(TextureHolder* holder) {
  auto key = mTextureKeys.find(holder);
  if (key != mTextureKeys.end()) {
    mTextures.erase(key->second);
    mTextureKeys.erase(key);
  }
  // Texture 0, from a failed load or a missing kernel, is not handed to the kernel.
  if (holder->value) {
    KernelRef hge;
    if (hge) hge->FreeTexture(holder->value);
  }
  delete holder;
}

FontPtr CResourceManager::GetFont(const std::string& fileName, bool pin, bool formatted) {
  // Fonts are used on the main thread only; no lock.
  auto it = mFonts.find(fileName);
  if (it == mFonts.end()) {
    // Font names are used as given, with no case folding, unlike texture keys.
    if (!IsFileExists(fileName)) return FontPtr();
    hgeFont* font = formatted ? new CFormat_hgeFont(fileName.c_str()) : new hgeFont(fileName.c_str());
    auto* holder = new FontHolder(font);
    // An unpinned font also stays cached, because OnFontReleased does nothing.
    if (pin) holder->IncrementRefCount();
    it = mFonts.emplace(fileName, holder).first;
  }
  return FontPtr(it->second, this, &CResourceManager::OnFontReleased);
}

void CResourceManager::OnFontReleased(FontHolder*) {}

void CResourceManager::Clear() {
  std::lock_guard<std::mutex> lock(mMutex);
  KernelRef hge;
  // Every texture and font is freed whatever its count, SystemFont included.
  for (auto& entry : mTextures) {
    if (entry.second.holder->value && hge) hge->FreeTexture(entry.second.holder->value);
    delete entry.second.holder;
  }
  mTextures.clear();
  mTextureKeys.clear();
  for (auto& entry : mFonts) {
    delete entry.second->value;
    delete entry.second;
  }
  mFonts.clear();
}

unsigned CResourceManager::GetTexturesMemorySize() {
  std::lock_guard<std::mutex> lock(mMutex);
  KernelRef hge;
  if (!hge) return 0;
  unsigned total = 0;
  for (auto& entry : mTextures)
    if (entry.second.holder->value) total += static_cast<unsigned>(hge->GetTextureSize(entry.second.holder->value, false));
  return total;
}

}  // namespace Kestrum
