/*
 * Keeps one deque of descriptors and one name index per resource type, both filled through Add.
 * Every getter resolves a name through Find and lets the descriptor build or return its resource.
 * The file types fall back to loading the named file and registering it, while the other types
 * must come from the script. Descriptors are always freed before they are dropped.
 */
#include "resources/ResourceScriptManager.h"

#include "resources/RScript.h"
#include "resources/ResourceDescriptors.h"

ResourceScriptManager::ResourceScriptManager(const std::string& scriptName)
    : hge(CreateEngine(ENGINE_VERSION)) {
  LoadScript(scriptName);
}

ResourceScriptManager::~ResourceScriptManager() {
  RemoveAll();
  if (hge) hge->Release();
}

void ResourceScriptManager::LoadScript(const std::string& scriptName) {
  if (!scriptName.empty()) RScript::Parse(this, nullptr, scriptName);
  // This runs even for an empty name, so the script list is cleared either way.
  RemoveList(RES_SCRIPT);
}

void ResourceScriptManager::ReplaceScript(const std::string& scriptName) {
  RemoveAll();
  LoadScript(scriptName);
}

void ResourceScriptManager::RemoveList(int type) {
  // Each descriptor's Free runs before clear destroys it. The index holds raw pointers into this
  // list, so both are cleared together.
  for (auto& desc : mLists[type]) desc->Free();
  mLists[type].clear();
  mIndex[type].clear();
}

void ResourceScriptManager::RemoveAll() {
  for (int type = 0; type < RESTYPES; ++type) RemoveList(type);
}

bool ResourceScriptManager::LoadGroup() {
  bool result = true;
  for (int type = 0; type < RESTYPES; ++type) {
    // Get may add on-demand descriptors at the front; walk by index from the
    // back of what was there so that every original descriptor is visited once.
    std::deque<std::unique_ptr<ResDesc>>& list = mLists[type];
    const size_t count = list.size();
    for (size_t i = 0; i < count && result; ++i) {
      // For example, with 3 original descriptors and one added at the front by a Get, the size is
      // 4, so i = 0 reads index 4 - 3 + 0 = 1, the first original.
      ResDesc* desc = list[list.size() - count + i].get();
      // Only group 1 is built. After the first failure the loop condition skips every remaining
      // descriptor, including those of later types.
      if (desc->resgroup == 1) result = desc->Get(this) != 0;
    }
  }
  return result;
}

void ResourceScriptManager::FreeAll() {
  for (auto& list : mLists)
    for (auto& desc : list) desc->Free();
}

ResDesc* ResourceScriptManager::Find(int type, const std::string& name) const {
  if (type < 0 || type >= RESTYPES) return nullptr;
  // Lookups are truncated the same way stored names are, so an overlong name matches on its first
  // kMaxResourceNameLength characters.
  auto it = mIndex[type].find(ResourceName(name));
  return it == mIndex[type].end() ? nullptr : it->second;
}

void ResourceScriptManager::Add(int type, std::unique_ptr<ResDesc> desc) {
  if (type < 0 || type >= RESTYPES || !desc) return;
  // A later descriptor of the same name takes over the index entry, and the older one stays in the
  // list and is still freed with it.
  mIndex[type][desc->name] = desc.get();
  mLists[type].push_front(std::move(desc));
}

ResDesc* FindRes(ResourceScriptManager* rm, int type, const std::string& name) {
  return rm ? rm->Find(type, name) : nullptr;
}

template <class T>
uintptr_t ResourceScriptManager::GetOrLoad(int type, const std::string& name, int resgroup) {
  // A descriptor found here, whether from the script or an earlier on-demand load, is used as it
  // is, and resgroup is ignored.
  if (ResDesc* desc = Find(type, name)) return desc->Get(this);
  auto desc = std::make_unique<T>();
  desc->name = ResourceName(name);
  // Get loads the file from the full name, and only after a successful load is filename cut to the
  // stored length. A failed load discards the descriptor, so the next request tries the file
  // again.
  desc->filename = name;
  desc->resgroup = resgroup;
  const uintptr_t handle = desc->Get(this);
  if (handle) {
    desc->filename = ResourceName(name);
    Add(type, std::move(desc));
  }
  return handle;
}

void* ResourceScriptManager::GetResource(const std::string& name, int resgroup) {
  return reinterpret_cast<void*>(GetOrLoad<RResource>(RES_RESOURCE, name, resgroup));
}

TextureHandle ResourceScriptManager::GetTexture(const std::string& name, int resgroup) {
  return static_cast<TextureHandle>(GetOrLoad<RTexture>(RES_TEXTURE, name, resgroup));
}

SoundEffectHandle ResourceScriptManager::GetEffect(const std::string& name, int resgroup) {
  return static_cast<SoundEffectHandle>(GetOrLoad<REffect>(RES_EFFECT, name, resgroup));
}

MusicHandle ResourceScriptManager::GetMusic(const std::string& name, int resgroup) {
  return static_cast<MusicHandle>(GetOrLoad<RMusic>(RES_MUSIC, name, resgroup));
}

StreamHandle ResourceScriptManager::GetStream(const std::string& name, int resgroup) {
  return static_cast<StreamHandle>(GetOrLoad<RStream>(RES_STREAM, name, resgroup));
}

hgeStringTable* ResourceScriptManager::GetStringTable(const std::string& name, int resgroup) {
  return reinterpret_cast<hgeStringTable*>(GetOrLoad<RStringTable>(RES_STRTABLE, name, resgroup));
}

namespace {
// An unknown name yields 0 here, with nothing loaded.
uintptr_t GetDefined(ResourceScriptManager* rm, int type, const std::string& name) {
  ResDesc* desc = rm->Find(type, name);
  return desc ? desc->Get(rm) : 0;
}
}  // namespace

RenderTargetHandle ResourceScriptManager::GetTarget(const std::string& name) {
  return static_cast<RenderTargetHandle>(GetDefined(this, RES_TARGET, name));
}

hgeSprite* ResourceScriptManager::GetSprite(const std::string& name) {
  return reinterpret_cast<hgeSprite*>(GetDefined(this, RES_SPRITE, name));
}

hgeAnimation* ResourceScriptManager::GetAnimation(const std::string& name) {
  return reinterpret_cast<hgeAnimation*>(GetDefined(this, RES_ANIMATION, name));
}

hgeFont* ResourceScriptManager::GetFont(const std::string& name) {
  return reinterpret_cast<hgeFont*>(GetDefined(this, RES_FONT, name));
}

hgeParticleSystem* ResourceScriptManager::GetParticleSystem(const std::string& name) {
  return reinterpret_cast<hgeParticleSystem*>(GetDefined(this, RES_PARTICLE, name));
}

DistortionMesh* ResourceScriptManager::GetDistortionMesh(const std::string& name) {
  return reinterpret_cast<DistortionMesh*>(GetDefined(this, RES_DISTORT, name));
}
