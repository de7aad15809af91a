/*
 * Decides which screen is current and keeps a stack of the screens made current. Each stack entry
 * carries its screen's stay number, so removing a screen only ends its stay, and its dead entries
 * are dropped later. The links set through SetScreenControllerLinks are read on each call, and any
 * unset link is skipped.
 */
#include "Kestrum/Core/ScreenController.h"

#include <algorithm>

#include "Kestrum/Core/ScriptManager.h"
#include "platform/GameLog.h"

namespace Kestrum {

namespace {

SScreenControllerLinks& Links() {
  static SScreenControllerLinks links;
  return links;
}

}  // namespace

void SetScreenControllerLinks(const SScreenControllerLinks& links) { Links() = links; }

const SScreenControllerLinks& ScreenControllerLinks() { return Links(); }

void CScreenController::SetCurrentScreen(CScreenEx* screen) {
  if (screen == mCurrent) return;
  const SScreenControllerLinks& links = Links();
  // A going screen is refused before the current screen loses focus, so nothing changes.
  if (screen != nullptr && links.isGoing && links.isGoing(screen)) {
    GameLog::Instance().Warning("SetCurrentScreen: the screen is going; it does not become current.");
    return;
  }
  if (mCurrent != nullptr && links.removeFocus) links.removeFocus(mCurrent);
  mCurrent = screen;
  if (screen == nullptr) return;
  // Making the top screen current again adds no entry, but a screen lower down gets another: with
  // A, B on the stack, making A current gives A, B, A.
  if (mStack.empty() || mStack.back().screen != screen) Push(screen);
  if (links.setDelegate) links.setDelegate(screen, this);
  if (links.pushFocus) links.pushFocus(screen);
}

void CScreenController::ScreenDidFinish(CScreenEx* screen) {
  CScriptManager& host = CScriptManager::Instance();
  lua_State* L = host.GetState();
  CScriptManager::PushRawGlobal(L, "ScreenDidFinish");
  // lua_toboolean is false for nil and false, so any other global value counts as defined.
  const bool defined = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  if (!defined) return;
  const SScreenControllerLinks& links = Links();
  if (screen != nullptr && links.toScript) {
    host.CallFunction("ScreenDidFinish", links.toScript(L, screen));
  } else {
    lua_pushnil(L);
    const luabind::object nil(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    host.CallFunction("ScreenDidFinish", nil);
  }
}

void CScreenController::RemoveScreen(CScreenEx* screen) {
  const auto stay = mStays.find(screen);
  if (stay != mStays.end()) {
    // Erasing the Stay makes every entry of this screen fail IsLive at once, with no walk of the
    // stack.
    mLiveEntries -= stay->second.entries;
    mStays.erase(stay);
    DropDeadEntries();
  }
  if (screen != mCurrent) return;
  if (mStack.empty()) {
    mCurrent = nullptr;
  } else {
    // The removed screen is still current here, so it loses the focus.
    SetCurrentScreen(mStack.back().screen);
  }
}

std::vector<CScreenEx*> CScreenController::GetScreens() const {
  std::vector<CScreenEx*> screens;
  screens.reserve(mLiveEntries);
  for (const Entry& entry : mStack) {
    if (IsLive(entry)) screens.push_back(entry.screen);
  }
  return screens;
}

bool CScreenController::IsLive(const Entry& entry) const {
  const auto stay = mStays.find(entry.screen);
  // A screen removed and pushed again gets a new stay number, so its older entries remain dead.
  return stay != mStays.end() && stay->second.number == entry.stay;
}

void CScreenController::Push(CScreenEx* screen) {
  auto [stay, isNew] = mStays.try_emplace(screen, Stay{0, 0});
  // Only a new stay takes a fresh number; a screen already staying keeps its number and counts one
  // more entry.
  if (isNew) stay->second.number = ++mLastStay;
  ++stay->second.entries;
  ++mLiveEntries;
  mStack.push_back({screen, stay->second.number});
}

void CScreenController::DropDeadEntries() {
  while (!mStack.empty() && !IsLive(mStack.back())) mStack.pop_back();
  // Dead entries below live ones are swept only once they outnumber them: 3 live and 3 dead
  // returns here, while 3 live and 4 dead sweeps.
  if (mStack.size() - mLiveEntries <= mLiveEntries) return;
  mStack.erase(std::remove_if(mStack.begin(), mStack.end(), [this](const Entry& entry) { return !IsLive(entry); }),
               mStack.end());
}

void CScreenController::DetachScreens() {
  const SScreenControllerLinks& links = Links();
  if (links.setDelegate) {
    for (CScreenEx* screen : GetScreens()) links.setDelegate(screen, nullptr);
  }
  // Detached screens no longer tell the controller that they go, so it
  // forgets them now rather than name one after its delete.
  mStack.clear();
  mStays.clear();
  mLiveEntries = 0;
  mCurrent = nullptr;
}

}  // namespace Kestrum
