/*
 * Advances a cursor's animation while that animation is playing.
 */
#include "Kestrum/Core/CCursor.h"

#include "hge/hgeAnimation.h"

namespace Kestrum {

void CCursor::Update(float dt) {
  if (mAnimation && mAnimation->IsPlaying()) mAnimation->Update(dt);
}

}  // namespace Kestrum
