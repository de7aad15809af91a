#pragma once
#include <cstdint>
#include <string>

#include "ZOLTFramework/CSpriteEntity.h"
#include "hge/hgeRect.h"

namespace Kestrum {

// The sprite entity scripts use ("Sprite"). It draws with a colour of its
// own; the operations that act on the sprite do nothing without one.
class CSpriteExEntity : public ZOLTFramework::CSpriteEntity {
 public:
  void Render() override;

  // A new owned sprite over the whole named texture, hot spot at its centre.
  void SetSprite(const std::string& textureName);
  void SetHotSpot(float x, float y);
  // The texture rectangle carried as x1 = x, y1 = y, x2 = width, y2 = height.
  hgeRect GetTextureRect() const;
  void SetTextureRect(const hgeRect& rect);
  // The colour this entity draws with.
  void SetColor(uint32_t color) { mOwnColor = color; }
  // The sprite's vertex colours and the base colour; what is drawn stays.
  void SetColor(const std::string& color);
  uint32_t GetOwnColor() const { return mOwnColor; }

 private:
  uint32_t mOwnColor = 0xFFFFFFFF;
};

// A new sprite entity without sprite, registered with the entity manager.
CSpriteExEntity* CreateSpriteEntity();

}  // namespace Kestrum
