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
  if (screen != nullptr && links.isGoing && links.isGoing(screen)) {
    GameLog::Instance().Warning("SetCurrentScreen: the screen is going; it does not become current.");
    return;
  }
  if (mCurrent != nullptr && links.removeFocus) links.removeFocus(mCurrent);
  mCurrent = screen;
  if (screen == nullptr) return;
  if (mScreens.empty() || mScreens.back() != screen) mScreens.push_back(screen);
  if (links.setDelegate) links.setDelegate(screen, this);
  if (links.pushFocus) links.pushFocus(screen);
}

void CScreenController::ScreenDidFinish(CScreenEx* screen) {
  CScriptManager& host = CScriptManager::Instance();
  lua_State* L = host.GetState();
  CScriptManager::PushRawGlobal(L, "ScreenDidFinish");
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
  mScreens.erase(std::remove(mScreens.begin(), mScreens.end(), screen), mScreens.end());
  if (screen != mCurrent) return;
  if (mScreens.empty()) {
    mCurrent = nullptr;
  } else {
    // The removed screen is still current here, so it loses the focus.
    SetCurrentScreen(mScreens.back());
  }
}

void CScreenController::DetachScreens() {
  const SScreenControllerLinks& links = Links();
  if (links.setDelegate) {
    for (CScreenEx* screen : mScreens) links.setDelegate(screen, nullptr);
  }
  // Detached screens no longer tell the controller that they go, so it
  // forgets them now rather than name one after its delete.
  mScreens.clear();
  mCurrent = nullptr;
}

}  // namespace Kestrum
