/*
 * Builds and draws the single sprite of a sprite entity. Every setter passes the new sprite to
 * ReplaceSprite, which deletes the previous one only if the entity owned it. Each setter then
 * resets both the drawing colour and the colour restored after each draw. Render draws with the
 * screen transform and opacity whenever a sprite is set.
 */
#include "ZOLTFramework/CSpriteEntity.h"

#include "ZOLTFramework/CEngine.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "resources/KernelRef.h"
#include "resources/ResourceScriptManager.h"

namespace ZOLTFramework {

namespace {

// Gives texture 0 when there is no engine, no resource manager, or the lookup fails; a warning is
// logged and the sprite is made without a texture.
TextureHandle ScriptTexture(const CEngine* engine, const std::string& name) {
  ResourceScriptManager* resources = engine ? engine->GetResourceManager() : nullptr;
  const TextureHandle texture = resources ? resources->GetTexture(name) : 0;
  if (!texture) GameLog::Instance().Warning("Sprite entity: the texture '" + name + "' cannot be loaded; it draws nothing");
  return texture;
}

}  // namespace

CSpriteEntity::CSpriteEntity() { SetActive(false); }

CSpriteEntity::~CSpriteEntity() {
  if (mOwned) delete mSprite;
}

void CSpriteEntity::ReplaceSprite(hgeSprite* sprite, bool owned) {
  // The pointer comparison keeps a sprite passed in again from being deleted while it is still in
  // use.
  if (mOwned && mSprite != sprite) delete mSprite;
  mSprite = sprite;
  mOwned = owned;
}

void CSpriteEntity::SetSpriteFromTexture(const std::string& textureName, float x, float y, float width,
                                         float height) {
  const TextureHandle texture = textureName.empty() ? 0 : ScriptTexture(GetEngine(), textureName);
  auto* sprite = new hgeSprite(texture, x, y, width, height);
  sprite->SetHotSpot(width / 2, height / 2);
  ReplaceSprite(sprite, true);
  mColor = mRestoreColor = 0xFFFFFFFF;
}

void CSpriteEntity::SetSpriteFromTexture(const std::string& textureName) {
  if (textureName.empty()) {
    ReplaceSprite(new hgeSprite(0, 0, 0, 1, 1), true);
    mColor = mRestoreColor = 0xFFFFFFFF;
    return;
  }
  const TextureHandle texture = ScriptTexture(GetEngine(), textureName);
  KernelRef hge;
  // Without the kernel or the texture the sprite is 0×0, so its hot spot lands at (0, 0).
  const float width = hge && texture ? static_cast<float>(hge->GetTextureWidth(texture, true)) : 0.0f;
  const float height = hge && texture ? static_cast<float>(hge->GetTextureHeight(texture, true)) : 0.0f;
  auto* sprite = new hgeSprite(texture, 0, 0, width, height);
  sprite->SetHotSpot(width / 2, height / 2);
  ReplaceSprite(sprite, true);
  mColor = mRestoreColor = 0xFFFFFFFF;
}

void CSpriteEntity::SetSpriteRef(hgeSprite* sprite) {
  ReplaceSprite(sprite, false);
  // A borrowed sprite's first vertex colour becomes both the draw colour and the restore colour.
  mColor = mRestoreColor = sprite ? sprite->GetColor(0) : 0xFFFFFFFF;
}

void CSpriteEntity::SetSpriteCopy(const hgeSprite* sprite) {
  hgeSprite* copy = sprite ? new hgeSprite(*sprite) : nullptr;
  // A null source leaves the entity without a sprite, and Render then draws nothing.
  ReplaceSprite(copy, copy != nullptr);
  mColor = mRestoreColor = copy ? copy->GetColor(0) : 0xFFFFFFFF;
}

void CSpriteEntity::DrawSprite(uint32_t color, uint32_t restore) {
  // Requires a set mSprite; Render checks it, and any other caller must do the same.
  mSprite->SetColor(FadeColor(color, GetScrOpacity()));
  mSprite->RenderTransformed(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
  mSprite->SetColor(restore);
}

void CSpriteEntity::Render() {
  if (mSprite) DrawSprite(mColor, mRestoreColor);
}

}  // namespace ZOLTFramework
