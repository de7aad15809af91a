#pragma once
#include <cstdint>

#include "ZOLTFramework/CEntity.h"

class hgeAnimation;

namespace ZOLTFramework {

// An entity that plays and draws one frame animation with its screen
// transform and opacity.
class CAnimEntity : public CEntity {
 public:
  CAnimEntity() = default;
  ~CAnimEntity() override;
  CAnimEntity(const CAnimEntity&) = delete;
  CAnimEntity& operator=(const CAnimEntity&) = delete;

  void Update(float dt) override;
  void Render() override;

  // Uses the animation without owning it; both colours become the colour of
  // its first vertex.
  void SetAnimRef(hgeAnimation* animation);
  // Owns a copy of the animation; the colours come from the copy.
  void SetAnimationCopy(const hgeAnimation* animation);

  hgeAnimation* GetAnimation() const { return mAnimation; }

 protected:
  void ReplaceAnimation(hgeAnimation* animation, bool owned);

  hgeAnimation* mAnimation = nullptr;
  bool mOwned = false;
  // Drawn with this colour (alpha scaled by the opacity); the vertices get
  // the restore colour back after each draw.
  uint32_t mBaseColor = 0xFFFFFFFF;
  uint32_t mRestoreColor = 0xFFFFFFFF;
};

}  // namespace ZOLTFramework
