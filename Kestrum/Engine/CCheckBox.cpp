/*
 * Implements the check box: it is created through the entity manager, loads its two images by
 * texture name, toggles on a left-button release and draws the image of its state stretched over
 * the rect.
 */
#include "Kestrum/Engine/CCheckBox.h"

#include "hge/HGE.h"

namespace Kestrum {

CCheckBox::CCheckBox() = default;
CCheckBox::~CCheckBox() = default;

CCheckBox* CreateCheckBox() { return static_cast<CCheckBox*>(RegisterWithManager(new CCheckBox())); }

void CCheckBox::SetOnTexture(const std::string& name) { mOnImage.reset(CreateAnimationByTextureName(name)); }
void CCheckBox::SetOffTexture(const std::string& name) { mOffImage.reset(CreateAnimationByTextureName(name)); }

void CCheckBox::OnLeftButton(bool down) {
  if (down) return;
  if (HGE* hge = Kernel()) {
    float x, y;
    hge->GetMousePos(&x, &y);
    // Reads the kernel's own mouse position, not the engine's stored one; 0 becomes 1 and any
    // other state becomes 0.
    if (TestPoint(x, y)) mState = mState == 0 ? 1 : 0;
  }
  // The pressed flag is still set here because HandleButton clears it only after this handler
  // returns.
  if (IsLeftPressed() && IsHovered()) DoAction();
}

void CCheckBox::Render() {
  const SRect& r = GetRect();
  if (mState != 0 && mOnImage) {
    DrawFaded(*mOnImage, DrawingOpacity(), [&] { mOnImage->RenderStretched(r.x, r.y, r.x + r.w, r.y + r.h); });
  } else if (mOffImage) {
    mOffImage->RenderStretched(r.x, r.y, r.x + r.w, r.y + r.h);
  }
}

}  // namespace Kestrum
