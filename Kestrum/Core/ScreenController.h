#pragma once
// Decides which screen is current, remembers the screens that were made
// current (a stack, the top last), moves the entity manager's input focus
// with the current screen, and passes finished screens on to the scripts'
// global function "ScreenDidFinish". Screens are not owned.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <luabind/object.hpp>

#include "Kestrum/Core/ScreenExDelegate.h"
#include "hge/LifeTracked.h"

namespace Kestrum {

class Timer;

// How the controller reaches the screens, the entity manager's focus stack
// and the scripts' view of a screen. The screens install these when they
// start; until then the controller keeps its stack and current screen and
// skips the calls.
struct SScreenControllerLinks {
  std::function<void(CScreenEx* screen, CScreenExDelegate* delegate)> setDelegate;
  std::function<void(CScreenEx* screen)> pushFocus;
  std::function<void(CScreenEx* screen)> removeFocus;
  // Whether the screen's deletion has begun.
  std::function<bool(const CScreenEx* screen)> isGoing;
  // The screen as a script value, and back (null when the value is no screen).
  std::function<luabind::object(lua_State* L, CScreenEx* screen)> toScript;
  std::function<CScreenEx*(const luabind::object& value)> fromScript;
  // The screen's own timer, on which delayed script calls for it wait.
  std::function<Timer*(CScreenEx* screen)> timerOf;
};

void SetScreenControllerLinks(const SScreenControllerLinks& links);
const SScreenControllerLinks& ScreenControllerLinks();

// The game manager is one (GM): a script keeping it past its end gets "the
// object was deleted".
class CScreenController : public CScreenExDelegate, public LifeTracked {
 public:
  CScreenController() = default;
  virtual ~CScreenController() = default;
  CScreenController(const CScreenController&) = delete;
  CScreenController& operator=(const CScreenController&) = delete;

  CScreenEx* GetCurrentScreen() const { return mCurrent; }
  // Takes the focus from the current screen and gives it to the new one,
  // which goes on the stack unless it is on top already; null leaves no
  // screen current and the stack as it is. A screen that is going is
  // refused with a Warning row.
  void SetCurrentScreen(CScreenEx* screen);

  // Calls the scripts' "ScreenDidFinish" with the screen, when they define
  // it; what comes next is theirs to decide.
  void ScreenDidFinish(CScreenEx* screen) override;
  // Takes every entry of the screen off the stack; when it was current, the
  // screen on top becomes current (or none, without a focus change).
  void RemoveScreen(CScreenEx* screen) override;
  // Clears the delegate of every screen on the stack and forgets them: the
  // stack is empty and no screen current afterwards.
  virtual void DetachScreens();

  // The stack, bottom first; a screen made current again and again stands in
  // it as often.
  std::vector<CScreenEx*> GetScreens() const;

 private:
  // A screen's entries leave the stack together, in constant time: each
  // entry carries the number of its screen's stay on the stack, and the
  // entries of a stay that ended are skipped and dropped later. Otherwise
  // many screens going at once would each cost a walk of the whole stack.
  struct Entry {
    CScreenEx* screen;
    std::uint64_t stay;
  };
  struct Stay {
    std::uint64_t number;
    std::size_t entries;
  };
  bool IsLive(const Entry& entry) const;
  void Push(CScreenEx* screen);
  // Drops the dead entries on top, and every dead entry once they outnumber
  // the live ones.
  void DropDeadEntries();

  std::vector<Entry> mStack;
  std::unordered_map<const CScreenEx*, Stay> mStays;
  std::size_t mLiveEntries = 0;
  std::uint64_t mLastStay = 0;
  CScreenEx* mCurrent = nullptr;
};

}  // namespace Kestrum
