#pragma once
#include "hge/HGE.h"
#include "hge/LifeTracked.h"
#include "hge/hgeRect.h"

// A drawable rectangle of a texture with a hot spot, per-vertex colour and
// depth, a blend mode, flipping, and an optional second texture drawn in the
// same quad. The sprite never owns its textures.
class hgeSprite : public Kestrum::LifeTracked {
 public:
  hgeSprite(TextureHandle texture, float x, float y, float w, float h);
  hgeSprite(const hgeSprite& other);
  hgeSprite& operator=(const hgeSprite& other) = default;
  ~hgeSprite();

  void Render(float x, float y);
  // A vscale of 0 means the same as hscale.
  void RenderTransformed(float x, float y, float rotation, float hscale, float vscale = 0.0f);
  void RenderStretched(float x1, float y1, float x2, float y2);
  void RenderQuadCorners(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                         float y3);

  void SetTexture(TextureHandle texture);
  void SetTextureRect(float x, float y, float w, float h);
  void SetFlip(bool flipX, bool flipY, bool flipHotSpot = false);
  // Vertex index -1 means all four vertices.
  void SetColor(uint32_t color, int vertex = -1);
  void SetZ(float z, int vertex = -1);
  void SetBlendMode(int blend) { quad.blend = blend; }
  void SetHotSpot(float x, float y) {
    hotX = x;
    hotY = y;
  }

  TextureHandle GetTexture() const { return quad.texture; }
  // The drawing quad as last placed: texture, coordinates, colours, depth, blend.
  const TexturedQuad& GetQuad() const { return quad; }
  void GetTextureRect(float* x, float* y, float* w, float* h) const;
  uint32_t GetColor(int vertex = 0) const;
  float GetZ(int vertex = 0) const;
  int GetBlendMode() const { return quad.blend; }
  void GetHotSpot(float* x, float* y) const {
    *x = hotX;
    *y = hotY;
  }
  void GetFlip(bool* flipX, bool* flipY) const {
    *flipX = xFlip;
    *flipY = yFlip;
  }
  float GetWidth() const { return width; }
  float GetHeight() const { return height; }

  void SetSecondTexture(TextureHandle texture, float x, float y, float w, float h);
  void SetSecondTexturePosition(float x, float y) {
    secondPosition[0] = x;
    secondPosition[1] = y;
  }
  void GetSecondTexturePosition(float* x, float* y) const {
    *x = secondPosition[0];
    *y = secondPosition[1];
  }

  // Clears rect and encapsulates the corners RenderTransformed would draw.
  hgeRect* GetTransformedBoundingBox(float x, float y, float rotation, float hscale, float vscale,
                                     hgeRect* rect) const;

 protected:
  // The texture coordinates of the unflipped rectangle over the texture size.
  void WriteTextureCoords(float x, float y, float w, float h);
  void ReapplyFlip();
  // Corner offsets from the drawing point, as RenderTransformed places them.
  void TransformedCorners(float x, float y, float rotation, float hscale, float vscale,
                          float out[4][2]) const;
  bool CheckVertex(int vertex, const char* operation) const;
  void Draw();

  static HGE* hge;

  TexturedQuad quad;
  float tx, ty, width, height;
  float texWidth, texHeight;
  float hotX, hotY;
  bool xFlip, yFlip, hotSpotFlip;
  float secondOrigin[2];
  float secondPosition[2];
  float secondScale[2];
};
