#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZOLTFramework/CEntity.h"
#include "hge/CAffineMatrix.h"
#include "hge/HGE.h"

namespace Kestrum {

class CAnimation;
class CAnimationEffectorEx;

// One piece of a composition: an animation (usually one image) moved,
// scaled, turned, faded and shown or hidden over time by an effector of its
// own, and placed relative to a parent element. The sequence that owns the
// element updates and draws it; the entity manager does neither. Its drawing
// matrix is computed at most once per rendered frame, so a hierarchy of
// elements costs one matrix product per element and frame.
class CCompositionElement : public ZOLTFramework::CEntity,
                            public std::enable_shared_from_this<CCompositionElement> {
 public:
  // The animation may be null: an element without image, such as a sequence.
  explicit CCompositionElement(std::shared_ptr<CAnimation> animation);
  ~CCompositionElement() override;

  // Advances the animation and the effector; a synchronised animation is
  // spread over the effector's life-time window instead.
  void Update(float dt) override;
  void Render() override;
  // Passed on to the parent element, not to the entity parent: an element's
  // chain goes through its parent elements.
  bool ChainsThroughParent() const override { return false; }
  CEntity* ChainParentOtherwise() const override { return mParentElement; }

  virtual void SetTransformDirty(bool dirty) { mTransformDirty = dirty; }
  // The element's visibility within its composition; the entity's visible
  // flag is another thing.
  virtual void SetVisible(bool visible) { mOwnVisible = visible; }
  // The effector's time line to t, applied with the tracks' current keys.
  virtual void SetCurrentTime(float t);
  // The effector and the animation to their start, or to their end.
  virtual void Rewind(bool toEnd);
  virtual void SetBlendColor(uint32_t argb);

  const std::shared_ptr<CAnimation>& GetTexture() const { return mAnimation; }
  CAnimationEffectorEx* GetEffector() const { return mEffector.get(); }
  CCompositionElement* GetParentElement() const { return mParentElement; }
  // A parent that has this element on its own parent chain is refused with a
  // Warning row: the chain would never end. So is one that would make a
  // chain of parent elements longer than CEntity::kMaxDepth, an ending one,
  // and one that would loop or overgrow the chain of parents and parent
  // elements together. Null clears the parent.
  bool SetParentElement(CCompositionElement* parent);
  // The sequence that holds this element, or null.
  const CCompositionElement* GetHolder() const { return mHolder; }
  void SetHotSpot(float x, float y);
  void SetFrameSynchronizationActive(bool active) { mFrameSynchronization = active; }

  // Recomputes the drawing matrix and quad when an input changed, at most
  // once per frame of the current render context; nothing without one.
  void UpdateTransform();

  bool IsOwnVisible() const { return mOwnVisible; }
  void SetOpacityFactor(float factor) { mOpacityFactor = factor; }
  float GetOpacityFactor() const { return mOpacityFactor; }
  bool UsesBlendColor() const { return mUseBlendColor; }
  uint32_t GetBlendColor() const { return mBlendColor; }
  int GetMatrixFrame() const { return mMatrixFrame; }
  const CAffineMatrix& GetWorldMatrix() const { return mWorldMatrix; }
  const CAffineMatrix& GetLocalMatrix() const { return mLocalMatrix; }
  const TexturedQuad& GetQuad() const { return mQuad; }

 private:
  friend class CCompositionSequence;

  void CollectChainChildren(std::vector<const CEntity*>& out) const override;
  // Lets its child elements go and leaves its parent element's.
  void LeaveLists() override;
  void SynchronizeFrame();
  // The levels of child elements below this one: 0 without any.
  int ChildElementHeight() const;

  bool mUseBlendColor = false;
  bool mTransformDirty = true;
  std::shared_ptr<CAnimation> mAnimation;
  std::shared_ptr<CAnimationEffectorEx> mEffector;
  CCompositionElement* mParentElement = nullptr;
  // Set and cleared by the sequence that holds the element.
  CCompositionElement* mHolder = nullptr;
  // Elements whose parent element this is: they forget it when it goes.
  // An element leaves it in constant time.
  ZOLTFramework::WalkableList<CCompositionElement> mChildElements;
  std::size_t mPlaceAmongChildElements = ZOLTFramework::WalkableList<CCompositionElement>::kOutside;
  float mCachedX = 0.0f;
  float mCachedY = 0.0f;
  float mCachedScaleX = 0.0f;
  float mCachedScaleY = 0.0f;
  float mCachedAngle = 0.0f;
  float mHotX = 0.0f;
  float mHotY = 0.0f;
  int mMatrixFrame = -1;
  CAffineMatrix mWorldMatrix;
  CAffineMatrix mLocalMatrix;
  float mOpacityFactor = 1.0f;
  TexturedQuad mQuad;
  bool mOwnVisible = true;
  uint32_t mBlendColor = 0;
  bool mFrameSynchronization = false;
};

// A new element over the named texture (its atlas rectangle when an atlas
// lists it), hot spot at its centre. Not registered: a sequence takes it.
CCompositionElement* CreateCompositionElement(const std::string& textureName);

}  // namespace Kestrum
