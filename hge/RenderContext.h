#pragma once
#include <deque>
#include <memory>

#include "hge/RenderState.h"

namespace Kestrum {

// The number of the frame being rendered (1 to 1000, cycling) and a stack of
// render states. Whoever caches a value per frame compares its frame number
// with the current context's to recompute at most once a frame.
class CRenderContext {
 public:
  CRenderContext() = default;
  virtual ~CRenderContext() = default;
  CRenderContext(const CRenderContext&) = delete;
  CRenderContext& operator=(const CRenderContext&) = delete;

  // Advances the frame number; after 1000 it starts again at 1.
  void NextFrameId() {
    if (++mFrameId > 1000) mFrameId = 1;
  }
  int GetFrameId() const { return mFrameId; }

  // Appends a state with the default values and returns it.
  CRenderState* PushState();
  // The state at the back, or null when the stack is empty.
  CRenderState* TopState() const;
  // Removes and deletes the state at the back; nothing on an empty stack.
  void PopState();
  size_t StateCount() const { return mStates.size(); }

  // The override when set, else the application's context; null before the
  // application made one.
  static CRenderContext* Current();
  // The application's context, whatever override is set.
  static CRenderContext* ApplicationContext();
  static void SetApplicationContext(CRenderContext* context);
  static void SetOverrideContext(CRenderContext* context);

 private:
  int mFrameId = 0;
  std::deque<std::unique_ptr<CRenderState>> mStates;
};

}  // namespace Kestrum
