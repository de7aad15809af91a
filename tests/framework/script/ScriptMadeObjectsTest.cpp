// The keeper of what the factories make for scripts holds only what no owner
// took yet: a script that makes an animation every frame for an owner to
// take and delete does not grow it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Kestrum/Core/ScriptMadeObjects.h"
#include "Kestrum/Engine/CAnimation.h"

namespace {

using Kestrum::CAnimation;
namespace script_made = Kestrum::script_made;

CAnimation* MadeForAScript() {
  return script_made::Keep(new CAnimation(Kestrum::TexturePtr(), 1, 0.0f, 0.0f, 0.0f, 4.0f, 4.0f));
}

TEST(ScriptMadeObjects, OnlyObjectsNoOwnerTookYetStayKept) {
  const std::size_t before = script_made::KeptCount();
  CAnimation* unclaimed = MadeForAScript();
  const std::weak_ptr<const void> unclaimedLife = unclaimed->LifeToken();

  std::vector<std::unique_ptr<CAnimation>> stillOwned;
  for (int frame = 0; frame < 100000; ++frame) {
    // An owner takes each one; most are deleted soon after, a few stay.
    std::unique_ptr<CAnimation> taken(Kestrum::TakeOverAnimation(MadeForAScript()));
    if (frame % 10000 == 0) stillOwned.push_back(std::move(taken));
  }
  EXPECT_LT(script_made::KeptCount(), before + 200);
  EXPECT_FALSE(unclaimedLife.expired());

  // Deleted by an owner at last, the unclaimed one leaves the list as well.
  delete unclaimed;
  for (int frame = 0; frame < 1000; ++frame) delete Kestrum::TakeOverAnimation(MadeForAScript());
  EXPECT_LT(script_made::KeptCount(), before + 200);
}

}  // namespace
