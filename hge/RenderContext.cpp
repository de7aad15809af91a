/*
 * Keeps each context's stack of owned render states and two process-wide context pointers. Current
 * returns the override while one is set, else the application's context, so setting the override
 * to null falls back again. PopState on an empty stack does nothing, and TopState then gives null.
 */
#include "hge/RenderContext.h"

namespace Kestrum {

namespace {
CRenderContext* gApplicationContext = nullptr;
CRenderContext* gOverrideContext = nullptr;
}  // namespace

CRenderState* CRenderContext::PushState() {
  mStates.push_back(std::make_unique<CRenderState>());
  return mStates.back().get();
}

CRenderState* CRenderContext::TopState() const {
  return mStates.empty() ? nullptr : mStates.back().get();
}

void CRenderContext::PopState() {
  if (!mStates.empty()) mStates.pop_back();
}

CRenderContext* CRenderContext::Current() {
  return gOverrideContext ? gOverrideContext : gApplicationContext;
}

CRenderContext* CRenderContext::ApplicationContext() { return gApplicationContext; }

void CRenderContext::SetApplicationContext(CRenderContext* context) {
  gApplicationContext = context;
}

void CRenderContext::SetOverrideContext(CRenderContext* context) { gOverrideContext = context; }

}  // namespace Kestrum
