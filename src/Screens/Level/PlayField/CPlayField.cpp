/*
 * Runs a level's play field: it keeps the objects' walkable list and name map, and publishes
 * itself to scripts as the global play_field. Each frame it finds the object under the mouse and
 * reports mouse, tool and update events to the level screen's script object. It also advances its
 * own timer. Objects keep a back-pointer to the field that lists them, and a static list of live
 * fields lets objects and level screens deleted elsewhere unlink themselves. Stop and Go pause
 * movie and sound children along with the field.
 */
#include "src/Screens/Level/PlayField/CPlayField.h"

#include <algorithm>
#include <cstdio>

#include "Kestrum/Audio/CSoundEntity.h"
#include "Kestrum/Core/CApplication.h"
#include "Kestrum/Core/CConsole.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/Singleton.h"
#include "Kestrum/Video/CMovieEntity.h"
#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/CScriptedGameScreen.h"
#include "src/Screens/Level/ObjectHitSearch.h"
#include "src/Screens/Level/PlayField/CGameObject.h"

using ZOLTFramework::CEntity;

// When set, every change of the object under the mouse is printed to the console with the object's
// screen Z.
bool CPlayField::sTrackObjectUnderMouse = false;

namespace {

// The same codes reach OnObjectMouseDown as its button argument.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr const char* kGlobalName = "play_field";

// Only movie and sound children pause and resume with the play field; other children keep running.
bool FollowsPause(const CEntity* child) {
  return dynamic_cast<const ZOLTFramework::CMovieEntity*>(child) != nullptr ||
         dynamic_cast<const Kestrum::CSoundEntity*>(child) != nullptr;
}

std::string TraceLine(const char* what, const CGameObject& object) {
  char z[32];
  // Nine significant digits show a float's value without loss, giving lines such as "Obj under
  // mouse: key z = 0.5".
  std::snprintf(z, sizeof z, "%.9g", static_cast<double>(object.GetScrZ()));
  return what + object.GetName() + " z = " + z;
}

// Whether the screen is there, runs, and has an object under the mouse; the
// object's name then goes to `name`.
bool HasObjectUnderMouse(CScriptedGameScreen* screen, std::string& name) {
  if (!screen || !screen->IsActive()) return false;
  const Kestrum::CGameObjectBase* object = screen->GetObjectUnderMouse();
  if (!object) return false;
  name = object->GetName();
  return true;
}

}  // namespace

std::vector<CPlayField*>& CPlayField::LivePlayFields() {
  // Allocated once and never deleted, so destructors that run during static destruction can still
  // use it.
  static auto* fields = new std::vector<CPlayField*>();
  return *fields;
}

CPlayField::CPlayField(CLevelScreen* levelScreen) : mLevelScreen(levelScreen) {
  // Listed first, so the static lookups find this field even if publishing the global below fails.
  LivePlayFields().push_back(this);
  if (EntityManager* manager = GetManager()) manager->RegisterEntity(this);
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  lua_State* L = host.GetState();
  try {
    // If wrapping this field throws, the error is logged and the global keeps whatever value it
    // had.
    luabind::object(L, this).push(L);
  } catch (const std::exception& e) {
    GameLog::Instance().Error(std::string("Can't publish play_field: ") + e.what());
    return;
  }
  // The new field replaces any earlier play_field global.
  Kestrum::CScriptManager::SetRawGlobal(L, kGlobalName);
}

CPlayField::~CPlayField() { CPlayField::LeaveLists(); }

void CPlayField::LeaveLists() {
  std::vector<CPlayField*>& fields = LivePlayFields();
  fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
  // Back-pointers are cleared before the list is emptied, so objects that leave later do not call
  // back into this field.
  mObjects.ForEach([](CGameObject* object) {
    object->mListedBy = nullptr;
    object->mListedName.clear();
  });
  mObjects.LeaveAll();
  mNames.clear();
  mObjectUnderMouse = nullptr;
  mLastHintObject = nullptr;
  CEntity::LeaveLists();
}

void CPlayField::BeforeDelete() {
  // Players are saved and the global is cleared before the base class is told.
  if (Kestrum::CSingleton<CGameManager>::HasInstance()) Kestrum::CSingleton<CGameManager>::Instance().SavePlayers();
  ForgetGlobal();
  CEntity::BeforeDelete();
}

// The scripts must not keep reaching a deleted play field. Told while this
// one is alive, so that a global naming it is told from one naming another.
void CPlayField::ForgetGlobal() {
  if (!Kestrum::CScriptManager::HasInstance()) return;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  Kestrum::CScriptManager::PushRawGlobal(L, kGlobalName);
  const luabind::object current(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  bool isThis = false;
  try {
    // A nil global, or one holding another type, casts to null. Only a global that still names
    // this field is cleared; a newer field's global stays.
    isThis = luabind::object_cast_nothrow<CPlayField*>(current).get_value_or(nullptr) == this;
  } catch (const Kestrum::DeletedObjectError&) {
    // An earlier play field, deleted already; the scripts get that error.
  }
  if (isThis) {
    lua_pushnil(L);
    Kestrum::CScriptManager::SetRawGlobal(L, kGlobalName);
  }
}

// ---------------------------------------------------------------------------
// The frame

void CPlayField::Update(float dt) {
  // Frame order: mouse tracking with its enter and leave calls, then OnUpdateCursorOverObject with
  // the current object (null when none), then OnDefaultUpdate and the button events. The timer
  // comes last and is advanced only while it is not paused.
  UpdateObjectUnderMouse();
  CallLevel("OnUpdateCursorOverObject", mObjectUnderMouse);
  CallLevel("OnDefaultUpdate", dt);
  if (HGE* hge = GetEngine() ? GetEngine()->GetHGE() : nullptr) {
    // Left and right presses and releases are all checked, each press before its release, so
    // several may fire in one frame.
    if (hge->WasKeyPressed(kLeftButton)) OnMouseButton(kLeftButton, true);
    if (hge->WasKeyReleased(kLeftButton)) OnMouseButton(kLeftButton, false);
    if (hge->WasKeyPressed(kRightButton)) OnMouseButton(kRightButton, true);
    if (hge->WasKeyReleased(kRightButton)) OnMouseButton(kRightButton, false);
  }
  if (!mTimer.IsPaused()) mTimer.Update(dt);
}

void CPlayField::UpdateObjectUnderMouse() {
  const ZOLTFramework::CEngine* engine = GetEngine();
  // Without an engine, the mouse counts as being at (0, 0).
  const hgeVector mouse = engine ? hgeVector(engine->mMouseX, engine->mMouseY) : hgeVector();
  // Sent every frame, whether or not the mouse moved, with last frame's and this frame's
  // positions. The hit search also runs every frame.
  CallLevel("OnDefaultMouseMove", mPreviousMouse, mouse);

  CGameObject* old = mObjectUnderMouse;
  CGameObject* now = ChooseObjectUnderMouse(mouse);
  mObjectUnderMouse = now;
  if (old != now) {
    if (old) {
      if (sTrackObjectUnderMouse) Kestrum::ConsolePrint(TraceLine("OnDefaultObjectMouseLeave: ", *old));
      CallLevel("OnDefaultObjectMouseLeave", old);
    }
    // The leave call may have removed the new object.
    if (now && mObjectUnderMouse == now) {
      if (sTrackObjectUnderMouse) Kestrum::ConsolePrint(TraceLine("Obj under mouse: ", *now));
      CallLevel("OnDefaultObjectMouseEnter", now);
    }
  }
  mPreviousMouse = mouse;
}

CGameObject* CPlayField::ChooseObjectUnderMouse(const hgeVector& point) const {
  if (mLevelScreen) {
    std::string name;
    // Any object under an active panel hides the play field beneath it.
    if (HasObjectUnderMouse(mLevelScreen->GetPanel(), name)) return nullptr;
    // With a tool in hand only the tool's own icon blocks.
    if (HasObjectUnderMouse(mLevelScreen->GetInventory(), name) && (mTool.empty() || name == mTool)) return nullptr;
    if (HasObjectUnderMouse(mLevelScreen->GetMetaInventory(), name) && (mTool.empty() || name == mTool))
      return nullptr;
  }
  return FindObjectByPos(point);
}

void CPlayField::OnMouseButton(int button, bool down) {
  // A release of either button sends OnDefaultObjectMouseUp with the object or null. A press on
  // nothing sends OnDefaultToolApply with an empty tool. A press on an object while holding a tool
  // applies the tool, but only for the left button. Any other press reaches OnObjectMouseDown with
  // the button code unless the field is paused; pausing blocks only this last case.
  CGameObject* object = mObjectUnderMouse;
  if (!down) {
    CallLevel("OnDefaultObjectMouseUp", object);
  } else if (!object) {
    CallLevel("OnDefaultToolApply", std::string());
  } else if (!mTool.empty()) {
    if (button == kLeftButton) CallLevel("OnDefaultToolApply", mTool, object);
  } else if (!IsPaused()) {
    CallLevel("OnObjectMouseDown", object, button);
  }
}

void CPlayField::Stop() {
  mPaused = true;
  // The loop walks a copy of the children, not the live list.
  const std::vector<CEntity*> children = GetChildren();
  for (CEntity* child : children) {
    if (FollowsPause(child)) child->Stop();
  }
}

void CPlayField::Go() {
  mPaused = false;
  const std::vector<CEntity*> children = GetChildren();
  for (CEntity* child : children) {
    if (FollowsPause(child)) child->Go();
  }
}

// ---------------------------------------------------------------------------
// Objects

CGameObject* CPlayField::CreateObject(const std::string& name, Kestrum::CAnimation* animation, float x, float y,
                                      float z, float angleDegrees, float scaleX, float scaleY) {
  // A duplicate name returns the existing object, and the animation passed in is left unused.
  if (CGameObject* existing = GetObject(name)) {
    GameLog::Instance().Warning("Trying to create object with dublicating name, \t\t\t\t\t"
                                "reference to existing object returned instead - " +
                                name);
    return existing;
  }
  auto* application = dynamic_cast<Kestrum::CApplication*>(GetEngine());
  std::shared_ptr<Kestrum::CFactoryBase> factory = application ? application->GetFactory() : nullptr;
  // Nothing is created without both a factory from the application and an animation. The warning
  // names the factory when it is missing, and the animation otherwise.
  if (!factory || !animation) {
    GameLog::Instance().Warning("Can't create game object " + name +
                                (factory ? ": no animation" : ": no game object factory"));
    return nullptr;
  }
  // Degrees to radians: 90 gives about 1.5708, and 180 about 3.1416.
  const float radians = static_cast<float>(static_cast<double>(angleDegrees) * 3.1415927 / 180.0);
  Kestrum::CGameObjectBase* made = factory->CreateGameObject(name, animation, x, y, z, radians, scaleX, scaleY);
  auto* object = dynamic_cast<CGameObject*>(made);
  if (!object) {
    // An object of any other class is destroyed at once.
    if (made) made->Destroy();
    GameLog::Instance().Warning("Can't create game object " + name + ": the factory made no CGameObject");
    return nullptr;
  }
  if (mLevelScreen) mLevelScreen->RegisterGameObject(object);
  // If adoption fails, null is returned and this field does not list the object.
  if (!AdoptNewChild(object)) return nullptr;
  // The list records the object's place in mPlaceInPlayField, which Forget later uses to leave
  // without a search.
  mObjects.Join(object, object->mPlaceInPlayField);
  object->mListedBy = this;
  object->mListedName = name;
  mNames[name] = object;
  return object;
}

CGameObject* CPlayField::GetObject(const std::string& name) const {
  auto it = mNames.find(name);
  return it == mNames.end() ? nullptr : it->second;
}

void CPlayField::RemoveObject(const std::string& name) {
  CGameObject* object = GetObject(name);
  if (!object) return;
  if (object == mObjectUnderMouse) {
    // Cleared first: a leave call that removes the object again must not be
    // told again.
    mObjectUnderMouse = nullptr;
    CallLevel("OnDefaultObjectMouseLeave", object);
  }
  // The leave call may have removed it already.
  if (GetObject(name) != object) return;
  // The object is taken off the level screen, out of its parent and out of this field's lists, but
  // it is not destroyed here.
  if (mLevelScreen) mLevelScreen->UnregisterGameObject(object);
  object->Detach();
  Forget(object);
}

void CPlayField::DeleteObject(const std::string& name) {
  // The pointer is taken first, because RemoveObject drops the name from the map.
  CGameObject* object = GetObject(name);
  if (!object) return;
  RemoveObject(name);
  object->Destroy();
}

// Objects going with the play field stay listed until it is deleted (it
// gets no frames meanwhile); one destroyed on its own leaves at once.
void CPlayField::OnChildDestroyed(CEntity* child) {
  auto* object = dynamic_cast<CGameObject*>(child);
  // Only objects this field lists are forgotten; any other child goes straight to the base class.
  if (!IsDestroyed() && object && object->mListedBy == this) {
    if (object == mObjectUnderMouse) {
      mObjectUnderMouse = nullptr;
      CallLevel("OnDefaultObjectMouseLeave", object);
    }
    Forget(object);
  }
  CEntity::OnChildDestroyed(child);
}

// Objects below the play field are forgotten when they are destroyed; this
// catches those a script moved elsewhere first.
void CPlayField::ForgetDeletedObject(CGameObject* object) {
  if (object->mListedBy) object->mListedBy->Forget(object);
}

void CPlayField::ForgetLevelScreen(const CLevelScreen* levelScreen) {
  // Every live field that names this level drops it; the level calls this when it leaves its
  // lists.
  for (CPlayField* field : LivePlayFields()) {
    if (field->mLevelScreen == levelScreen) field->ForgetLevelScreen();
  }
}

void CPlayField::Forget(CGameObject* object) {
  // Forgetting twice does nothing more, because the second call finds mListedBy cleared. The name
  // entry is erased only if it still maps to this object.
  if (object->mListedBy == this) {
    mObjects.Leave(object->mPlaceInPlayField);
    const auto named = mNames.find(object->mListedName);
    if (named != mNames.end() && named->second == object) mNames.erase(named);
    object->mListedBy = nullptr;
    object->mListedName.clear();
  }
  // The cached pointers are cleared even when another field lists the object.
  if (mObjectUnderMouse == object) mObjectUnderMouse = nullptr;
  if (mLastHintObject == object) mLastHintObject = nullptr;
}

CGameObject* CPlayField::FindObjectByPos(const hgeVector& point) const {
  // The same hit rule as the scripted screens, with this field's own ignore set.
  return level::FindTopObjectAt(mObjects.Members(), mIgnored, point);
}

float CPlayField::GetMaxObjectZ() const {
  // Returns -1 for an empty field, otherwise the greatest screen Z: 0.7 for objects at 0.2, 0.7
  // and 0.5.
  if (mObjects.Empty()) return -1.0f;
  bool first = true;
  float top = 0.0f;
  mObjects.ForEach([&](const CGameObject* object) {
    top = first ? object->GetScrZ() : std::max(top, object->GetScrZ());
    first = false;
  });
  return top;
}

// ---------------------------------------------------------------------------
// Tools and hints

void CPlayField::OnToolFound(const std::string&, CGameObject* object) {
  if (LevelObject().is_valid()) {
    CallLevel("OnDefaultToolFound", object);
    return;
  }
  // The level's script object is still being made: tell it on the timer's
  // next run. The object is looked up again then, as it may be gone.
  const std::string name = object ? object->GetName() : std::string();
  // A name no longer on the field reaches the script as null.
  mTimer.Add([this, name] { CallLevel("OnDefaultToolFound", GetObject(name)); }, 0.0f,
             "CPlayField::OnToolFound", false, 0.0f, Kestrum::Timer::DEFAULT_LIFE, false);
}

bool CPlayField::Hint() {
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  // The list is the scripts' own: a script may keep it past the call.
  const luabind::object list = host.MakeScriptValue(std::vector<std::string>());
  // The script function fills the list with object names, which are read back below.
  host.CallFunction("GetAdditionalHintObjects", list);
  std::vector<std::string> names;
  if (auto filled = luabind::object_cast_nothrow<std::vector<std::string>>(list)) names = std::move(*filled);
  std::vector<CGameObject*> candidates;
  // Names with no object on this field are dropped.
  for (const std::string& name : names) {
    if (CGameObject* object = GetObject(name)) candidates.push_back(object);
  }
  if (candidates.empty()) return false;
  CGameObject* target = candidates.front();
  // A single candidate is taken even if it was the last hint. With several, one is drawn at
  // random; if it is the last hint, it is removed and a second draw picks from the rest. Example:
  // with A, B and C and B as the last hint, a first draw of 1 removes B and redraws between A and
  // C.
  if (candidates.size() > 1) {
    HGE* hge = GetEngine() ? GetEngine()->GetHGE() : nullptr;
    auto draw = [hge](std::size_t count) {
      // Without HGE the draw is always 0.
      return hge ? static_cast<std::size_t>(hge->RandomInt(0, static_cast<int>(count) - 1)) : 0;
    };
    std::size_t index = draw(candidates.size());
    if (candidates[index] == mLastHintObject) {
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
      index = draw(candidates.size());
    }
    // min keeps the index inside the list whatever the draw returns.
    target = candidates[std::min(index, candidates.size() - 1)];
  }
  mLastHintObject = target;
  Kestrum::CScriptManager::Instance().CallFunction("PlayHintComposition", target);
  return true;
}

// ---------------------------------------------------------------------------
// The level's script object

luabind::object CPlayField::LevelObject() const {
  // Nil when no level screen is known, so every call through CallLevel is then dropped.
  return mLevelScreen ? mLevelScreen->GetLuaObject() : luabind::object();
}

template <class... Args>
void CPlayField::CallLevel(const std::string& method, const Args&... args) {
  // Nothing is called after the field's life has ended, or while the level has no script object.
  if (LifeEnded()) return;
  const luabind::object level = LevelObject();
  if (level.is_valid()) Kestrum::CScriptManager::Instance().CallMethod(level, method, args...);
}
