// The game's named cursors. Each pairs the resource script's animation of
// its name (drawn in cursor mode 1) with a system cursor (shown in mode 3):
// the hand, the arrow, or one of the cursor images shipped with the game.
#include <cstring>

#include "ZOLTFramework/CEngine.h"
#include "hge/hgeAnimation.h"
#include "port/os/Window.h"
#include "port/services.h"
#include "resources/ResourceScriptManager.h"
#include "src/Base/GameApp.h"

namespace {

constexpr int kArrow = 0;

struct SSystemCursor {
  const char* name;
  int resource;  // kArrow, the hand, or a cursor image's number
};

const SSystemCursor kSystemCursors[] = {
    {"CursorActive", port::os::kHandCursorResource},
    {"CursorDefault", kArrow},
    {"CursorGlass", 107},
    {"CursorDoorLeft", 104},
    {"CursorDoorRight", 108},
    {"CursorDoorUp", 111},
    {"CursorDoorDown", 102},
    {"CursorDoorRightUp", 110},
    {"CursorDoorRightDown", 109},
    {"CursorDoorLeftUp", 106},
    {"CursorDoorLeftDown", 105},
    {"CursorEmpty", 112},
};

}  // namespace

void GameApp::SetCustomCursor(const std::string& name, float delay) {
  mPendingCursor = name;
  mPendingCursorDelay = delay;
}

void GameApp::SetCustomCursor(const std::string& name) {
  if (mCursor && mCursor->mName == name) return;
  std::shared_ptr<Kestrum::CCursor>& cursor = mCursors[name];
  if (!cursor) {
    hgeAnimation* animation = mResourceManager != nullptr ? mResourceManager->GetAnimation(name) : nullptr;
    cursor = std::make_shared<Kestrum::CCursor>(name, animation, SystemCursorFor(name));
    if (animation != nullptr) animation->Play();
  }
  SetCursor(cursor);
}

// Names outside the table keep the arrow.
CursorHandle GameApp::SystemCursorFor(const std::string& name) {
  for (const SSystemCursor& entry : kSystemCursors) {
    if (name != entry.name) continue;
    if (entry.resource == kArrow) return 0;
    port::os::IWindowBackend* window = port::Services().window;
    if (window == nullptr) return 0;
    const CursorHandle handle = window->LoadCursorResource(entry.resource);
    if (handle != 0) mSystemCursors.push_back(handle);
    return handle;
  }
  return 0;
}

void GameApp::FreeSystemCursors() {
  port::os::IWindowBackend* window = port::Services().window;
  if (window != nullptr) {
    for (CursorHandle handle : mSystemCursors) window->FreeCursor(handle);
  }
  mSystemCursors.clear();
}
