#pragma once
// What the kernel keeps of the graphics device: the three present-parameter
// sets, the device resources, the texture and render-target lists, the
// matrices and the batch. Shared by the HGE_Impl_Graphics*.cpp files; tests
// read it to reach the device.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "hge/HGE_Impl.h"
#include "port/gfx/Device.h"

struct HGE_Impl::GraphicsState {
  enum ModeSet { kWindowedSet = 0, kFullScreenSet = 1, kScaledSet = 2 };

  // The vertex buffer holds 4000 vertices; the index buffer the indices of
  // 1000 quads.
  static constexpr int kVertexCount = 4000;
  static constexpr int kQuadCount = kVertexCount / 4;

  // No render target known to be bound: the next scene start binds its own.
  static constexpr RenderTargetHandle kUnknownTarget = 0xFFFFFFFFu;

  struct TextureRecord {
    port::gfx::Texture* texture = nullptr;
    // Entered in the texture list by LoadTexture, with the source image size.
    bool listed = false;
    int sourceWidth = 0, sourceHeight = 0;
    // The colour texture of a render target (freed with the target).
    bool ofRenderTarget = false;
  };

  struct TargetRecord {
    int width = 0, height = 0;  // the size the texture really got
    TextureHandle texture = 0;
    bool depth = false;
    port::gfx::Surface* depthSurface = nullptr;
  };

  port::gfx::IGraphics* graphics = nullptr;  // the "Direct3D object"
  std::unique_ptr<port::gfx::IDevice> device;

  port::gfx::PresentParams sets[3];
  ModeSet current = kWindowedSet;

  // Device resources, made again after every reset.
  port::gfx::Surface* screenSurface = nullptr;
  port::gfx::Surface* screenDepth = nullptr;
  port::gfx::Buffer* vertexBuffer = nullptr;
  port::gfx::Buffer* indexBuffer = nullptr;

  // Textures and render targets by handle; handles are never reused.
  uint32_t nextHandle = 1;
  std::unordered_map<TextureHandle, TextureRecord> textures;
  std::unordered_map<RenderTargetHandle, TargetRecord> targets;
  RenderTargetHandle currentTarget = 0;  // 0 = the screen

  port::gfx::Matrix view = port::gfx::Matrix::Identity();
  port::gfx::Matrix projection = port::gfx::Matrix::Identity();

  // The batch. vertices is null while no scene is being drawn.
  QuadVertex* vertices = nullptr;
  int primitives = 0;
  int kind = PrimitiveQuads;
  int blend = -1;
  TextureHandle stageTexture[2] = {0, 0};
  int stageWidth[2] = {0, 0}, stageHeight[2] = {0, 0};  // top-level sizes of the bound textures

  // Format ranks choose full-screen formats: A8R8G8B8 5, X8R8G8B8 4,
  // A1R5G5B5 3, X1R5G5B5 2, R5G6B5 1, any other 0. Ranks 4 and 5 are 32 bits
  // per pixel, the others 16.
  static int FormatRank(int32_t format);
  static int BitsPerPixel(int32_t format) { return FormatRank(format) >= 4 ? 32 : 16; }

  const port::gfx::PresentParams& CurrentSet() const { return sets[current]; }
  static bool Valid(const port::gfx::PresentParams& set) { return set.bbFormat != 0; }
  TextureRecord* FindTexture(TextureHandle handle) {
    auto it = textures.find(handle);
    return it == textures.end() ? nullptr : &it->second;
  }
  TargetRecord* FindTarget(RenderTargetHandle handle) {
    auto it = targets.find(handle);
    return it == targets.end() ? nullptr : &it->second;
  }
  port::gfx::Texture* DeviceTexture(TextureHandle handle) {
    TextureRecord* record = handle ? FindTexture(handle) : nullptr;
    return record ? record->texture : nullptr;
  }
};
