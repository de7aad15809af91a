/*
 * Holds one animation, owned or borrowed, and updates it each tick. Each draw uses the entity's
 * screen transform and a colour whose alpha is scaled by the opacity, then puts the restore colour
 * back on the vertices.
 */
#include "ZOLTFramework/CAnimEntity.h"

#include "ZOLTFramework/CSpriteEntity.h"
#include "hge/hgeAnimation.h"

namespace ZOLTFramework {

CAnimEntity::~CAnimEntity() {
  if (mOwned) delete mAnimation;
}

void CAnimEntity::ReplaceAnimation(hgeAnimation* animation, bool owned) {
  // Passing the same pointer again keeps it, even when the owned flag changes.
  if (mOwned && mAnimation != animation) delete mAnimation;
  mAnimation = animation;
  mOwned = owned;
  // A null animation resets both colours to 0xFFFFFFFF.
  mBaseColor = mRestoreColor = animation ? animation->GetColor(0) : 0xFFFFFFFF;
}

void CAnimEntity::SetAnimRef(hgeAnimation* animation) { ReplaceAnimation(animation, false); }

void CAnimEntity::SetAnimationCopy(const hgeAnimation* animation) {
  // A null source leaves the entity with no animation and nothing owned.
  hgeAnimation* copy = animation ? new hgeAnimation(*animation) : nullptr;
  ReplaceAnimation(copy, copy != nullptr);
}

void CAnimEntity::Update(float dt) {
  if (mAnimation) mAnimation->Update(dt);
}

void CAnimEntity::Render() {
  if (!mAnimation) return;
  mAnimation->SetColor(FadeColor(mBaseColor, GetScrOpacity()));
  mAnimation->RenderTransformed(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
  mAnimation->SetColor(mRestoreColor);
}

}  // namespace ZOLTFramework
