#pragma once
// Numbers and records of the graphics device. The values are those the
// Direct3D 8 device takes, so that the kernel's calls read as it writes them;
// the names are our own.
#include <cstdint>
#include <string>
#include <vector>

#include "port/gfx/Matrix.h"

namespace port::gfx {

// Result codes (HRESULT-shaped, printed in decimal by the kernel).
using Result = int32_t;
namespace result {
constexpr Result Ok = 0;
constexpr Result Fail = -2147467259;            // 0x80004005
constexpr Result OutOfMemory = -2147024882;     // 0x8007000E
constexpr Result NotFound = -2005530522;        // 0x88760866
constexpr Result DeviceLost = -2005530520;      // 0x88760868
constexpr Result DeviceNotReset = -2005530519;  // 0x88760869
constexpr Result NotAvailable = -2005530518;    // 0x8876086A
constexpr Result InvalidCall = -2005530516;     // 0x8876086C
constexpr Result InvalidData = -2005529767;     // 0x88760B59, the image loader's
}  // namespace result

constexpr int32_t FourCC(char a, char b, char c, char d) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(a)) |
                              static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
                              static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
                              static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Surface formats.
namespace fmt {
enum : int32_t {
  Unknown = 0,
  R8G8B8 = 20,
  A8R8G8B8 = 21,
  X8R8G8B8 = 22,
  R5G6B5 = 23,
  X1R5G5B5 = 24,
  A1R5G5B5 = 25,
  A4R4G4B4 = 26,
  L8 = 50,
  D16 = 80,
  Index16 = 101,
  Dxt1 = FourCC('D', 'X', 'T', '1'),
  Dxt3 = FourCC('D', 'X', 'T', '3'),
  Dxt5 = FourCC('D', 'X', 'T', '5'),
};
}  // namespace fmt

bool IsCompressedFormat(int32_t format);
// Formats a back buffer (and so a render target) may have.
bool IsBackBufferFormat(int32_t format);
// True when the format carries alpha (sampled alpha is then the texel's own).
bool FormatHasAlpha(int32_t format);
// Bytes of one level of width x height in the format (blocks for DXT).
uint64_t LevelByteSize(int32_t format, int width, int height);

// Render states (SetRenderState).
namespace rs {
enum : uint32_t {
  ZEnable = 7,
  FillMode = 8,
  ShadeMode = 9,
  ZWriteEnable = 14,
  AlphaTestEnable = 15,
  LastPixel = 16,
  SrcBlend = 19,
  DestBlend = 20,
  CullMode = 22,
  ZFunc = 23,
  AlphaRef = 24,
  AlphaFunc = 25,
  DitherEnable = 26,
  AlphaBlendEnable = 27,
  FogEnable = 28,
  SpecularEnable = 29,
  TextureFactor = 60,
  Lighting = 137,
  Ambient = 139,
  ColorVertex = 141,
  BlendOp = 171,
};
}  // namespace rs

// Values of the render states.
namespace zb { enum : uint32_t { False = 0, True = 1, UseW = 2 }; }
namespace fill { enum : uint32_t { Point = 1, Wireframe = 2, Solid = 3 }; }
namespace shade { enum : uint32_t { Flat = 1, Gouraud = 2, Phong = 3 }; }
namespace cull { enum : uint32_t { None = 1, Cw = 2, Ccw = 3 }; }
namespace cmp {
enum : uint32_t { Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                  GreaterEqual = 7, Always = 8 };
}
namespace blend {
enum : uint32_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10,
  SrcAlphaSat = 11,
  BothSrcAlpha = 12,
  BothInvSrcAlpha = 13,
};
}  // namespace blend
namespace blendop { enum : uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 }; }

// Texture stage states (SetTextureStageState).
namespace tss {
enum : uint32_t {
  ColorOp = 1,
  ColorArg1 = 2,
  ColorArg2 = 3,
  AlphaOp = 4,
  AlphaArg1 = 5,
  AlphaArg2 = 6,
  TexCoordIndex = 11,
  AddressU = 13,
  AddressV = 14,
  BorderColor = 15,
  MagFilter = 16,
  MinFilter = 17,
  MipFilter = 18,
  TextureTransformFlags = 24,
  AddressW = 25,
};
}  // namespace tss

// Stage operations.
namespace top {
enum : uint32_t {
  Disable = 1,
  SelectArg1 = 2,
  SelectArg2 = 3,
  Modulate = 4,
  Modulate2x = 5,
  Modulate4x = 6,
  Add = 7,
  AddSigned = 8,
  AddSigned2x = 9,
  Subtract = 10,
};
}  // namespace top
// Stage arguments, with the two modifier bits.
namespace ta {
enum : uint32_t { Diffuse = 0, Current = 1, Texture = 2, TFactor = 3, Specular = 4,
                  SelectMask = 0x0f, Complement = 0x10, AlphaReplicate = 0x20 };
}
namespace taddr { enum : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 }; }
namespace tfilter { enum : uint32_t { None = 0, Point = 1, Linear = 2, Anisotropic = 3 }; }
namespace ttff { enum : uint32_t { Disable = 0, Count1 = 1, Count2 = 2, Count3 = 3, Count4 = 4, Projected = 256 }; }

// Transforms (SetTransform).
namespace ts { enum : uint32_t { View = 2, Projection = 3, Texture0 = 16, Texture1 = 17, World = 256 }; }

// Primitive types.
namespace prim {
enum : uint32_t { PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5,
                  TriangleFan = 6 };
}

// Clear flags.
namespace clear { enum : uint32_t { Target = 1, ZBuffer = 2, Stencil = 4 }; }

// Vertex format bits. The device draws XYZ | DIFFUSE | TEX2 only.
namespace fvf { enum : uint32_t { Xyz = 0x002, XyzRhw = 0x004, Diffuse = 0x040, Tex2 = 0x200 }; }
constexpr uint32_t kQuadVertexFvf = fvf::Xyz | fvf::Diffuse | fvf::Tex2;
constexpr uint32_t kQuadVertexStride = 32;

// Resource usage, pools and lock flags.
namespace usage { enum : uint32_t { RenderTarget = 0x1, DepthStencil = 0x2, WriteOnly = 0x8, Dynamic = 0x200 }; }
namespace pool { enum : int32_t { Default = 0, Managed = 1, SystemMem = 2 }; }
namespace lock { enum : uint32_t { ReadOnly = 0x10, NoSysLock = 0x800, NoOverwrite = 0x1000, Discard = 0x2000 }; }

constexpr int kMaxStages = 8;

// The vertex the kernel writes: 32 bytes.
struct Vertex {
  float x = 0, y = 0, z = 0;
  uint32_t color = 0;  // 0xAARRGGBB
  float tx = 0, ty = 0;
  float tx2 = 0, ty2 = 0;
};
static_assert(sizeof(Vertex) == kQuadVertexStride, "vertex layout");

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Viewport {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

struct LockedRect {
  int pitch = 0;          // bytes per row: always the texture's width x 4
  void* bits = nullptr;   // the rectangle's first texel, bytes B, G, R, A
};

struct SurfaceDesc {
  int32_t format = fmt::Unknown;
  uint32_t usage = 0;
  int32_t pool = pool::Managed;
  uint64_t size = 0;  // bytes of the level in its format
  int width = 0, height = 0;
};

struct PresentParams {
  int bbWidth = 0, bbHeight = 0;
  int32_t bbFormat = fmt::X8R8G8B8;
  bool windowed = true;
  bool vsync = false;
  bool autoDepth16 = false;
};

// Pixels read back: bytes B, G, R, A, rows top-down, pitch width x 4.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> bgra;
  uint32_t At(int x, int y) const;  // 0xAARRGGBB
};

struct AdapterInfo {
  std::string driver;       // GL_RENDERER
  std::string description;  // GL_VENDOR
  std::string versionText;  // GL_VERSION
  uint16_t version[4] = {0, 0, 0, 0};  // driver version, highest part first
  int maxSimultaneousTextures = 0;
};

// "4.5 (Compatibility Profile) Mesa 22.3.6" -> 22.3.6.0: the numbers of the
// last word that starts with a digit.
void ParseDriverVersion(const std::string& glVersion, uint16_t out[4]);

}  // namespace port::gfx
