// Particle-system entities: firing, pausing while hidden, emission turned by
// the entity's angle, fading with its opacity, and inert bad input.
#include <cmath>

#include "hge/hgeParticleSystem.h"
#include "hge/hgeSprite.h"
#include "tests/framework/gameobject/GameObjectTestSupport.h"

namespace gameobject_test {
namespace {

// Builds particle entities on one shared sprite, each registered with the manager and optionally
// attached to a parent.
class ParticleSystemEntityTest : public GameObjectTest {
 protected:
  void SetUp() override {
    GameObjectTest::SetUp();
    // The fixture's sprite is freed after TearDown has deleted the manager, so it outlives every
    // entity that draws with it.
    sprite = std::make_unique<hgeSprite>(0, 0, 0, 1, 1);
  }

  // A registered entity, attached to parent when given; it joins at the
  // end of the next update.
  CParticleSystemEntity* Make(const std::string& psi, CEntity* parent = nullptr) {
    auto* entity = new CParticleSystemEntity();
    // Init loads the system before the entity is attached and registered.
    entity->Init(psi, sprite.get());
    if (parent) entity->AttachTo(parent);
    manager.RegisterEntity(entity);
    return entity;
  }

  std::unique_ptr<hgeSprite> sprite;
};

TEST_F(ParticleSystemEntityTest, FirstUpdateFiresWithoutTimeAndHiddenSystemsWait) {
  AddPsi("fire.psi");
  CParticleSystemEntity* shown = Make("fire.psi");
  CParticleSystemEntity* hidden = Make("fire.psi");
  hidden->Hide();
  manager.Update(0);  // joins
  // An age of -2 means the system has not been fired; -1 means it has.
  EXPECT_EQ(shown->GetParticleSystem()->GetAge(), -2.0f) << "not fired before its first update";

  // The firing update applies none of its 0.5 s, so no particle is alive yet.
  manager.Update(0.5f);  // fires both, no time applied
  EXPECT_EQ(shown->GetParticleSystem()->GetAge(), -1.0f);
  EXPECT_EQ(hidden->GetParticleSystem()->GetAge(), -1.0f);
  EXPECT_EQ(shown->GetParticleSystem()->GetParticlesAlive(), 0);

  manager.Update(0.5f);
  // At a rate of 10 per second, 0.5 s gives 5 particles; the hidden system fired but gets no time.
  EXPECT_EQ(shown->GetParticleSystem()->GetParticlesAlive(), 5);
  EXPECT_EQ(hidden->GetParticleSystem()->GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemEntityTest, SetGenerationBeforeTheFirstUpdateDecides) {
  AddPsi("fire.psi");
  CParticleSystemEntity* stopped = Make("fire.psi");
  manager.Update(0);
  // Generation is switched off after joining but before the firing update, so the system stays
  // unfired at age -2.
  stopped->SetGeneration(false);
  manager.Update(0.5f);
  manager.Update(0.5f);
  EXPECT_EQ(stopped->GetParticleSystem()->GetAge(), -2.0f);
  EXPECT_EQ(stopped->GetParticleSystem()->GetParticlesAlive(), 0);

  stopped->SetGeneration(true);
  manager.Update(0.5f);
  // Switching generation back on fires the system, and the same update's 0.5 s yields 5 particles.
  EXPECT_EQ(stopped->GetParticleSystem()->GetParticlesAlive(), 5) << "fired, so time applies at once";
}

// The emitter is where the entity is on screen when drawn: particles are
// born there (within the system's two-pixel scatter) and follow it on.
TEST_F(ParticleSystemEntityTest, ParticlesAreBornWhereTheEntityIsOnScreen) {
  AddPsi("fire.psi");
  CEntity* parent = Make("fire.psi");  // any entity will do as a parent
  parent->SetXY(100, 50);
  CParticleSystemEntity* fire = Make("fire.psi", parent);
  fire->SetXY(20, 10);
  manager.Update(0);  // joins
  // A render places the emitter where the entity is drawn, at 100+20, 50+10 = 120, 60.
  manager.Render();
  manager.Update(0);  // fires
  manager.Update(0.5f);
  parent->SetXY(300, 50);
  manager.Render();
  manager.Update(0.5f);

  const hgeParticleSystem* system = fire->GetParticleSystem();
  // Each 0.5 s update at rate 10 adds 5 particles.
  ASSERT_EQ(system->GetParticlesAlive(), 10);
  for (int i = 0; i < 10; ++i) {
    const hgeVector at = system->GetParticle(i).location;
    // The first five at the first place, the next five along the way.
    EXPECT_GE(at.x, 118) << i;
    // The two-pixel scatter gives 118..122 at first; after the parent moves to 300 the emitter
    // sits at 320, so the later particles lie up to 322.
    EXPECT_LE(at.x, i < 5 ? 122 : 322) << i;
    EXPECT_NEAR(at.y, 60, 2) << i;
  }
}

TEST_F(ParticleSystemEntityTest, EmissionTurnsWithTheParentAngle) {
  hgeParticleSystemInfo info = drawtest::PlainInfo(nullptr, 10);
  info.speedMin = info.speedMax = 10;
  // Fixed speed and direction make every particle's heading the same, so comparing particle 0 of
  // each entity measures the turn.
  info.fDirection = 0.25f;
  kernel.AddFile("jet.psi", drawtest::PsiBytes(info));
  CEntity* parent = Make("jet.psi");  // any entity will do as a parent
  parent->SetAngle(static_cast<float>(kPi / 2));
  CParticleSystemEntity* turned = Make("jet.psi", parent);
  CParticleSystemEntity* plain = Make("jet.psi", parent);
  turned->AffectedByEntityAngle(true);
  manager.Update(0);  // joins
  manager.Update(0);  // fires
  manager.Update(0.5f);

  auto heading = [](const CParticleSystemEntity* e) {
    const hgeVector v = e->GetParticleSystem()->GetParticle(0).velocity;
    return std::atan2(v.y, v.x);
  };
  ASSERT_GT(turned->GetParticleSystem()->GetParticlesAlive(), 0);
  float turn = heading(turned) - heading(plain);
  // The difference of two atan2 results can be negative; adding 2π brings a quarter turn to π/2.
  if (turn < 0) turn += static_cast<float>(2 * kPi);
  EXPECT_NEAR(turn, kPi / 2, 1e-4);
  // The stored direction is unchanged, so the entity's angle is applied at emission and not
  // written into info.
  EXPECT_EQ(turned->GetParticleSystem()->info.fDirection, 0.25f);
}

TEST_F(ParticleSystemEntityTest, OpacityFadesOnlyWhenAsked) {
  AddPsi("fire.psi");
  CEntity* parent = Make("fire.psi");
  parent->SetOpacity(0.5f);
  CParticleSystemEntity* faded = Make("fire.psi", parent);
  faded->AffectedByOpacity(true);
  manager.Update(0);
  manager.Update(0);
  manager.Update(0.5f);
  ASSERT_GT(faded->GetParticleSystem()->GetParticlesAlive(), 0);

  kernel.quads.clear();
  faded->Render();
  ASSERT_FALSE(kernel.quads.empty());
  // With the parent at 0.5 opacity the alpha is about 0x80, allowing one step of rounding.
  for (const TexturedQuad& quad : kernel.quads) EXPECT_NEAR(static_cast<int>(quad.v[0].color >> 24), 0x80, 1);

  faded->AffectedByOpacity(false);
  kernel.quads.clear();
  faded->Render();
  ASSERT_FALSE(kernel.quads.empty());
  // When opacity no longer applies, particles draw at full alpha.
  EXPECT_EQ(kernel.quads[0].v[0].color >> 24, 0xFFu);
}

TEST_F(ParticleSystemEntityTest, MissingFileOrSpriteIsInertWithWarningRows) {
  AddPsi("fire.psi");
  CParticleSystemEntity* missing = Kestrum::CreateParticleSystemEntity("nowhere.psi", "no such sprite");
  CParticleSystemEntity* noSprite = Kestrum::CreateParticleSystemEntity("fire.psi", "no such sprite");
  for (int i = 0; i < 3; ++i) manager.Update(0.5f);
  manager.Render();
  // A missing file leaves the system empty; a missing sprite still emits but draws nothing, so no
  // quad is recorded.
  EXPECT_EQ(missing->GetParticleSystem()->GetParticlesAlive(), 0);
  EXPECT_GT(noSprite->GetParticleSystem()->GetParticlesAlive(), 0);
  EXPECT_TRUE(kernel.quads.empty());

  const std::vector<std::string> rows = WarningRows();
  auto has = [&](const std::string& text) {
    // Matched anywhere in the row, not only at its end.
    for (const std::string& row : rows)
      if (row.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Can't load particle system: nowhere.psi"));
  EXPECT_TRUE(has("Particle system fire.psi has no sprite"));
}

}  // namespace
}  // namespace gameobject_test
