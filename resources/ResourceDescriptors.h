#pragma once
// The typed resource descriptors, one per block keyword of the resource
// script. Each holds the block's parameters (defaults as below), builds its
// resource in Get and releases it in Free.
#include <cstdint>
#include <memory>
#include <string>

#include "hge/HGE.h"
#include "resources/ResDesc.h"

class hgeSprite;

// A new descriptor with the defaults of the list's type; null for the
// script list.
std::unique_ptr<ResDesc> MakeResourceDescriptor(int type);

// "Resource": the bytes of a file.
class RResource : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string filename;
};

// "Texture".
class RTexture : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string filename;
  bool mipmap = false;
};

// "Sound": a sound effect of the kernel's sound layer.
class REffect : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string filename;
};

// "Music": a tracker module of the kernel's sound layer.
class RMusic : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string filename;
  int amplify = 50;
};

// "Stream": a streamed sound of the kernel's sound layer.
class RStream : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string filename;
};

// "Target": a render target.
class RTarget : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  int width = 256;
  int height = 256;
  bool zbuffer = false;
};

// "Sprite": an hgeSprite over a Texture resource or a texture file.
class RSprite : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string texture;
  float tx = 0, ty = 0, w = 0, h = 0;
  float hotx = 0, hoty = 0;
  int blend = BlendDefault;
  uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;
  bool flipX = false, flipY = false;

 protected:
  // Colours, depth, blend mode, hot spot and flips as the block says.
  void Apply(hgeSprite* sprite) const;
};

// "Animation": an hgeAnimation; the sprite's parameters and its own.
class RAnimation : public RSprite {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  int frames = 1;
  float fps = 12.0f;
  int mode = 4;  // bits: 1 reverse, 2 ping-pong, 4 loop
};

// "Font": an hgeFont from a font description.
class RFont : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string filename;
  bool mipmap = false;
  int blend = BlendDefault;
  uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;
  float scale = 1.0f;
  float proportion = 1.0f;
  float tracking = 0.0f;
  float spacing = 1.0f;
  float rotation = 0.0f;
};

// "Particle": an hgeParticleSystem from a description file, drawn with a
// Sprite resource.
class RParticle : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string filename;
  std::string spritename;
};

// "Distortion": a distortion mesh over a texture.
class RDistort : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string texture;
  float tx = 0, ty = 0, w = 0, h = 0;
  int cols = 2, rows = 2;
  int blend = BlendDefault;
  uint32_t color = 0xFFFFFFFF;
  float z = 0.5f;
};

// "StringTable": an hgeStringTable read from a file.
class RStringTable : public ResDesc {
 public:
  uintptr_t Get(ResourceScriptManager* rm) override;
  void Free() override;
  void CopyFrom(const ResDesc& base) override;
  bool ReadParameter(RScriptParser* sp) override;

  std::string filename;
};
