/*
 * Implements a three-image button. It keeps its own copies of the up, over and down sprites, picks
 * one each frame from the pressed, enabled and hover state, and draws it faded by opacity. Hit
 * tests mix the control rectangle with per-pixel checks. Mouse events run the enter and leave
 * script handlers, tell the listener and pass hover on to an optional caption text child. That
 * caption is made on first use and forgotten when it is destroyed. Both constructors finish in
 * Place, which names, positions and registers the button.
 */
#include "Kestrum/Engine/CButtonEntity.h"

#include <cmath>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CTextEntity.h"
#include "Kestrum/Engine/PixelHitTest.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/FadeColor.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "resources/ResourceScriptManager.h"

namespace Kestrum {

namespace {

constexpr uint32_t kDisabledTint = 0x5A5A5A;

}  // namespace

CButtonEntity::CButtonEntity(const std::string& up, const std::string& over, const std::string& down,
                             const std::string& name, ZOLTFramework::CButtonListener* listener)
    : mListener(listener), mUp(SpriteResource(up)), mOver(SpriteResource(over)), mDown(SpriteResource(down)) {
  // Registration comes last, after all three images are set, so the manager gets a complete
  // button.
  Place(name);
}

CButtonEntity::CButtonEntity(const hgeSprite* up, const hgeSprite* over, const hgeSprite* down,
                             const std::string& name, ZOLTFramework::CButtonListener* listener)
    : mListener(listener), mUp(Copy(up)), mOver(Copy(over)), mDown(Copy(down)) {
  Place(name);
}

CButtonEntity::~CButtonEntity() = default;

void CButtonEntity::Place(const std::string& name) {
  SetName(name);
  SetXY(0, 0);
  OnTransformChanged();
  SetZ(1.0f);
  RegisterWithManager(this);
}

std::shared_ptr<hgeSprite> CButtonEntity::Copy(const hgeSprite* sprite) {
  // Copying keeps the colour changes made while drawing off the resource's shared sprite.
  return sprite ? std::make_shared<hgeSprite>(*sprite) : nullptr;
}

std::shared_ptr<hgeSprite> CButtonEntity::SpriteResource(const std::string& name) const {
  // An empty name simply leaves that image unset, without a Warning.
  if (name.empty()) return nullptr;
  ResourceScriptManager* resources = GetEngine() ? GetEngine()->GetResourceManager() : nullptr;
  const hgeSprite* sprite = resources ? resources->GetSprite(name) : nullptr;
  if (!sprite) GameLog::Instance().Warning("Button: no sprite resource '" + name + "'; that image is left unset");
  return Copy(sprite);
}

void CButtonEntity::Update(float dt) {
  // With mDisableIfHidden set, a hidden button skips the control update entirely.
  if (mDisableIfHidden && !IsVisible()) return;
  CGUIControl::Update(dt);
}

void CButtonEntity::Render() {
  // If any of the three images is missing, nothing is drawn at all.
  if (!mUp || !mOver || !mDown) return;
  float scale = 1.0f;
  // A disabled button shows its down image. Only the hover state uses mMouseOverScale.
  if (mPressed || !IsEnabled()) {
    mCurrent = State::kDown;
  } else if (mMouseOver) {
    mCurrent = State::kOver;
    scale = mMouseOverScale;
  } else {
    mCurrent = State::kUp;
  }
  DrawStateImage(*GetCurrentImage(), scale);
}

hgeSprite* CButtonEntity::GetCurrentImage() const {
  switch (mCurrent) {
    case State::kUp:
      return mUp.get();
    case State::kOver:
      return mOver.get();
    case State::kDown:
      return mDown.get();
    case State::kNone:
      break;
  }
  return nullptr;
}

void CButtonEntity::DrawStateImage(hgeSprite& image, float scale) {
  const uint32_t color = image.GetColor(0);
  // The fade keeps the faded alpha and sets every colour channel to full. Disabling then lowers
  // each channel by 0x5A. For example, alpha 0x80 gives 0x80FFFFFF, and 0x80A5A5A5 when disabled.
  uint32_t drawn = ZOLTFramework::FadeColor(color, GetScrOpacity()) | 0xFFFFFFu;
  if (!IsEnabled()) drawn -= kDisabledTint;
  image.SetColor(drawn);
  image.RenderTransformed(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX() * scale, GetScrScaleY() * scale);
  // The sprite's own colour is restored after drawing, so the tint never builds up from frame to
  // frame.
  image.SetColor(color);
}

bool CButtonEntity::PixelHit(const hgeSprite& image, float x, float y) const {
  const float dx = x - GetScrX(), dy = y - GetScrY();
  const float angle = -GetScrAngle();
  const float c = std::cos(angle), s = std::sin(angle);
  // The point is moved into the sprite's frame by rotating it by the negative screen angle about
  // the button's position and dividing by the screen scale.
  return IsSpritePixelOpaque(image, (dx * c - dy * s) / GetScrScaleX(), (dx * s + dy * c) / GetScrScaleY());
}

bool CButtonEntity::TestPoint(float x, float y) {
  if (!IsVisible() || GetOpacity() < 0.001f) return false;
  // The over image is preferred for the hit shape, so the area that can be hit does not change
  // with the shown state.
  const hgeSprite* image = mOver ? mOver.get() : GetCurrentImage();
  if (!image || mRectTestOnly || mRectAndTextureTest) {
    const bool inRect = CGUIControl::TestPoint(x, y);
    // With mRectAndTextureTest, a point inside the rectangle hits at once, and a point outside it
    // still falls through to the pixel test. With mRectTestOnly, the rectangle alone decides.
    if (!image || inRect) return inRect;
    if (mRectTestOnly) return false;
  }
  return PixelHit(*image, x, y);
}

void CButtonEntity::OnMouseOver(bool over) {
  if (IsPaused() || LifeEnded()) return;
  // Script handlers run only when the hover state changes, but the listener and caption are told
  // on every call.
  if (over != mMouseOver) {
    const std::string& handler = over ? mEnterHandler : mLeaveHandler;
    if (!handler.empty()) CScriptManager::Instance().CallFunction(handler);
    // The handler may have deleted the button.
    if (IsEnding()) return;
  }
  mMouseOver = over;
  if (ZOLTFramework::CButtonListener* listener = mListener.Get()) {
    if (over) {
      listener->ButtonMouseEnter(GetName());
    } else {
      listener->ButtonMouseLeave(GetName());
    }
  }
  if (CTextEntity* caption = Caption()) caption->OnMouseOver(over);
}

void CButtonEntity::OnLeftButton(bool down) {
  if (IsPaused()) return;
  mPressed = down;
  ZOLTFramework::CButtonListener* listener = mListener.Get();
  if (down) {
    if (listener) listener->ButtonPress(GetName());
    return;
  }
  if (listener) listener->ButtonDepress(GetName());
  // The listener hears the release before the action runs.
  if (IsLeftPressed() && IsHovered()) DoAction();
}

void CButtonEntity::Stop() {
  // The leave is sent before mPaused is set, because OnMouseOver ignores every call while paused.
  OnMouseOver(false);
  mPaused = true;
}

void CButtonEntity::Go() {
  // The pause is cleared first so the hover sent below is not ignored. A button that reappears
  // under the cursor then shows its over state at once.
  mPaused = false;
  float x = 0, y = 0;
  if (HGE* hge = Kernel()) hge->GetMousePos(&x, &y);
  if (TestPoint(x, y)) OnMouseOver(true);
  mPressed = false;
}

void CButtonEntity::OnChildDestroyed(CEntity* child) {
  // A caption destroyed on its own is deleted before the button.
  if (dynamic_cast<CTextEntity*>(child) == mCaption) mCaption = nullptr;
  CGUIControl::OnChildDestroyed(child);
}

CTextEntity* CButtonEntity::Caption() const {
  if (!mCaption) return nullptr;
  // Only the live children are looked at: a caption that has left the
  // button may have been deleted since.
  for (CEntity* child : GetChildren()) {
    if (dynamic_cast<CTextEntity*>(child) == mCaption) return mCaption;
  }
  return nullptr;
}

CTextEntity* CButtonEntity::GetCaption() {
  if (CTextEntity* caption = Caption()) return caption;
  mCaption = new CTextEntity();
  // If the adoption fails, no caption is kept and null is returned. A later call tries again.
  if (!AdoptNewChild(mCaption)) return mCaption = nullptr;
  mCaption->SetXY(0, 0);
  mCaption->OnTransformChanged();
  mCaption->SetZ(1.0f);
  // The caption is placed at the button's origin, one step above it, before it is registered.
  RegisterWithManager(mCaption);
  return mCaption;
}

void CButtonEntity::SetTitle(const std::string& title) {
  if (CTextEntity* caption = GetCaption()) caption->SetText(title);  // SetText updates the layout
}

std::string CButtonEntity::GetTitle() const {
  const CTextEntity* caption = Caption();
  return caption ? caption->GetText() : std::string();
}

CButtonEntity* CreateButton(const std::string& up, const std::string& over, const std::string& down,
                            const std::string& name, ZOLTFramework::CButtonListener* listener) {
  return new CButtonEntity(up, over, down, name, listener);
}

CButtonEntity* CreateButton(const hgeSprite* up, const hgeSprite* over, const hgeSprite* down, const std::string& name,
                            ZOLTFramework::CButtonListener* listener) {
  return new CButtonEntity(up, over, down, name, listener);
}

}  // namespace Kestrum
