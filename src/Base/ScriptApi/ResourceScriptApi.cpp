// The global script functions over textures, animations, card folders and
// the entity manager's focus.
#include <set>
#include <vector>

#include "Kestrum/Core/PathUtils.h"
#include "Kestrum/Core/ScriptMadeObjects.h"
#include "Kestrum/Core/ScriptUtils.h"
#include "Kestrum/Engine/CAnimation.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "port/os/Paths.h"
#include "resources/CResourceManager.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/ScriptApi/GlobalScriptApi.h"

namespace script_api {

namespace {

bool IsTextureFile(const std::string& file) {
  const std::string extension = Kestrum::MakePathLowerCase(Kestrum::ExtractFileExtention(file));
  return extension == "jpg" || extension == "jpeg" || extension == "png" || extension == "dds";
}

std::string JoinWindowsForm(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (!path.empty() && !Kestrum::IsPathSeparator(path.back())) path += '\\';
  path += name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

EntityManager* Entities() {
  ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance();
  return engine != nullptr ? engine->GetEntityManager() : nullptr;
}

}  // namespace

bool PreCacheTexture(const std::string& file) {
  if (!IsTextureFile(file)) return false;
  return Kestrum::CResourceManager::GetInstance().GetTexture(file, true).Get() != 0;
}

namespace {

// Each folder once, however many links lead to it (a link to the folder
// itself or to one above it would otherwise be walked without end).
void PreCacheFolder(const std::string& folder, std::set<port::os::paths::FileIdentity>& walked) {
  port::os::paths::FileIdentity identity;
  if (!port::os::paths::IdentityOf(folder, identity) || !walked.insert(identity).second) return;
  const std::string pattern = JoinWindowsForm(folder, "*");
  for (const auto& entry : port::os::paths::ListFolder(pattern, port::os::paths::kFilesAndFolders)) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string path = JoinWindowsForm(folder, entry.name);
    if (entry.isFolder) {
      PreCacheFolder(path, walked);
    } else {
      PreCacheTexture(path);
    }
  }
}

}  // namespace

void PreCacheDirectory(const std::string& folder) {
  std::set<port::os::paths::FileIdentity> walked;
  PreCacheFolder(folder, walked);
}

namespace {
// The first list found serves the whole run.
std::vector<std::string>& Cards() {
  static std::vector<std::string> cards;
  return cards;
}
}  // namespace

std::vector<std::string> ParseCardsDirectory(const std::string& folder) {
  std::vector<std::string>& cards = Cards();
  if (cards.empty()) cards = Kestrum::ParseDirectory(folder);
  return cards;
}

void ForgetCardsDirectory() { Cards().clear(); }

Kestrum::CAnimation* CreateAnimation(const std::string& textureFile, float x, float y, float width, float height,
                                     int frames, float fps) {
  // Kept until an owner takes it, as what the other factories make for scripts.
  return Kestrum::script_made::Keep(
      new Kestrum::CAnimation(CGameManager::LoadTexture(textureFile), frames, fps, x, y, width, height));
}

void SetFocusTo(ZOLTFramework::CEntity* entity) {
  EntityManager* manager = Entities();
  if (manager != nullptr && entity != nullptr) manager->PushFocus(entity);
}

void ReleaseFocus(ZOLTFramework::CEntity* entity) {
  EntityManager* manager = Entities();
  if (manager != nullptr && entity != nullptr) manager->RemoveFocus(entity);
}

}  // namespace script_api
