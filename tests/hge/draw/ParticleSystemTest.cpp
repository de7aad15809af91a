/*
 * Checks hgeParticleSystem: how it emits over time, its pool of 500 particles, how it removes dead
 * ones, the order in which it draws random numbers, how moving the emitter spreads new particles,
 * how it draws with colour, alpha, scale and offset, and how it loads .psi descriptions. Systems
 * start stopped: Fire or FireAtPosition starts emission, and each Update emits, ages and removes
 * particles. The recorder supplies the random seed, so one test can replay every draw. Damaged or
 * missing descriptions leave a system that emits nothing and a warning in a game log pointed at a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "ParticleFixture.h"
#include "RecordingHGE.h"
#include "hge/hgeParticleSystem.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "port/testing/Headless.h"

namespace {

using namespace drawtest;

class ParticleSystemTest : public testing::Test {
 protected:
  // Rows about damaged descriptions go to a log of the test's own.
  ParticleSystemTest() { GameLog::Instance().SetFolder(port::testing::MakeTempFolder("particle-log")); }

  RecordingHGE hge;
  // The sprite takes a 16 × 16 region of a 64 × 64 texture from hge, which is declared first so
  // that it exists when the sprite is built.
  hgeSprite sprite{hge.AddTexture(64, 64), 0, 0, 16, 16};
};

TEST_F(ParticleSystemTest, EmissionCarriesTheFractionAndStopsWithTheSystem) {
  hgeParticleSystemInfo info = PlainInfo(&sprite, 10);
  hgeParticleSystem endless(&info);
  endless.Update(1);
  // A system starts stopped, so an Update before Fire emits nothing.
  EXPECT_EQ(endless.GetParticlesAlive(), 0);  // stopped after construction
  endless.Fire();
  endless.Update(0.25f);
  // At 10 per second, 0.25 s makes 2.5 particles: 2 are emitted and the half carries over, so the
  // next 0.25 s brings the total to 5.
  EXPECT_EQ(endless.GetParticlesAlive(), 2);
  endless.Update(0.25f);
  EXPECT_EQ(endless.GetParticlesAlive(), 5);
  for (int i = 0; i < 10; ++i) endless.Update(1);
  EXPECT_EQ(endless.GetAge(), -1);
  // Ten more seconds add 100, giving 105, and the age of an endless system still reads -1.
  EXPECT_EQ(endless.GetParticlesAlive(), 105);

  info.systemLifetime = 2;
  hgeParticleSystem limited(&info);
  limited.Fire();
  limited.Update(1);
  EXPECT_EQ(limited.GetParticlesAlive(), 10);
  limited.Update(1);  // the age reaches 2: nothing more is emitted
  // An age of -2 marks a system that has stopped because its lifetime ran out.
  EXPECT_EQ(limited.GetAge(), -2);
  EXPECT_EQ(limited.GetParticlesAlive(), 10);
  // Stopping ends emission only; particles with a life of 100 outlive a 50-second update.
  limited.Update(50);  // particles live on
  EXPECT_EQ(limited.GetParticlesAlive(), 10);

  // Stop(true) also removes every live particle at once.
  limited.Stop(true);
  EXPECT_EQ(limited.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, ThePoolHoldsFiveHundredAndDropsTheRest) {
  hgeParticleSystemInfo info = PlainInfo(&sprite, 100000);
  hgeParticleSystem ps(&info);
  ps.Fire();
  ps.Update(1);
  // 100000 per second would make far more, but the pool holds 500.
  EXPECT_EQ(ps.GetParticlesAlive(), 500);
  ps.Stop(true);
  ps.Fire();
  ps.Update(0.001f);  // nothing deferred from before
  // Stop(true) also drops any emission still owed, so 0.001 s makes exactly 100000 × 0.001 = 100.
  EXPECT_EQ(ps.GetParticlesAlive(), 100);
}

TEST_F(ParticleSystemTest, DeadParticlesAreReplacedByTheLastLiveOne) {
  hgeParticleSystemInfo info = PlainInfo(&sprite, 3);
  info.particleLifeMin = info.particleLifeMax = 1.5f;
  hgeParticleSystem ps(&info);
  ps.Fire();
  ps.Update(1);
  // ps.info is the system's own copy of the settings, so this change affects only particles
  // emitted from now on.
  ps.info.particleLifeMin = ps.info.particleLifeMax = 10;
  ps.Update(1);  // three more, while the first three reach 1.0
  ASSERT_EQ(ps.GetParticlesAlive(), 6);
  // Stop() without true stops emission but keeps the live particles.
  ps.Stop();
  ps.Update(0.75f);  // the first three die
  ASSERT_EQ(ps.GetParticlesAlive(), 3);
  for (int i = 0; i < 3; ++i) {
    // Slots 0 to 2 now hold the three later particles, whose life is 10, because each dead
    // particle is replaced by the last live one.
    EXPECT_EQ(ps.GetParticle(i).terminalAge, 10);
    EXPECT_EQ(ps.GetParticle(i).age, 0.75f);  // not aged in the update that made them
  }
}

TEST_F(ParticleSystemTest, NewParticlesTakeFifteenRandomNumbersInOrder) {
  hgeParticleSystemInfo info = PlainInfo(&sprite, 1);
  info.particleLifeMin = 1, info.particleLifeMax = 3;
  info.fDirection = 0.5f, info.spread = 0.25f;
  info.speedMin = 10, info.speedMax = 20;
  info.gravityMin = 1, info.gravityMax = 2;
  info.radialAccelMin = 3, info.radialAccelMax = 4;
  info.tangentialAccelMin = 5, info.tangentialAccelMax = 6;
  info.sizeStart = 1, info.sizeEnd = 3, info.sizeVariation = 0.5f;
  info.spinStart = 0, info.spinEnd = 4, info.spinVariation = 0.25f;
  info.colorStart = ColorRGBA(0, 0.2f, 0.4f, 1);
  info.colorEnd = ColorRGBA(1, 1, 1, 0);
  info.colorVariation = 0.5f, info.alphaVariation = 1;
  hgeParticleSystem ps(&info);
  ps.FireAtPosition(100, 50);

  // The seed is set after construction and firing, so the replayed sequence starts with this
  // Update.
  hge.seed = 12345;
  uint32_t seed = hge.seed;
  // Repeats the engine's generator step, so each call returns the next value the system drew,
  // scaled into [lo, hi).
  auto rnd = [&seed](float lo, float hi) {
    seed = 214013u * seed + 2531011u;
    return static_cast<float>(lo + (hi - lo) * ((seed >> 16) * 65537.0 / 4294967296.0));
  };
  ps.Update(1);
  ASSERT_EQ(ps.GetParticlesAlive(), 1);
  const Particle& p = ps.GetParticle(0);

  float life = rnd(1, 3);
  EXPECT_EQ(p.terminalAge, life);
  rnd(0, 1);  // along the emitter's path, which has no length here
  float jx = rnd(-2, 2), jy = rnd(-2, 2);
  EXPECT_FLOAT_EQ(p.location.x, 100 + jx);
  EXPECT_FLOAT_EQ(p.location.y, 50 + jy);
  // The direction is turned by -π/2, and the spread of 0.25 is centred on it by drawing from 0 to
  // 0.25 and subtracting 0.125.
  float angle = 0.5f - 1.57079632679f + rnd(0, 0.25f) - 0.125f;
  float speed = rnd(10, 20);
  EXPECT_NEAR(p.velocity.x, std::cos(angle) * speed, 1e-4f);
  EXPECT_NEAR(p.velocity.y, std::sin(angle) * speed, 1e-4f);
  EXPECT_EQ(p.gravity, rnd(1, 2));
  EXPECT_EQ(p.radialAccel, rnd(3, 4));
  EXPECT_EQ(p.tangentialAccel, rnd(5, 6));
  // The starting size is drawn between sizeStart and sizeStart + (sizeEnd - sizeStart) × variation
  // = 1 + 2 × 0.5 = 2. Its change per second then brings it to sizeEnd at the end of the
  // particle's life.
  float size = rnd(1, 2);
  EXPECT_EQ(p.size, size);
  EXPECT_FLOAT_EQ(p.sizeDelta, (3 - size) / life);
  float spin = rnd(0, 1);
  EXPECT_EQ(p.spin, spin);
  // Each colour channel is drawn from its start value toward its end value, scaled by
  // colorVariation: green lies between 0.2 and 0.6. Alpha uses alphaVariation, so rnd(1, 0) spans
  // the whole way to 0.
  EXPECT_EQ(p.color.r, rnd(0, 0.5f));
  EXPECT_EQ(p.color.g, rnd(0.2f, 0.2f + (1 - 0.2f) * 0.5f));
  EXPECT_EQ(p.color.b, rnd(0.4f, 0.4f + (1 - 0.4f) * 0.5f));
  float alpha = rnd(1, 0);
  EXPECT_EQ(p.color.a, alpha);
  EXPECT_FLOAT_EQ(p.colorDelta.a, -alpha / life);
  // A matching seed shows that exactly fifteen numbers were drawn: life, path, two jitters, angle,
  // speed, three accelerations, size, spin and four colour channels.
  EXPECT_EQ(hge.seed, seed);  // nothing else was drawn
}

TEST_F(ParticleSystemTest, MovingTheEmitter) {
  hgeParticleSystemInfo info = PlainInfo(&sprite, 100);
  hgeParticleSystem ps(&info);
  // Stopped: both positions jump, so the first particles are all near it.
  ps.MoveEmitter(500, 500);
  ps.Fire();
  ps.Update(0.5f);
  for (int i = 0; i < ps.GetParticlesAlive(); ++i) {
    EXPECT_NEAR(ps.GetParticle(i).location.x, 500, 2);
    EXPECT_NEAR(ps.GetParticle(i).location.y, 500, 2);
  }
  // Running: new particles spread along the way moved.
  ps.MoveEmitter(600, 500);
  ps.Update(0.5f);
  float lowest = 1e9f, highest = -1e9f;
  // At 100 per second, particles 50 to 99 come from the second half-second, while the emitter
  // moved from 500 to 600. A spread below 530 and above 570 shows they were placed along that
  // path.
  for (int i = 50; i < ps.GetParticlesAlive(); ++i) {
    lowest = std::min(lowest, ps.GetParticle(i).location.x);
    highest = std::max(highest, ps.GetParticle(i).location.x);
  }
  EXPECT_LT(lowest, 530);
  EXPECT_GT(highest, 570);
}

TEST_F(ParticleSystemTest, DrawingColoursAndAlpha) {
  hgeParticleSystemInfo info = PlainInfo(&sprite, 2);
  info.colorStart = info.colorEnd = ColorRGBA(1, 0.5f, 0, 0.8f);
  hgeParticleSystem ps(&info);
  ps.FireAtPosition(10, 20);
  ps.Update(1);
  ASSERT_EQ(ps.GetParticlesAlive(), 2);
  // The sprite's colour is changed so the test can check that rendering puts it back.
  sprite.SetColor(0x12345678);

  struct Case {
    float colorStartR;
    float alpha;
    uint32_t drawn;
  };
  // Alpha 0.8 × 255 gives 0xCC, and half of it gives 0x66. A negative colorStart.r makes rendering
  // use the sprite's RGB with the particle's alpha. An alpha factor of -3 gives trunc(0.8 × -3 ×
  // 255) = -612, whose low byte is 0x9C.
  const Case cases[] = {
      {1, 1, 0xCCFF7F00},     // the particle's own colour
      {1, 0.5f, 0x66FF7F00},  // half the alpha
      {-1, 1, 0xCC345678},    // the sprite's colour, the particle's alpha
      {-1, 0.5f, 0x66345678},
      {-1, -3, 0x9C345678},   // out of range: the low byte of trunc(-612)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    ps.info.colorStart.r = c.colorStartR;
    hge.quads.clear();
    if (c.alpha == 1)
      ps.Render();
    else
      ps.RenderWithAlpha(c.alpha);
    ASSERT_EQ(hge.quads.size(), 2u);
    for (const TexturedQuad& q : hge.quads)
      for (const QuadVertex& v : q.v) EXPECT_EQ(v.color, c.drawn);
    EXPECT_EQ(sprite.GetColor(3), 0x12345678u);  // put back afterwards
  }
  // Without scale or offset, vertex 0 of the first quad sits at the first particle's location.
  EXPECT_EQ(hge.quads[0].v[0].x, ps.GetParticle(0).location.x);
}

TEST_F(ParticleSystemTest, DrawnAtScaleAndOffsetWithABoundingBox) {
  hgeParticleSystemInfo info = PlainInfo(&sprite, 4);
  info.sizeStart = info.sizeEnd = 0.5f;
  hgeParticleSystem ps(&info);
  ps.updateBoundingBox = true;
  ps.scale = 2;
  ps.offsetX = 100;
  ps.FireAtPosition(10, 20);
  ps.Update(1);
  ps.Render();
  const Particle& p = ps.GetParticle(0);
  const TexturedQuad& q = hge.quads[0];
  EXPECT_FLOAT_EQ(q.v[0].x, 100 + p.location.x * 2);
  // 16 texels × size 0.5 × scale 2 gives a quad 16 wide.
  EXPECT_FLOAT_EQ(q.v[2].x - q.v[0].x, 16);  // size 0.5 at scale 2

  hgeRect box = ps.GetBoundingBox();
  EXPECT_FALSE(box.clean);
  // The box follows the scaled positions near 2 × (10, 20), within twice the jitter, and does not
  // include offsetX.
  EXPECT_NEAR(box.x1, 2 * 10, 2 * 2);
  EXPECT_NEAR(box.y2, 2 * 20, 2 * 2);
  EXPECT_LE(box.x1, box.x2);
  ps.Stop(true);
  // Removing all particles leaves the box clean again.
  EXPECT_TRUE(ps.GetBoundingBox().clean);
}

TEST_F(ParticleSystemTest, DescriptionFiles) {
  hgeParticleSystemInfo written = PlainInfo(nullptr, 42);
  written.fDirection = 1.25f;
  written.relative = true;
  written.colorEnd = ColorRGBA(0.1f, 0.2f, 0.3f, 0.4f);
  written.alphaVariation = 0.75f;
  std::string bytes = PsiBytes(written);
  ASSERT_EQ(bytes.size(), 128u);
  // Bytes after the first 128 are ignored; a copy one byte short is registered as a damaged file.
  hge.AddFile("fx/good.psi", bytes + "trailing bytes are ignored");
  hge.AddFile("fx/short.psi", bytes.substr(0, 127));

  hgeParticleSystem good("fx/good.psi", &sprite);
  // The sprite field read from the file is replaced by the sprite passed in.
  EXPECT_EQ(good.info.sprite, &sprite);
  EXPECT_EQ(good.info.emissionRate, 42);
  EXPECT_EQ(good.info.fDirection, 1.25f);
  EXPECT_TRUE(good.info.relative);
  EXPECT_EQ(good.info.colorEnd.b, 0.3f);
  EXPECT_EQ(good.info.alphaVariation, 0.75f);
  // A loaded system starts stopped.
  EXPECT_EQ(good.GetAge(), -2);
  EXPECT_TRUE(hge.log.empty());

  // Short or missing descriptions give a system that emits nothing, and the
  // game log says why.
  const std::string folder = port::testing::MakeTempFolder("particle-rows");
  GameLog::Instance().SetFolder(folder);
  // A 127-byte file and a missing file are each handled the same way: one engine log row, no
  // emission, and the file closed again, as checked after the loop.
  for (const char* name : {"fx/short.psi", "fx/missing.psi"}) {
    SCOPED_TRACE(name);
    hge.log.clear();
    hgeParticleSystem inert(name, &sprite);
    EXPECT_EQ(hge.log.size(), 1u);
    inert.Fire();
    inert.Update(10);
    EXPECT_EQ(inert.GetParticlesAlive(), 0);
  }
  EXPECT_EQ(hge.openResources, 0);
  std::ifstream in(folder + "Log.html", std::ios::binary);
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* row : {"Particle system \"fx/short.psi\" is damaged: 127 bytes, a description needs 128; nothing "
                          "is emitted",
                          "Particle system \"fx/missing.psi\" cannot be read; nothing is emitted"}) {
    EXPECT_NE(log.find(std::string("Warning:</FONT>\n\t\t</STRONG></FONT>") + row), std::string::npos) << row;
  }
}

// Every field at its place in the file: each float holds its own offset plus
// a half, so a field read from the wrong place shows.
TEST_F(ParticleSystemTest, DescriptionFilesFillEveryField) {
  std::string bytes;
  PutU32(bytes, 0xDEADBEEF);  // the sprite: replaced at load
  PutU32(bytes, 7);           // emission rate
  for (int offset = 8; offset < 128; offset += 4) {
    // Offset 28 holds the relative flag followed by three padding bytes, so the floats resume at
    // 32.
    if (offset == 28) {
      bytes += std::string("\x01\xEE\xEE\xEE", 4);  // relative, then padding
    } else {
      PutF32(bytes, static_cast<float>(offset) + 0.5f);
    }
  }
  ASSERT_EQ(bytes.size(), 128u);
  hge.AddFile("fx/every.psi", bytes);
  hgeParticleSystem ps("fx/every.psi", &sprite);
  const hgeParticleSystemInfo& i = ps.info;
  EXPECT_EQ(i.sprite, &sprite);
  EXPECT_EQ(i.emissionRate, 7);
  EXPECT_TRUE(i.relative);
  const std::pair<int, float> floats[] = {
      {8, i.systemLifetime},      {12, i.particleLifeMin},    {16, i.particleLifeMax},     {20, i.fDirection},
      {24, i.spread},             {32, i.speedMin},           {36, i.speedMax},            {40, i.gravityMin},
      {44, i.gravityMax},         {48, i.radialAccelMin},     {52, i.radialAccelMax},      {56, i.tangentialAccelMin},
      {60, i.tangentialAccelMax}, {64, i.sizeStart},          {68, i.sizeEnd},             {72, i.sizeVariation},
      {76, i.spinStart},          {80, i.spinEnd},            {84, i.spinVariation},       {88, i.colorStart.r},
      {92, i.colorStart.g},       {96, i.colorStart.b},       {100, i.colorStart.a},       {104, i.colorEnd.r},
      {108, i.colorEnd.g},        {112, i.colorEnd.b},        {116, i.colorEnd.a},         {120, i.colorVariation},
      {124, i.alphaVariation}};
  // Every float must equal its offset plus 0.5, so a field read from a neighbouring offset would
  // fail here.
  for (const auto& [offset, value] : floats) EXPECT_EQ(value, static_cast<float>(offset) + 0.5f) << offset;
}

TEST_F(ParticleSystemTest, WithoutASpriteParticlesMoveButNothingIsDrawn) {
  hgeParticleSystemInfo info = PlainInfo(nullptr, 10);
  {
    hgeParticleSystem ps(&info);
    // Building without a sprite writes a log row but still gives a working system.
    EXPECT_TRUE(hge.LogContains("no sprite"));
    ps.Fire();
    ps.Update(1);
    // Particles are emitted and simulated, while both render calls below draw nothing.
    EXPECT_EQ(ps.GetParticlesAlive(), 10);
    ps.Render();
    ps.RenderWithAlpha(0.5f);
    EXPECT_TRUE(hge.quads.empty());

    // The copy takes over the live particles and their positions.
    hgeParticleSystem copy(ps);
    EXPECT_EQ(copy.GetParticlesAlive(), 10);
    EXPECT_EQ(copy.GetParticle(9).location, ps.GetParticle(9).location);
  }
  // Once both systems are destroyed, only the fixture's sprite still holds a reference.
  EXPECT_EQ(hge.references, 1);  // the fixture's sprite
}

}  // namespace
