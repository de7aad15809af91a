#pragma once
#include <cstdint>
#include <string>

#include "ZOLTFramework/CEntity.h"
#include "ZOLTFramework/FadeColor.h"

class hgeSprite;

namespace ZOLTFramework {

// An entity that draws one sprite with its screen transform and opacity. It
// is drawn but never updated (inactive from construction).
class CSpriteEntity : public CEntity {
 public:
  CSpriteEntity();
  ~CSpriteEntity() override;
  CSpriteEntity(const CSpriteEntity&) = delete;
  CSpriteEntity& operator=(const CSpriteEntity&) = delete;

  void Render() override;

  // A new owned sprite over that rectangle of the named texture of the
  // resource script (no texture for an empty name), hot spot at its centre.
  void SetSpriteFromTexture(const std::string& textureName, float x, float y, float width, float height);
  // The same over the whole texture at its source size; an empty name gives
  // a 1×1 sprite without texture with the hot spot at (0, 0).
  void SetSpriteFromTexture(const std::string& textureName);
  // Uses the sprite without owning it.
  void SetSpriteRef(hgeSprite* sprite);
  // Owns a copy of the sprite.
  void SetSpriteCopy(const hgeSprite* sprite);

  hgeSprite* GetSprite() const { return mSprite; }
  uint32_t GetColor() const { return mColor; }

 protected:
  // Deletes an owned sprite and takes the new one.
  void ReplaceSprite(hgeSprite* sprite, bool owned);
  // Draws the sprite with the screen transform, its four vertex colours set
  // to `color` with the alpha scaled by the screen opacity; afterwards the
  // vertices hold `restore`.
  void DrawSprite(uint32_t color, uint32_t restore);

  hgeSprite* mSprite = nullptr;
  uint32_t mColor = 0xFFFFFFFF;
  uint32_t mRestoreColor = 0xFFFFFFFF;
  bool mOwned = false;
};

}  // namespace ZOLTFramework
