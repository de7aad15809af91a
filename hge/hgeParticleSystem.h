#pragma once
#include <cstddef>
#include <cstdint>

#include "hge/ColorRGBA.h"
#include "hge/HGE.h"
#include "hge/LifeTracked.h"
#include "hge/hgeRect.h"
#include "hge/hgeVector.h"

class hgeSprite;

// What a particle system emits; a .psi file is this record, 128 bytes,
// little-endian, with the sprite field ignored.
struct hgeParticleSystemInfo : Kestrum::LifeTracked {
  hgeSprite* sprite;  // draws every particle; not owned
  int emissionRate;   // particles per second
  float systemLifetime;  // seconds after Fire; -1 = endless
  float particleLifeMin;
  float particleLifeMax;
  float fDirection;  // radians; 0 emits upwards
  float spread;      // radians, full width of the cone
  bool relative;     // direction relative to the emitter's movement
  float speedMin;
  float speedMax;
  float gravityMin;
  float gravityMax;
  float radialAccelMin;
  float radialAccelMax;
  float tangentialAccelMin;
  float tangentialAccelMax;
  float sizeStart;
  float sizeEnd;
  float sizeVariation;
  float spinStart;
  float spinEnd;
  float spinVariation;
  ColorRGBA colorStart;  // r < 0: particles keep the sprite's colour, only alpha changes
  ColorRGBA colorEnd;
  float colorVariation;
  float alphaVariation;

  static const size_t kFileSize = 128;

  // Reads the record from a .psi file's bytes; false (and nothing changed)
  // when there are fewer than 128. The sprite is left as it is.
  bool ReadFromFile(const void* data, size_t size);
};

struct Particle {
  hgeVector location;
  hgeVector velocity;
  float gravity;
  float radialAccel;
  float tangentialAccel;
  float spin;
  float spinDelta;
  float size;
  float sizeDelta;
  ColorRGBA color;
  ColorRGBA colorDelta;
  float age;
  float terminalAge;
};

// A 2D particle emitter: while running it emits particles at a fixed rate
// from its position, each with randomised lifetime, motion, size, spin and
// colour changing linearly over its life.
class hgeParticleSystem : public Kestrum::LifeTracked {
 public:
  static const int kMaxParticles = 500;

  hgeParticleSystem(const char* filename, hgeSprite* sprite);
  explicit hgeParticleSystem(const hgeParticleSystemInfo* info);
  hgeParticleSystem(const hgeParticleSystem& other);
  hgeParticleSystem& operator=(const hgeParticleSystem& other) = default;
  ~hgeParticleSystem();

  void Fire();
  void Stop(bool killParticles = false);
  void MoveEmitter(float x, float y);
  void FireAtPosition(float x, float y);
  void Update(float dt);
  void Render();
  // Every particle drawn with its alpha multiplied by alpha.
  void RenderWithAlpha(float alpha);

  int GetParticlesAlive() const { return particlesAlive; }
  float GetAge() const { return age; }
  void GetPosition(float* x, float* y) const {
    *x = location.x;
    *y = location.y;
  }
  // The live particles' box scaled by scale (offsets not added).
  hgeRect GetBoundingBox() const;
  const Particle& GetParticle(int i) const { return particles[i]; }

  hgeParticleSystemInfo info;
  float age;  // >= 0 limited run, -1 endless run, -2 stopped
  float emissionResidue;
  hgeVector previousLocation;
  hgeVector location;
  float offsetX;
  float offsetY;
  float scale;
  int particlesAlive;
  hgeRect boundingBox;
  bool updateBoundingBox;
  Particle particles[kMaxParticles];

 private:
  void Init();
  void Emit(float dt);

  static HGE* hge;
};
