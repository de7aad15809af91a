/*
 * Drives one element of a composition: its animation advances by time or follows its effector's
 * time window. Its drawing matrix is rebuilt from position, scale, angle and hot spot, and is
 * multiplied by its parent element's matrix. The result is drawn as one quad in a single faded
 * colour. Parent links are kept in both directions, so child elements can forget a parent that
 * goes. A new parent is refused when it would close a loop or make the chain too deep.
 */
#include "Kestrum/Engine/Composition/CCompositionElement.h"

#include <algorithm>
#include <cmath>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"
#include "ZOLTFramework/ClampNumber.h"
#include "ZOLTFramework/FadeColor.h"
#include "hge/RenderContext.h"
#include "platform/GameLog.h"

namespace Kestrum {

namespace {

void DrawQuad(const TexturedQuad& quad) {
  // The engine interface is obtained for each quad and released after drawing; when none is
  // returned, the quad is skipped.
  HGE* hge = CreateEngine(ENGINE_VERSION);
  if (!hge) return;
  hge->DrawQuad(&quad);
  hge->Release();
}

bool HasLoopBit(const hgeAnimation& animation) { return (animation.GetMode() & hgeAnimation::LOOP) != 0; }

}  // namespace

CCompositionElement::CCompositionElement(std::shared_ptr<CAnimation> animation)
    : mAnimation(std::move(animation)), mEffector(new CAnimationEffectorEx(), ZOLTFramework::EntityDeleter()) {
  if (mAnimation) mAnimation->MarkOwned();
  mEffector->AttachTo(this);
}

CCompositionElement::~CCompositionElement() {
  // Called by its qualified name so that this class's version runs; afterwards no child element
  // points at this one.
  CCompositionElement::LeaveLists();
  // The effector goes first (when no script holds it elsewhere), while this
  // element can still take it out of its children.
  mEffector.reset();
  mAnimation.reset();
}

void CCompositionElement::LeaveLists() {
  // Children forget this parent before the list lets them go, so none of them keeps a pointer to
  // an element that is going.
  mChildElements.ForEach([](CCompositionElement* child) { child->mParentElement = nullptr; });
  mChildElements.LeaveAll();
  SetParentElement(nullptr);
  CEntity::LeaveLists();
}

// The element's own effector is a part of it, not a level of the chain:
// what hangs below the effector counts as hanging below the element.
void CCompositionElement::CollectChainChildren(std::vector<const CEntity*>& out) const {
  for (const CEntity* child : GetChildren()) {
    if (child == mEffector.get()) {
      mEffector->CollectChainChildren(out);
    } else if (child->ChainsThroughParent()) {
      out.push_back(child);
    }
  }
  mChildElements.ForEach([&](const CCompositionElement* child) {
    if (!child->ChainsThroughParent()) out.push_back(child);
  });
}

bool CCompositionElement::SetParentElement(CCompositionElement* parent) {
  // Only setting a parent is refused for an ending element; clearing it with null always passes
  // this test.
  if (parent && (IsEnding() || parent->IsEnding())) {
    GameLog::Instance().Warning("SetParentElement: the element '" + GetName() + "' cannot have '" +
                                parent->GetName() + "' as its parent element: " + (IsEnding() ? "it" : "that one") +
                                " is going.");
    return false;
  }
  int depth = 0;
  // depth counts the parent and its parent elements, so a parent without a parent of its own gives
  // 1. Meeting this element on the way up would close a loop.
  for (const CCompositionElement* up = parent; up; up = up->mParentElement, ++depth) {
    if (up == this) {
      GameLog::Instance().Warning("SetParentElement: the element '" + GetName() + "' cannot have '" +
                                  parent->GetName() + "' as its parent element, which is itself or below it.");
      return false;
    }
  }
  // A parent with one ancestor gives depth 2; one level of children below this element gives
  // height 1. Their sum, 3, is compared with kMaxDepth.
  if (depth + ChildElementHeight() > kMaxDepth) {
    GameLog::Instance().Warning("SetParentElement: the element '" + GetName() + "' cannot have '" + parent->GetName() +
                                "' as its parent element: the chain would be more than " +
                                std::to_string(kMaxDepth) + " elements long.");
    return false;
  }
  if (parent && !ChainsThroughParent() && !MayChainUnder(*parent, "SetParentElement")) return false;
  // The stored place lets the old parent's list drop this element without a search, before the
  // element joins the new list.
  if (mParentElement) mParentElement->mChildElements.Leave(mPlaceAmongChildElements);
  mParentElement = parent;
  if (parent) parent->mChildElements.Join(this, mPlaceAmongChildElements);
  return true;
}

int CCompositionElement::ChildElementHeight() const {
  int height = 0;
  mChildElements.ForEach(
      [&](const CCompositionElement* child) { height = std::max(height, child->ChildElementHeight() + 1); });
  return height;
}

void CCompositionElement::SetHotSpot(float x, float y) {
  mHotX = x;
  mHotY = y;
  if (mAnimation) mAnimation->SetHotSpot(x, y);
}

void CCompositionElement::SetBlendColor(uint32_t argb) {
  mBlendColor = argb;
  mUseBlendColor = true;
}

void CCompositionElement::Update(float dt) {
  // A synchronised animation is not advanced by dt; its frame is taken from the effector's time
  // after the effector update. A hidden element's animation is not touched at all.
  const bool synchronized = mAnimation && mFrameSynchronization && !HasLoopBit(*mAnimation);
  if (mOwnVisible && mAnimation && !synchronized) mAnimation->Update(dt);

  CAnimationEffectorEx::SetCompositionMode(true);
  mEffector->Update(dt);
  CAnimationEffectorEx::SetCompositionMode(false);

  if (mOwnVisible && synchronized) SynchronizeFrame();
}

// A non-looping animation spread over the effector's life-time window (which
// starts when the effector's delay ends).
void CCompositionElement::SynchronizeFrame() {
  const float t = mEffector->GetCurrentTime();
  const int frames = mAnimation->GetFrames();
  const float delay = mEffector->GetDelayLeft();
  const float start = mEffector->GetLifeTimeStart() + delay;
  const float end = mEffector->GetLifeTimeEnd() + delay;
  const bool reverse = (mAnimation->GetMode() & hgeAnimation::REVERSE) != 0;
  int frame;
  if (t <= start) {
    frame = reverse ? frames - 1 : 0;
  } else if (t >= end) {
    frame = reverse ? 0 : frames - 1;
  } else {
    // With 8 frames, a window from 1 to 3 and a time of 2, f is 0.5 and the frame is 4.
    float f = (t - start) / (end - start);
    if (reverse) f = 1 - f;
    frame = ZOLTFramework::ClampToInteger<int>(static_cast<float>(frames) * f);
  }
  mAnimation->SetFrame(frame);
}

void CCompositionElement::UpdateTransform() {
  const CRenderContext* context = CRenderContext::Current();
  if (!context) return;
  const int frame = context->GetFrameId();
  // Nothing is done when the matrix was already recomputed in this frame, for example when a child
  // element updated its parent first.
  if (mMatrixFrame == frame) return;

  bool parentChanged = false;
  if (mParentElement) {
    // The parent goes first so that its world matrix is current. A matching frame number then
    // means the parent was recomputed now, and this element's world matrix must follow.
    mParentElement->UpdateTransform();
    parentChanged = mParentElement->mMatrixFrame == frame;
  }

  const float x = GetScrXUnrotated(), y = GetScrYUnrotated();
  const float scaleX = GetScrScaleX(), scaleY = GetScrScaleY();
  const float angle = GetAngle();
  if (mTransformDirty || x != mCachedX || y != mCachedY || scaleX != mCachedScaleX || scaleY != mCachedScaleY ||
      angle != mCachedAngle) {
    mCachedX = x;
    mCachedY = y;
    mCachedScaleX = scaleX;
    mCachedScaleY = scaleY;
    mCachedAngle = angle;
    mTransformDirty = false;
    // The hot spot is moved to the origin, so scaling and rotation happen about it, before the
    // move to the screen position.
    mLocalMatrix = CAffineMatrix();
    mLocalMatrix.Translate(-mHotX, -mHotY);
    if (scaleX != 1 || scaleY != 1) mLocalMatrix.Scale(scaleX, scaleY);
    if (angle != 0) mLocalMatrix.Rotate(angle);
    mLocalMatrix.Translate(x, y);
  } else {
    // Marks "not recomputed in this frame" for the parent's children.
    mMatrixFrame = frame - 1;
    if (!parentChanged) return;
  }

  mWorldMatrix = mLocalMatrix;
  if (mParentElement) mWorldMatrix.Multiply(mParentElement->mWorldMatrix);
  mMatrixFrame = frame;

  if (mAnimation) {
    mQuad = mAnimation->GetQuad();
    const float w = mAnimation->GetWidth(), h = mAnimation->GetHeight();
    // The quad is rebuilt in the animation's own pixels, from 0 to the width and from 0 to the
    // height, before the world matrix places it.
    mQuad.v[0].x = 0, mQuad.v[0].y = 0;
    mQuad.v[1].x = w, mQuad.v[1].y = 0;
    mQuad.v[2].x = w, mQuad.v[2].y = h;
    mQuad.v[3].x = 0, mQuad.v[3].y = h;
    mWorldMatrix.TransformQuad(mQuad);
  }
}

void CCompositionElement::Render() {
  UpdateTransform();
  if (!mAnimation) return;
  const float opacity = mOpacityFactor * GetOpacity();
  if (opacity < 0.01f) return;

  const uint32_t color =
      ZOLTFramework::FadeColor(mUseBlendColor ? mBlendColor : mAnimation->GetQuad().v[0].color, opacity);

  // Texture coordinates are refreshed only while the animation plays; otherwise the ones copied at
  // the last recomputation stay.
  if (mAnimation->IsPlaying()) {
    const TexturedQuad& source = mAnimation->GetQuad();
    for (int i = 0; i < 4; ++i) {
      mQuad.v[i].tx = source.v[i].tx;
      mQuad.v[i].ty = source.v[i].ty;
    }
  }
  for (QuadVertex& vertex : mQuad.v) vertex.color = color;
  DrawQuad(mQuad);
}

void CCompositionElement::SetCurrentTime(float t) {
  mEffector->SetCurrentTime(t);
  // An update with zero time applies the effector's new time without advancing it.
  Update(0);
  mEffector->Go();
}

void CCompositionElement::Rewind(bool toEnd) {
  // The mode is put back to what it was, whereas Update always turns it off afterwards.
  const bool saved = CAnimationEffectorEx::IsCompositionMode();
  CAnimationEffectorEx::SetCompositionMode(true);
  const bool reverse = mAnimation && (mAnimation->GetMode() & hgeAnimation::REVERSE) != 0;
  if (toEnd) {
    mEffector->SetToFinish();
    // A reversed animation ends on frame 0 and starts on its last frame.
    if (mAnimation) mAnimation->SetFrame(reverse ? 0 : mAnimation->GetFrames() - 1);
  } else {
    mEffector->SetToStart();
    if (mAnimation) mAnimation->SetFrame(reverse ? mAnimation->GetFrames() - 1 : 0);
  }
  CAnimationEffectorEx::SetCompositionMode(saved);
  mEffector->Go();
}

CCompositionElement* CreateCompositionElement(const std::string& textureName) {
  // The shared pointer owns the created animation; a null result gives an element without an
  // image.
  return new CCompositionElement(std::shared_ptr<CAnimation>(CreateAnimationByTextureName(textureName)));
}

}  // namespace Kestrum
