/*
 * Gives the script sprite entity its drawing and its sprite operations. Render and each sprite
 * operation check for a sprite first, so an entity from CreateSpriteEntity, which has none, draws
 * nothing and ignores those operations until SetSprite gives it one.
 */
#include "Kestrum/Engine/CSpriteExEntity.h"

#include "Kestrum/Engine/CAnimation.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/hgeSprite.h"

namespace Kestrum {

void CSpriteExEntity::Render() {
  if (!mSprite || !IsVisible()) return;
  // The sprite's first vertex colour is passed along with the entity's own colour.
  DrawSprite(mOwnColor, mSprite->GetColor(0));
}

void CSpriteExEntity::SetSprite(const std::string& textureName) { SetSpriteFromTexture(textureName); }

void CSpriteExEntity::SetHotSpot(float x, float y) {
  if (mSprite) mSprite->SetHotSpot(x, y);
}

hgeRect CSpriteExEntity::GetTextureRect() const {
  hgeRect rect;
  if (mSprite) mSprite->GetTextureRect(&rect.x1, &rect.y1, &rect.x2, &rect.y2);
  rect.clean = true;
  return rect;
}

void CSpriteExEntity::SetTextureRect(const hgeRect& rect) {
  if (mSprite) mSprite->SetTextureRect(rect.x1, rect.y1, rect.x2, rect.y2);
}

void CSpriteExEntity::SetColor(const std::string& color) {
  if (!mSprite) return;
  // Only the sprite's colours and mColor change; mOwnColor, which Render uses, stays.
  mColor = ParseColorString(color);
  mSprite->SetColor(mColor);
}

CSpriteExEntity* CreateSpriteEntity() {
  auto* entity = new CSpriteExEntity();
  // The entity is registered only when it reaches an engine with an entity manager; otherwise it
  // is returned unregistered.
  if (EntityManager* manager = entity->GetEngine() ? entity->GetEngine()->GetEntityManager() : nullptr)
    manager->RegisterEntity(entity);
  return entity;
}

}  // namespace Kestrum
