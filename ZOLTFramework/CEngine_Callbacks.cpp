// The kernel's callbacks. The kernel calls plain functions; each reaches the
// process's engine object and its virtual operations.
#include "ZOLTFramework/CEngine.h"
#include "hge/hgeSprite.h"
#include "resources/ResourceScriptManager.h"

namespace ZOLTFramework {

// Once per kernel frame; true ends the kernel's loop. Only the quit flag ends
// it: the result of Frame is not used.
bool CEngine::FrameFunc() {
  CEngine* engine = GetInstance();
  if (!engine || !engine->mHGE) return true;
  HGE* hge = engine->mHGE;
  const float dt = hge->GetFrameDelta() * engine->mTimeScale;
  hge->GetMousePos(&engine->mMouseX, &engine->mMouseY);
  engine->UpdateManagers(dt);
  engine->Frame(dt);
  return engine->mQuit;
}

bool CEngine::RenderFunc() {
  CEngine* engine = GetInstance();
  if (!engine || !engine->mHGE) return false;
  HGE* hge = engine->mHGE;
  if (!hge->Gfx_BeginScene()) return false;
  hge->ClearScreen(0xFF000000);
  engine->RenderManagers();
  engine->Render();
  if (hge->GetBoolState(HideCursor) && hge->IsMouseOverWindow() && engine->mDrawCursor &&
      engine->mResourceManager) {
    if (hgeSprite* cursor = engine->mResourceManager->GetSprite(engine->mCursorSprite)) {
      cursor->Render(engine->mMouseX, engine->mMouseY);
    }
  }
  hge->EndScene();
  return false;
}

bool CEngine::GfxRestoreFunc() {
  CEngine* engine = GetInstance();
  return engine ? engine->GfxRestore() : false;
}

bool CEngine::FocusLostFunc() {
  CEngine* engine = GetInstance();
  return engine ? engine->FocusLost() : false;
}

bool CEngine::FocusGainFunc() {
  CEngine* engine = GetInstance();
  return engine ? engine->FocusGain() : false;
}

bool CEngine::ExitFunc() {
  CEngine* engine = GetInstance();
  return engine ? engine->Exit() : true;
}

bool CEngine::WorkstationLockFunc() {
  CEngine* engine = GetInstance();
  return engine ? engine->WorkstationLock() : true;
}

bool CEngine::WorkstationUnlockFunc() {
  CEngine* engine = GetInstance();
  return engine ? engine->WorkstationUnlock() : true;
}

}  // namespace ZOLTFramework
