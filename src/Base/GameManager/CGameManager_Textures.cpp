/*
 * Loads a texture from the resource manager's cache, retrying a ".png" name that gives none with
 * ".dds": "ui/map.png" falls back to "ui/map.dds".
 */
#include "resources/CResourceManager.h"
#include "src/Base/GameManager/CGameManager.h"

// A ".png" that cannot be loaded may ship as ".dds".
Kestrum::TexturePtr CGameManager::LoadTexture(const std::string& file) {
  Kestrum::CResourceManager& cache = Kestrum::CResourceManager::GetInstance();
  Kestrum::TexturePtr texture = cache.GetTexture(file);
  const std::string png = ".png";
  if (texture.Get() != 0 || file.size() < png.size() || file.compare(file.size() - png.size(), png.size(), png) != 0) {
    return texture;
  }
  return cache.GetTexture(file.substr(0, file.size() - png.size()) + ".dds");
}
