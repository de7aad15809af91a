#pragma once
// The resources the resource script declares, one list of descriptors per
// resource type, each resource built the first time someone asks for it by
// name. What the manager builds belongs to it: callers use the resources and
// never delete them. Textures loaded here are the manager's own, apart from
// the counted texture cache.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "hge/HGE.h"
#include "resources/ResDesc.h"

class DistortionMesh;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;
class hgeSprite;
class hgeStringTable;

class ResourceScriptManager {
 public:
  // Reads the script when a name is given.
  explicit ResourceScriptManager(const std::string& scriptName = std::string());
  ~ResourceScriptManager();
  ResourceScriptManager(const ResourceScriptManager&) = delete;
  ResourceScriptManager& operator=(const ResourceScriptManager&) = delete;

  // Reads a script and what it includes into the lists; afterwards the
  // scripts are forgotten, so the same script can be read again later.
  void LoadScript(const std::string& scriptName);
  // Drops every descriptor, then reads the script.
  void ReplaceScript(const std::string& scriptName);
  // Frees and drops every descriptor.
  void RemoveAll();
  // Builds every resource of group 1; false when one failed (later ones of
  // the group are then left unbuilt).
  bool LoadGroup();
  // Frees every built resource and keeps the descriptors.
  void FreeAll();

  // Defined names first; otherwise the name is taken as a file, and a
  // descriptor of that name is added when it loads.
  void* GetResource(const std::string& name, int resgroup = 0);
  TextureHandle GetTexture(const std::string& name, int resgroup = 0);
  SoundEffectHandle GetEffect(const std::string& name, int resgroup = 0);
  MusicHandle GetMusic(const std::string& name, int resgroup = 0);
  StreamHandle GetStream(const std::string& name, int resgroup = 0);
  hgeStringTable* GetStringTable(const std::string& name, int resgroup = 0);

  // Defined names only; null (0) otherwise.
  RenderTargetHandle GetTarget(const std::string& name);
  hgeSprite* GetSprite(const std::string& name);
  hgeAnimation* GetAnimation(const std::string& name);
  hgeFont* GetFont(const std::string& name);
  hgeParticleSystem* GetParticleSystem(const std::string& name);
  DistortionMesh* GetDistortionMesh(const std::string& name);

  // The descriptor of that type and name (exact, case-sensitive), or null.
  ResDesc* Find(int type, const std::string& name) const;
  // Puts a descriptor at the front of its type's list.
  void Add(int type, std::unique_ptr<ResDesc> desc);
  // The type's descriptors, newest first.
  const std::deque<std::unique_ptr<ResDesc>>& List(int type) const { return mLists[type]; }

 private:
  // The defined descriptor's resource, or the file loaded on demand and
  // entered under its name.
  template <class T>
  uintptr_t GetOrLoad(int type, const std::string& name, int resgroup);
  void RemoveList(int type);

  std::deque<std::unique_ptr<ResDesc>> mLists[RESTYPES];
  std::unordered_map<std::string, ResDesc*> mIndex[RESTYPES];
  HGE* hge;
};

// The descriptor of that type and name, or null.
ResDesc* FindRes(ResourceScriptManager* rm, int type, const std::string& name);
