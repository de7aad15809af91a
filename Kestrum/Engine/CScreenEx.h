#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Core/ScreenExDelegate.h"
#include "Kestrum/Core/Timer/Timer.h"
#include "Kestrum/Engine/CScreenEntity.h"
#include "ZOLTFramework/CButtonListener.h"
#include "ZOLTFramework/CListboxListener.h"

namespace Kestrum {

class CAnimExEntity;
class CAnimation;

// The screen scripts and the screen controller use: it registers itself
// with the entity manager, runs a timer while it runs, owns the animations
// it makes for its entities, and finishes exactly once (by Finish, by
// ScreenDestroy, or at the latest as its deletion begins), telling its
// delegate.
// Buttons and list boxes report to it as their listener.
class CScreenEx : public CScreenEntity,
                  public ZOLTFramework::CButtonListener,
                  public ZOLTFramework::CListboxListener {
 public:
  explicit CScreenEx(const std::string& name);
  ~CScreenEx() override;

  // The fade step, then the timer unless it is paused.
  void Update(float dt) override;
  // OnShow, then shown and faded in.
  void Show() override;
  // Finishes at once; the fade-out ends in destruction.
  void ScreenDestroy() override;

  // The scripts' "ScreenButtonMouseEnter" / "ScreenButtonMouseLeave" with
  // the button's name.
  void ButtonMouseEnter(const std::string& buttonName) override;
  void ButtonMouseLeave(const std::string& buttonName) override;

  // Hooks of derived screens.
  virtual void OnShow() {}
  virtual void OnFinish() {}

  // Only the first call does anything.
  void Finish();
  bool IsFinished() const { return mFinished; }
  Timer& GetTimer() { return mTimer; }
  void SetDelegate(CScreenExDelegate* delegate) { mDelegate = delegate; }
  CScreenExDelegate* GetDelegate() const { return mDelegate; }

  // A registered animation entity under the screen, drawing a new animation
  // of the texture that the screen keeps; null when the screen can take no
  // child.
  CAnimExEntity* CreateAnimation(const std::string& textureName);
  // A registered animation entity under the screen, with its own copy of
  // the animation resource; null when the screen can take no child.
  CAnimExEntity* CreateAnimationByRef(const std::string& resourceName);
  // Registers the entity (once) and attaches it to the screen. A composition
  // element that a sequence holds is refused with a Warning row.
  void AttachElement(ZOLTFramework::CEntity* entity);

 protected:
  void BeforeDelete() override;

 private:
  bool mFinished = false;
  Timer mTimer;
  // Shared with the entities drawing them, so that an entity moved to
  // another parent still has its animation after the screen is gone.
  std::vector<std::shared_ptr<CAnimation>> mAnimations;
  CScreenExDelegate* mDelegate = nullptr;
};

// A new screen with an empty name, registered with the entity manager.
CScreenEx* CreateScreen();

}  // namespace Kestrum
