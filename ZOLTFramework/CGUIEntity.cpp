#include "ZOLTFramework/CGUIEntity.h"

#include "ZOLTFramework/CEngine.h"
#include "hge/FrameInput.h"

namespace ZOLTFramework {

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

}  // namespace

GUIEntities& GUIEntityList() {
  static auto* list = new GUIEntities();
  return *list;
}

HoverRivals<CGUIEntity>& GUIEntityRivals() {
  static auto* rivals = new HoverRivals<CGUIEntity>(GUIEntityList());
  return *rivals;
}

CGUIEntity::CGUIEntity() { GUIEntityList().Join(this, mListPlace); }

CGUIEntity::~CGUIEntity() { CGUIEntity::LeaveLists(); }

void CGUIEntity::LeaveLists() {
  GUIEntityList().Leave(mListPlace);
  GUIEntityRivals().Forget(*this);
  CEntity::LeaveLists();
}

void CGUIEntity::Update(float) { UpdateHoverAndButtons(); }

void CGUIEntity::OnTransformChanged() {
  CEntity::OnTransformChanged();
  const float halfWidth = (mRect.x2 - mRect.x1) / 2, halfHeight = (mRect.y2 - mRect.y1) / 2;
  const float x = GetScrX(), y = GetScrY();
  mRect.Set(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
}

bool CGUIEntity::TestPoint(float x, float y) {
  return mRect.x1 <= x && x < mRect.x2 && mRect.y1 <= y && y < mRect.y2;
}

float CGUIEntity::MouseX() const { return GetEngine() ? GetEngine()->mMouseX : 0.0f; }
float CGUIEntity::MouseY() const { return GetEngine() ? GetEngine()->mMouseY : 0.0f; }

bool CGUIEntity::LosesHover(float x, float y) { return GUIEntityRivals().Beaten(*this, x, y); }

void CGUIEntity::UpdateHoverAndButtons() {
  HGE* hge = GetEngine() ? GetEngine()->GetHGE() : nullptr;
  const float x = MouseX(), y = MouseY();
  const bool inside = TestPoint(x, y);
  if (!inside || LosesHover(x, y)) {
    if (mHovered) {
      OnMouseOver(false);
      mHovered = false;
    }
    // Losing to another entity ends the frame's handling; a mouse outside
    // still sees the release below.
    if (inside) return;
  } else {
    if (!mHovered) {
      OnMouseOver(true);
      mHovered = true;
    }
  }
  if (!hge) return;
  const bool hasMouse = mHovered;
  // Every press and release of the frame, in the order they came: a press
  // while the entity has the mouse, a release whenever it is pressed.
  ForEachFrameButton(*hge, [&](int key, bool down) {
    if (key == kLeftButton && (down ? hasMouse : mLeftPressed)) {
      OnLeftButton(down);
      mLeftPressed = down;
    } else if (key == kRightButton && (down ? hasMouse : mRightPressed)) {
      OnRightButton(down);
      mRightPressed = down;
    }
    return !IsEnding();
  });
}

}  // namespace ZOLTFramework
