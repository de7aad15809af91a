#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include <luabind/object.hpp>

#include "Kestrum/Core/Timer/Timer.h"
#include "ZOLTFramework/CEntity.h"
#include "ZOLTFramework/WalkableList.h"
#include "hge/hgeVector.h"

class CGameObject;
class CLevelScreen;

namespace Kestrum {
class CAnimation;
}

// The scene of a level: it lists and names the level's game objects (the
// entity manager owns them; they hang below the play field) and turns the
// mouse into the game's object protocol. Each frame it settles the object
// under the mouse, with the level's panel, inventory and meta-inventory in
// front of the scene, and reports movement, hovering, presses, releases,
// tools applied and found to the level's script object. It also picks hint
// targets and runs a timer of its own.
class CPlayField : public ZOLTFramework::CEntity {
 public:
  // Registers itself with the entity manager and becomes the scripts'
  // play_field.
  explicit CPlayField(CLevelScreen* levelScreen);
  ~CPlayField() override;

  void Update(float dt) override;
  void Render() override {}
  // Pause or resume the play field and the sounds and movies among its
  // direct children.
  void Stop() override;
  void Go() override;
  void GainFocus() override {}
  void LostFocus() override {}
  // Forgets an object destroyed while attached here.
  void OnChildDestroyed(ZOLTFramework::CEntity* child) override;
  // The play field that lists the object forgets it, without a call: it is
  // being deleted.
  static void ForgetDeletedObject(CGameObject* object);
  // button: 1 left, 2 right.
  virtual void OnMouseButton(int button, bool down);

  // A new object of the application's factory (angle in degrees), registered
  // with the level screen and attached here. A name in use gives a Warning
  // row and the existing object; null without a factory or an animation, or
  // when the play field can take no child.
  CGameObject* CreateObject(const std::string& name, Kestrum::CAnimation* animation, float x, float y, float z,
                            float angleDegrees, float scaleX, float scaleY);
  bool HasObject(const std::string& name) const { return mNames.count(name) != 0; }
  // Null for a name that names no object.
  CGameObject* GetObject(const std::string& name) const;
  // In creation order.
  std::vector<CGameObject*> GetObjects() const { return mObjects.Members(); }
  // Takes the object off the list (a leave call first when it is under the
  // mouse); it stays alive as a root entity. Unknown names do nothing.
  void RemoveObject(const std::string& name);
  // RemoveObject, then destroys it.
  void DeleteObject(const std::string& name);
  // The topmost object drawn opaque at the point, skipping ignored names.
  CGameObject* FindObjectByPos(const hgeVector& point) const;

  CLevelScreen* GetLevelScreen() const { return mLevelScreen; }
  // The level clears it when it goes first.
  void ForgetLevelScreen() { mLevelScreen = nullptr; }
  // Every play field of the level forgets it, a script's own ones too.
  static void ForgetLevelScreen(const CLevelScreen* levelScreen);
  void SetTool(const std::string& name) { mTool = name; }
  const std::string& GetTool() const { return mTool; }
  // Reports the object as found to the level; before the level's script
  // object exists, at the timer's next run.
  void OnToolFound(const std::string& toolName, CGameObject* object);

  void IgnoreOnTestPoint(const std::string& name) { mIgnored.insert(name); }
  void DoNotIgnoreOnTestPoint(const std::string& name) { mIgnored.erase(name); }
  bool IsIgnoredOnTestPoint(const std::string& name) const { return mIgnored.count(name) != 0; }

  // Settles the object under the mouse now, with its enter and leave calls.
  void UpdateObjectUnderMouse();
  CGameObject* GetObjectUnderMouse() const { return mObjectUnderMouse; }
  void ShowWrongObjectEffect() {}
  Kestrum::Timer& GetTimer() { return mTimer; }
  // -1 without objects.
  float GetMaxObjectZ() const;
  // Asks the scripts for hint candidates and plays the hint on one of them,
  // never the same one twice in a row when there is a choice. False when
  // there is none.
  bool Hint();

  static bool GetTrackObjectUnderMouse() { return sTrackObjectUnderMouse; }
  static void SetTrackObjectUnderMouse(bool track) { sTrackObjectUnderMouse = track; }

 protected:
  // Saves the players; clears play_field when it still names this one. The
  // objects are not destroyed here.
  void BeforeDelete() override;
  // Leaves the list of live play fields; its objects are no longer listed.
  void LeaveLists() override;

 private:
  void ForgetGlobal();
  // What the level's panel, inventory and meta-inventory leave of the scene
  // at the point: null when one of them blocks it.
  CGameObject* ChooseObjectUnderMouse(const hgeVector& point) const;
  // object:method(args...) on the level's script object, when it has one.
  template <class... Args>
  void CallLevel(const std::string& method, const Args&... args);
  luabind::object LevelObject() const;
  void Forget(CGameObject* object);

  // An object leaves both in constant time (it knows its place and its
  // name here), so that many objects going at once cost their number.
  ZOLTFramework::WalkableList<CGameObject> mObjects;
  std::map<std::string, CGameObject*> mNames;
  CLevelScreen* mLevelScreen;
  CGameObject* mObjectUnderMouse = nullptr;
  hgeVector mPreviousMouse{0.0f, 0.0f};
  std::string mTool;
  CGameObject* mLastHintObject = nullptr;
  std::set<std::string> mIgnored;
  Kestrum::Timer mTimer;

  static bool sTrackObjectUnderMouse;
  // The play fields in being, for ForgetLevelScreen.
  static std::vector<CPlayField*>& LivePlayFields();
};
