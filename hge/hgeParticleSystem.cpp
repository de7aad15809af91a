/*
 * Runs a 2D particle emitter over a fixed pool of particles. The constructors load or copy the
 * description and reset the run state. Fire, Stop and MoveEmitter set the emitter's age and
 * position. Each Update ages and moves the live particles, drops the expired ones and calls Emit,
 * and RenderWithAlpha draws every live particle with the one shared sprite. location and
 * previousLocation bracket the emitter's move during a frame, and Update copies location into
 * previousLocation at its end, so MoveEmitter has to come before Update for new particles to
 * spread along the move.
 */
#include "hge/hgeParticleSystem.h"

#include <cmath>
#include <cstring>

#include "hge/hgeSprite.h"
#include "platform/GameLog.h"

// Shared by all systems: every object, copies included, makes one CreateEngine call, and the
// Release in its destructor is matched to it.
HGE* hgeParticleSystem::hge = nullptr;

namespace {

const float kHalfPi = 1.57079632679f;

// Little-endian: byte 0 is the lowest, so the bytes 01 00 00 00 read as 1.
uint32_t ReadU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

float ReadF32(const unsigned char* p) {
  uint32_t bits = ReadU32(p);
  float f;
  // memcpy reinterprets the four bytes as a float without going through pointer casts.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

// Bytes 0..3 and 29..31 are never read. The 24 floats start at byte 32 and end at 32 + 24 * 4 =
// 128, which is exactly kFileSize, so the last one sits at bytes 124..127.
bool hgeParticleSystemInfo::ReadFromFile(const void* data, size_t size) {
  if (!data || size < kFileSize) return false;
  const unsigned char* b = static_cast<const unsigned char*>(data);
  emissionRate = static_cast<int32_t>(ReadU32(b + 4));
  systemLifetime = ReadF32(b + 8);
  particleLifeMin = ReadF32(b + 12);
  particleLifeMax = ReadF32(b + 16);
  fDirection = ReadF32(b + 20);
  spread = ReadF32(b + 24);
  relative = b[28] != 0;
  // The order of this list is the file order. Reordering it makes a field read another field's
  // bytes.
  float* floats[] = {&speedMin,       &speedMax,       &gravityMin,         &gravityMax,
                     &radialAccelMin, &radialAccelMax, &tangentialAccelMin, &tangentialAccelMax,
                     &sizeStart,      &sizeEnd,        &sizeVariation,      &spinStart,
                     &spinEnd,        &spinVariation,  &colorStart.r,       &colorStart.g,
                     &colorStart.b,   &colorStart.a,   &colorEnd.r,         &colorEnd.g,
                     &colorEnd.b,     &colorEnd.a,     &colorVariation,     &alphaVariation};
  int offset = 32;
  for (float* f : floats) {
    *f = ReadF32(b + offset);
    offset += 4;
  }
  return true;
}

void hgeParticleSystem::Init() {
  hge = CreateEngine(ENGINE_VERSION);
  // A new system starts stopped (-2) and emits nothing until Fire.
  age = -2.0f;
  emissionResidue = 0.0f;
  previousLocation = hgeVector(0, 0);
  location = hgeVector(0, 0);
  offsetX = 0.0f;
  offsetY = 0.0f;
  scale = 1.0f;
  particlesAlive = 0;
  boundingBox.Clear();
  updateBoundingBox = false;
}

hgeParticleSystem::hgeParticleSystem(const char* filename, hgeSprite* sprite) : info(), particles() {
  Init();
  const char* name = filename ? filename : "";
  if (hge) {
    uint32_t size = 0;
    void* data = hge->LoadResourceFile(name, &size);
    if (!data) {
      GameLog::Instance().Warning(std::string("Particle system \"") + name + "\" cannot be read; nothing is emitted");
    } else if (!info.ReadFromFile(data, size)) {
      hge->WriteLogLine("-WARNING: Particle system %s: %u bytes, a description needs %u; nothing is emitted.",
                        name, unsigned(size), unsigned(hgeParticleSystemInfo::kFileSize));
      GameLog::Instance().Warning(std::string("Particle system \"") + name + "\" is damaged: " +
                                  std::to_string(size) + " bytes, a description needs " +
                                  std::to_string(hgeParticleSystemInfo::kFileSize) + "; nothing is emitted");
    }
    // The record has been copied field by field into info, so the loaded bytes are no longer
    // needed.
    hge->FreeResourceFile(data);
    if (!sprite) hge->WriteLogLine("-WARNING: Particle system %s has no sprite; nothing is drawn.", name);
  }
  // A system without a readable description stays zeroed: stopped, rate 0.
  info.sprite = sprite;
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystemInfo* psi) : info(), particles() {
  Init();
  // A null psi leaves the zeroed description, with rate 0.
  if (psi) info = *psi;
  if (!info.sprite && hge) hge->WriteLogLine("-WARNING: Particle system has no sprite; nothing is drawn.");
}

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystem& other) : Kestrum::LifeTracked() {
  *this = other;
  hge = CreateEngine(ENGINE_VERSION);
}

hgeParticleSystem::~hgeParticleSystem() {
  if (hge) hge->Release();
}

// Only -1 means endless. Any other lifetime counts up from 0, so a lifetime of 0 ends the run in
// the next Update before anything is emitted.
void hgeParticleSystem::Fire() { age = info.systemLifetime == -1.0f ? -1.0f : 0.0f; }

void hgeParticleSystem::Stop(bool killParticles) {
  // Without killParticles the live particles keep ageing and moving in Update until their own
  // lifetimes end.
  age = -2.0f;
  if (killParticles) {
    particlesAlive = 0;
    boundingBox.Clear();
  }
}

void hgeParticleSystem::MoveEmitter(float x, float y) {
  // A stopped system jumps, so the next run does not spread along the way.
  previousLocation = age == -2.0f ? hgeVector(x, y) : location;
  location = hgeVector(x, y);
}

void hgeParticleSystem::FireAtPosition(float x, float y) {
  Stop(false);
  MoveEmitter(x, y);
  Fire();
}

void hgeParticleSystem::Update(float dt) {
  if (age >= 0) {
    age += dt;
    // With a lifetime of 1.0 and dt 0.3 the age goes 0.3, 0.6, 0.9, then 1.2, which stops the run
    // in the fourth frame, and that frame emits nothing.
    if (age >= info.systemLifetime) age = -2.0f;
  }
  // The box is rebuilt every frame from the particles that survive and the ones emitted.
  if (updateBoundingBox) boundingBox.Clear();

  for (int i = 0; i < particlesAlive;) {
    Particle& p = particles[i];
    p.age += dt;
    if (p.age >= p.terminalAge) {
      // The last live particle fills the gap; this slot is looked at again.
      p = particles[particlesAlive - 1];
      --particlesAlive;
      continue;
    }
    // The radial direction points from the emitter to the particle. The tangential one is that
    // direction turned a quarter turn, so tangential acceleration swirls particles around the
    // emitter.
    hgeVector radial = p.location - location;
    radial.Normalize();
    hgeVector tangential(-radial.y, radial.x);
    hgeVector accel = radial * p.radialAccel + tangential * p.tangentialAccel;
    p.velocity += accel * dt;
    // Gravity acts on y alone. With y growing downwards, a positive value pulls particles down the
    // screen.
    p.velocity.y += p.gravity * dt;
    p.location += p.velocity * dt;
    p.spin += p.spinDelta * dt;
    p.size += p.sizeDelta * dt;
    p.color += p.colorDelta * dt;
    if (updateBoundingBox) boundingBox.Encapsulate(p.location.x, p.location.y);
    ++i;
  }

  // Both the endless state (-1) and a limited run that is still going emit.
  if (age != -2.0f) Emit(dt);
  // This is set after Emit, so this frame's particles spread over this frame's move and the next
  // frame's move starts here.
  previousLocation = location;
}

void hgeParticleSystem::Emit(float dt) {
  // The fraction is carried between frames. At 50 per second and dt 0.016 the need is 0.8: nothing
  // is emitted and 0.8 is carried. The next frame needs 1.6, emits one and carries 0.6.
  float needed = info.emissionRate * dt + emissionResidue;
  int count = TruncateToInt(needed);
  emissionResidue = needed - count;
  // The residue keeps advancing even when no engine is present.
  if (!hge) return;

  // Particles beyond the pool are dropped, not deferred.
  for (int i = 0; i < count && particlesAlive < kMaxParticles; ++i) {
    Particle& p = particles[particlesAlive];
    p.age = 0.0f;
    p.terminalAge = hge->RandomFloat(info.particleLifeMin, info.particleLifeMax);

    // Each particle starts at a random point on the segment the emitter moved along this frame,
    // plus up to 2 units of jitter on each axis.
    p.location = previousLocation + (location - previousLocation) * hge->RandomFloat(0.0f, 1.0f);
    p.location.x += hge->RandomFloat(-2.0f, 2.0f);
    p.location.y += hge->RandomFloat(-2.0f, 2.0f);

    // The quarter turn is subtracted so that a direction of 0 points up the screen. The random
    // term centres the cone on the direction: the spread s gives an offset in [-s/2, s/2].
    float angle = info.fDirection - kHalfPi + hge->RandomFloat(0.0f, info.spread) - info.spread / 2.0f;
    // The two quarter turns cancel, leaving direction plus the angle of previousLocation -
    // location. So with a direction of 0, particles fly opposite to the emitter's movement. A
    // still emitter gives atan2(0, 0) = 0.
    if (info.relative) angle += (previousLocation - location).Angle() + kHalfPi;
    p.velocity = hgeVector(std::cos(angle), std::sin(angle)) *
                 hge->RandomFloat(info.speedMin, info.speedMax);

    p.gravity = hge->RandomFloat(info.gravityMin, info.gravityMax);
    p.radialAccel = hge->RandomFloat(info.radialAccelMin, info.radialAccelMax);
    p.tangentialAccel = hge->RandomFloat(info.tangentialAccelMin, info.tangentialAccelMax);

    // The start is drawn between sizeStart and a point part of the way towards sizeEnd. The delta
    // then lands exactly on sizeEnd at terminalAge. Example: start 1, end 3, variation 0.5 gives a
    // start in [1, 2]; a start of 1.5 with a life of 2 s gives 0.75 per second.
    p.size = hge->RandomFloat(info.sizeStart,
                              info.sizeStart + (info.sizeEnd - info.sizeStart) * info.sizeVariation);
    p.sizeDelta = (info.sizeEnd - p.size) / p.terminalAge;
    p.spin = hge->RandomFloat(info.spinStart,
                              info.spinStart + (info.spinEnd - info.spinStart) * info.spinVariation);
    p.spinDelta = (info.spinEnd - p.spin) / p.terminalAge;

    const ColorRGBA& s = info.colorStart;
    const ColorRGBA& e = info.colorEnd;
    // Each colour channel follows the same scheme as size. Alpha uses its own variation.
    p.color.r = hge->RandomFloat(s.r, s.r + (e.r - s.r) * info.colorVariation);
    p.color.g = hge->RandomFloat(s.g, s.g + (e.g - s.g) * info.colorVariation);
    p.color.b = hge->RandomFloat(s.b, s.b + (e.b - s.b) * info.colorVariation);
    p.color.a = hge->RandomFloat(s.a, s.a + (e.a - s.a) * info.alphaVariation);
    p.colorDelta.r = (e.r - p.color.r) / p.terminalAge;
    p.colorDelta.g = (e.g - p.color.g) / p.terminalAge;
    p.colorDelta.b = (e.b - p.color.b) / p.terminalAge;
    p.colorDelta.a = (e.a - p.color.a) / p.terminalAge;

    if (updateBoundingBox) boundingBox.Encapsulate(p.location.x, p.location.y);
    ++particlesAlive;
  }
}

void hgeParticleSystem::Render() { RenderWithAlpha(1.0f); }

void hgeParticleSystem::RenderWithAlpha(float alpha) {
  hgeSprite* sprite = info.sprite;
  if (!sprite) return;
  // This is vertex 0's colour. It supplies the RGB in sprite-colour mode and is put back after
  // drawing.
  uint32_t saved = sprite->GetColor(0);
  for (int i = 0; i < particlesAlive; ++i) {
    const Particle& p = particles[i];
    float a = p.color.a * alpha;
    uint32_t c;
    // A negative start red keeps the sprite's RGB and replaces only the top byte with the scaled
    // alpha.
    if (info.colorStart.r < 0) {
      c = (saved & 0x00FFFFFFu) | static_cast<uint32_t>(TruncateToInt(a * 255.0f)) << 24;
    } else {
      c = ColorRGBA(p.color.r, p.color.g, p.color.b, a).ToArgb();
    }
    sprite->SetColor(c);
    // Positions and size are scaled, and the offsets are added after scaling. The rotation is spin
    // times age, not an accumulated angle.
    sprite->RenderTransformed(offsetX + p.location.x * scale, offsetY + p.location.y * scale,
                              p.spin * p.age, p.size * scale);
  }
  // SetColor's default vertex -1 writes vertex 0's saved colour to all four vertices.
  sprite->SetColor(saved);
}

// Only the corners are multiplied; the clean flag is copied as it is.
hgeRect hgeParticleSystem::GetBoundingBox() const {
  hgeRect r = boundingBox;
  r.x1 *= scale;
  r.y1 *= scale;
  r.x2 *= scale;
  r.y2 *= scale;
  return r;
}
