#pragma once
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include <luabind/object.hpp>

#include "ZOLTFramework/CEntity.h"
#include "ZOLTFramework/FadeColor.h"
#include "ZOLTFramework/HoverRivals.h"
#include "ZOLTFramework/WalkableList.h"
#include "hge/SRect.h"
#include "hge/hgeSprite.h"
#include "resources/CRefCounter.h"

class HGE;

namespace Kestrum {

class CGUIControl;
using ControlList = ZOLTFramework::WalkableList<CGUIControl>;
using ControlRivals = ZOLTFramework::HoverRivals<CGUIControl>;

// The base of every mouse-driven control: a hit rectangle centred on the
// control's screen position, an action run on a click or the key
// equivalent, its sound, a tag and named attributes.
//
// Every live control is in GUIControlList. Each frame a control decides
// against all the others whether the mouse is over it: only the topmost one
// under the mouse (highest layer, then highest screen Z) is hovered and gets
// the button presses; of equal ones, each takes the mouse from the others in
// its turn. A release is seen even after the mouse has left. A control made
// while another one decides is not among that one's rivals; it competes from
// the next decision on. The rivals are found once for all the controls'
// decisions (see HoverRivals).
class CGUIControl : public ZOLTFramework::CEntity, public CRefCounter {
 public:
  using Attribute = std::variant<float, std::string>;

  CGUIControl();
  ~CGUIControl() override;

  // The key equivalent, then hover and buttons.
  void Update(float dt) override;
  // The children, then the rect moves to centre on the screen position.
  void OnTransformChanged() override;

  // A release while pressed and still hovered runs the action.
  virtual void OnLeftButton(bool down);
  virtual void OnMouseOver(bool over) {}
  virtual void OnRightButton(bool down) {}
  // Inside the rect, edges included; a rect without area is never hit.
  virtual bool TestPoint(float x, float y);

  // Stays until the next OnTransformChanged re-centres it.
  void SetRect(float x, float y, float width, float height) { mRect = SRect(x, y, width, height); }
  const SRect& GetRect() const { return mRect; }
  int GetTag() const { return mTag; }
  void SetTag(int tag) { mTag = tag; }
  // The target set earlier stays.
  void SetAction(const std::string& action) { mAction = action; }
  void SetAction(const std::string& action, const luabind::object& target);
  const std::string& GetAction() const { return mAction; }
  bool IsEnabled() const { return mEnabled; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  void SetActionSound(const std::string& sound) { mActionSound = sound; }
  void SetAttribute(const std::string& name, float value) { mAttributes[name] = value; }
  void SetAttribute(const std::string& name, const std::string& value) { mAttributes[name] = value; }
  // The text attribute of that name; null when it is absent or a number.
  const std::string* GetTextAttribute(const std::string& name) const;
  int GetKeyEquivalent() const { return mKeyEquivalent; }
  void SetKeyEquivalent(int key) { mKeyEquivalent = key; }

  bool IsHovered() const { return mHovered; }
  bool IsLeftPressed() const { return mLeftPressed; }
  bool IsRightPressed() const { return mRightPressed; }

  // Nothing while disabled; otherwise the sound (through the audio manager,
  // once), then the action: the method
  // of the target (called with the target alone), or the global function of
  // that name. Script errors are reported and the frame goes on.
  void DoAction();

 protected:
  // Leaves the controls' list.
  void LeaveLists() override;
  // The key equivalent's action, when its key went down this frame.
  void CheckKeyEquivalent();
  void UpdateHoverAndButtons();
  // The kernel of the control's engine, or null.
  HGE* Kernel() const;
  // Own opacity times the parent's screen opacity.
  float DrawingOpacity() const;

 private:
  // Wins against every visible, unpaused control under the mouse (taking
  // the hover from them), or loses to one.
  bool WinsHover(float x, float y);
  // One press or release of a button whose pressed flag is `pressed`: a
  // press counts while the control has the mouse, a release while pressed.
  void HandleButton(bool down, bool hasMouse, bool& pressed, void (CGUIControl::*handler)(bool));

  std::unordered_map<std::string, Attribute> mAttributes;
  bool mEnabled = true;
  bool mHovered = false;
  bool mLeftPressed = false;
  bool mRightPressed = false;
  std::string mAction;
  luabind::object mTarget;
  std::string mActionSound;
  int mTag = -1;
  int mKeyEquivalent = -1;
  SRect mRect;
  std::size_t mControlListPlace = ControlList::kOutside;
};

// Every live control, in construction order. Made on first use and never
// freed, so that controls deleted late at exit still find it.
ControlList& GUIControlList();
// The rivals for the mouse among them; made and kept as the list is.
ControlRivals& GUIControlRivals();

// Hands a new control (or any entity) to the entity manager of its engine:
// it joins at the next update and the manager deletes it. Without a manager
// a Warning row says that nothing will.
ZOLTFramework::CEntity* RegisterWithManager(ZOLTFramework::CEntity* entity);

// The colour of the sprite's vertex 0 with its alpha times the opacity on
// all four vertices while `draw` runs; then vertex 0's old colour on all four.
template <class Draw>
void DrawFaded(hgeSprite& sprite, float opacity, Draw draw) {
  const uint32_t color = sprite.GetColor(0);
  sprite.SetColor(ZOLTFramework::FadeColor(color, opacity));
  draw();
  sprite.SetColor(color);
}

}  // namespace Kestrum
