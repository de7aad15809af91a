#pragma once
#include <memory>
#include <string>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/CGUIControl.h"

namespace Kestrum {

// A two-state control: a click inside its rect toggles it and runs its
// action. One image for each state is stretched over the rect; only the
// checked one fades with the control.
class CCheckBox : public CGUIControl {
 public:
  CCheckBox();
  ~CCheckBox() override;

  void Render() override;
  // On the release: toggles when the mouse is inside the rect, then runs
  // the action when the control is still pressed and hovered.
  void OnLeftButton(bool down) override;

  // 0 unchecked, anything else checked; a click stores 0 or 1.
  int GetState() const { return mState; }
  // Runs no action.
  void SetState(int state) { mState = state; }
  void SetOnTexture(const std::string& name);
  void SetOffTexture(const std::string& name);

 private:
  int mState = 0;
  std::unique_ptr<CAnimation> mOnImage;
  std::unique_ptr<CAnimation> mOffImage;
};

CCheckBox* CreateCheckBox();

}  // namespace Kestrum
