#pragma once
#include <memory>
#include <string>

#include "Kestrum/Engine/CGUIControl.h"
#include "ZOLTFramework/CButtonListener.h"

class hgeSprite;

namespace Kestrum {

class CTextEntity;

// The image button: drawn with its up, over or down image, optionally with
// a text caption, hit by its rectangle or by the opaque pixels of its image.
// It reports presses, releases, entering and leaving to its listener, calls
// the scripts' enter and leave handlers, and runs its action on a click.
//
// The images are private copies. A sprite resource name that names no
// sprite leaves that image unset (with a Warning row); a button without all
// three images draws nothing but still hit-tests by its rectangle.
class CButtonEntity : public CGUIControl {
 public:
  // Sprite resources of the resource script; an empty name leaves the image
  // unset.
  CButtonEntity(const std::string& up, const std::string& over, const std::string& down, const std::string& name,
                ZOLTFramework::CButtonListener* listener);
  CButtonEntity(const hgeSprite* up, const hgeSprite* over, const hgeSprite* down, const std::string& name,
                ZOLTFramework::CButtonListener* listener);
  ~CButtonEntity() override;

  // Nothing while hidden when DisableIfHidden is set.
  void Update(float dt) override;
  void Render() override;
  // Leaves (with its notifications), then pauses.
  void Stop() override;
  // Resumes and enters again when the mouse is over it.
  void Go() override;
  void LostFocus() override {}
  void OnLeftButton(bool down) override;
  void OnMouseOver(bool over) override;
  bool TestPoint(float x, float y) override;
  // Forgets its caption when that is destroyed.
  void OnChildDestroyed(CEntity* child) override;

  // Made on first use, as a registered child; null when the button can take
  // no child.
  CTextEntity* GetCaption();
  void SetTitle(const std::string& title);
  std::string GetTitle() const;
  void SetMouseOverScale(float scale) { mMouseOverScale = scale; }
  void SetSpriteUp(const std::string& resource) { mUp = SpriteResource(resource); }
  void SetSpriteOver(const std::string& resource) { mOver = SpriteResource(resource); }
  void SetSpriteDown(const std::string& resource) { mDown = SpriteResource(resource); }
  void SetSpriteUp(const hgeSprite* sprite) { mUp = Copy(sprite); }
  void SetSpriteOver(const hgeSprite* sprite) { mOver = Copy(sprite); }
  void SetSpriteDown(const hgeSprite* sprite) { mDown = Copy(sprite); }
  hgeSprite* GetSpriteUp() const { return mUp.get(); }
  hgeSprite* GetSpriteOver() const { return mOver.get(); }
  hgeSprite* GetSpriteDown() const { return mDown.get(); }
  void SetPressed(bool pressed) { mPressed = pressed; }
  bool IsPressed() const { return mPressed; }
  void UseRectAndTextureTestpoint(bool use) { mRectAndTextureTest = use; }
  void UseRectTestpointOnly(bool use) { mRectTestOnly = use; }
  void DisableIfHidden(bool disable) { mDisableIfHidden = disable; }
  bool IsMouseOver() const { return mMouseOver; }
  void SetEventHandlerOnEnter(const std::string& function) { mEnterHandler = function; }
  void SetEventHandlerOnLeave(const std::string& function) { mLeaveHandler = function; }
  ZOLTFramework::CButtonListener* GetListener() const { return mListener.Get(); }
  // The image of the state the last Render chose, as that state's image is
  // now (a setter may have replaced it since); null before the first Render.
  hgeSprite* GetCurrentImage() const;

 protected:
  // The image at the screen position, angle and scales (times `scale`), white
  // with the image's alpha under the screen opacity and darkened while
  // disabled; its colours are put back afterwards.
  void DrawStateImage(hgeSprite& image, float scale);

 private:
  static std::shared_ptr<hgeSprite> Copy(const hgeSprite* sprite);
  std::shared_ptr<hgeSprite> SpriteResource(const std::string& name) const;
  // The caption while it is still a child of the button; a script may have
  // moved it elsewhere.
  CTextEntity* Caption() const;
  void Place(const std::string& name);
  bool PixelHit(const hgeSprite& image, float x, float y) const;

  ZOLTFramework::ListenerLink<ZOLTFramework::CButtonListener> mListener;
  CTextEntity* mCaption = nullptr;
  std::shared_ptr<hgeSprite> mUp, mOver, mDown;
  // Which image the last Render drew: the setters free replaced images, so
  // the state is kept rather than a pointer to its image.
  enum class State { kNone, kUp, kOver, kDown };
  State mCurrent = State::kNone;
  float mMouseOverScale = 1.0f;
  bool mMouseOver = false;
  bool mPressed = false;
  bool mDisableIfHidden = false;
  bool mRectAndTextureTest = false;
  bool mRectTestOnly = false;
  std::string mEnterHandler;
  std::string mLeaveHandler;
};

CButtonEntity* CreateButton(const std::string& up, const std::string& over, const std::string& down,
                            const std::string& name, ZOLTFramework::CButtonListener* listener);
CButtonEntity* CreateButton(const hgeSprite* up, const hgeSprite* over, const hgeSprite* down, const std::string& name,
                            ZOLTFramework::CButtonListener* listener);

}  // namespace Kestrum
