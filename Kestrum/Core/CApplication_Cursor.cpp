// The application's cursor: its mode, the current cursor, the drawing of the
// program's own cursor, and the mouse leaving and entering the window.
#include "Kestrum/Core/CApplication.h"
#include "hge/HGE_Impl.h"
#include "hge/RenderContext.h"
#include "hge/hgeAnimation.h"

namespace Kestrum {

bool CApplication::Render() {
  if (CRenderContext* context = CRenderContext::ApplicationContext()) context->NextFrameId();
  if (!mCursor || !mCustomCursorShown || !mCursor->mAnimation) return false;
  hgeAnimation* animation = mCursor->mAnimation;
  if (mCursorMode == CURSOR_CUSTOM) {
    animation->Render(mMouseX, mMouseY);
  } else if (mCursorMode == CURSOR_ARROW_AND_ICON && mCursor->mDrawBeside) {
    animation->RenderTransformed(mMouseX + 20.0f, mMouseY + 15.0f, 0.0f, 0.7f, 0.7f);
  }
  return false;
}

// The cursor shown over the window; only the kernel object has one.
void CApplication::SetKernelCursor(CursorHandle cursor) {
  if (auto* kernel = dynamic_cast<HGE_Impl*>(mHGE)) kernel->SetWindowCursor(cursor);
}

void CApplication::SetCursorMode(int mode) {
  if (mode == mCursorMode) return;
  mCursorMode = mode;
  if (!mHGE) return;
  switch (mode) {
    case CURSOR_NONE:
    case CURSOR_CUSTOM:
      mHGE->SetBoolState(HideCursor, true);
      SetKernelCursor(0);
      break;
    case CURSOR_ARROW:
    case CURSOR_ARROW_AND_ICON:
      mHGE->SetBoolState(HideCursor, false);
      SetKernelCursor(0);
      break;
    case CURSOR_SYSTEM:
      mHGE->SetBoolState(HideCursor, false);
      SetKernelCursor(mCursor ? mCursor->mSystemCursor : 0);
      break;
    default:
      break;
  }
}

void CApplication::SetCursor(const std::shared_ptr<CCursor>& cursor) {
  if (cursor == mCursor) return;
  mCursor = cursor;
  SetKernelCursor(mCursorMode == CURSOR_SYSTEM && mCursor ? mCursor->mSystemCursor : 0);
}

// While the mouse is outside the window nothing of the program's own cursor
// shows; the mode it had comes back when the mouse returns. Outside the
// client area the desktop's window manager draws its own cursor.
void CApplication::UpdateCursorOutsideWindow() {
  if (!mHGE) return;
  if (mHGE->IsMouseOverWindow()) {
    if (mMouseOutside) {
      SetCursorMode(mModeBeforeLeaving);
      mMouseOutside = false;
    }
    return;
  }
  if (mMouseOutside) return;
  mMouseOutside = true;
  mModeBeforeLeaving = mCursorMode;
  if (mModeBeforeLeaving != CURSOR_NONE) {
    mCursorMode = CURSOR_NONE;
    mHGE->SetBoolState(HideCursor, true);
    SetKernelCursor(0);
  }
}

}  // namespace Kestrum
