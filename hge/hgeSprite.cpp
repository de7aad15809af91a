/*
 * A sprite keeps one TexturedQuad that it reuses for every draw. Texture coordinates are written
 * from a pixel rectangle over the cached texture size, and flipping swaps those coordinates
 * between vertices. Each Render variant writes the four screen positions, updates the
 * second-texture offset when a second texture is set, and passes the quad to the engine through
 * Draw. Colour, depth and blend stay in the quad between draws. The hot spot is the drawing
 * point's offset inside the rectangle.
 */
#include "hge/hgeSprite.h"

#include <cmath>
#include <utility>

HGE* hgeSprite::hge = nullptr;

hgeSprite::hgeSprite(TextureHandle texture, float x, float y, float w, float h) {
  // Every sprite, copies included, makes one CreateEngine call, paired with the Release in its
  // destructor.
  hge = CreateEngine(ENGINE_VERSION);

  quad = TexturedQuad();
  tx = x;
  ty = y;
  width = w;
  height = h;
  // Without a texture or an engine the size is 1 by 1, so the coordinates hold the raw pixel
  // values.
  if (texture && hge) {
    texWidth = static_cast<float>(hge->GetTextureWidth(texture, false));
    texHeight = static_cast<float>(hge->GetTextureHeight(texture, false));
  } else {
    texWidth = 1.0f;
    texHeight = 1.0f;
  }
  hotX = 0;
  hotY = 0;
  xFlip = false;
  yFlip = false;
  hotSpotFlip = false;
  secondOrigin[0] = secondOrigin[1] = 0;
  secondPosition[0] = secondPosition[1] = 0;
  secondScale[0] = secondScale[1] = 1;

  quad.texture = texture;
  quad.blend = BlendDefault;
  // Every vertex gets the same default depth and colour until SetZ or SetColor changes them.
  for (QuadVertex& v : quad.v) {
    v.z = 0.5f;
    v.color = 0xFFFFFFFF;
  }
  WriteTextureCoords(x, y, w, h);
}

hgeSprite::hgeSprite(const hgeSprite& other) : Kestrum::LifeTracked() {
  *this = other;
  hge = CreateEngine(ENGINE_VERSION);
}

hgeSprite::~hgeSprite() {
  if (hge) hge->Release();
}

// Vertices run top-left, top-right, bottom-right, bottom-left, matching Render. For a texture 256
// wide, x 64 and w 32 give u1 0.25 and u2 0.375.
void hgeSprite::WriteTextureCoords(float x, float y, float w, float h) {
  float u1 = x / texWidth;
  float v1 = y / texHeight;
  float u2 = (x + w) / texWidth;
  float v2 = (y + h) / texHeight;
  quad.v[0].tx = u1;
  quad.v[0].ty = v1;
  quad.v[1].tx = u2;
  quad.v[1].ty = v1;
  quad.v[2].tx = u2;
  quad.v[2].ty = v2;
  quad.v[3].tx = u1;
  quad.v[3].ty = v2;
}

// The coordinates were just rewritten unflipped, so the flags are cleared and SetFlip swaps them
// again. xFlip and yFlip are false during SetFlip's mirroring steps, so the hot spot stays as it
// was.
void hgeSprite::ReapplyFlip() {
  bool bx = xFlip, by = yFlip, bhs = hotSpotFlip;
  xFlip = false;
  yFlip = false;
  SetFlip(bx, by, bhs);
}

void hgeSprite::Draw() {
  if (hge) hge->DrawQuad(&quad);
}

void hgeSprite::Render(float x, float y) {
  // The hot spot is subtracted, so it lands on (x, y) unscaled and unrotated.
  float left = x - hotX;
  float top = y - hotY;
  float right = left + width;
  float bottom = top + height;
  quad.v[0].x = left;
  quad.v[0].y = top;
  quad.v[1].x = right;
  quad.v[1].y = top;
  quad.v[2].x = right;
  quad.v[2].y = bottom;
  quad.v[3].x = left;
  quad.v[3].y = bottom;

  if (quad.secondTexture && hge) {
    float tw2 = static_cast<float>(hge->GetTextureWidth(quad.secondTexture, false));
    float th2 = static_cast<float>(hge->GetTextureHeight(quad.secondTexture, false));
    // The offset is the position divided by the quad's second scale, minus the origin, over the
    // second texture's size in texels.
    quad.secondOffsetX = (secondPosition[0] / quad.secondScaleX - secondOrigin[0]) / tw2;
    quad.secondOffsetY = (secondPosition[1] / quad.secondScaleY - secondOrigin[1]) / th2;
  }
  Draw();
}

// Corners are taken relative to the hot spot, scaled, rotated about it and moved to (x, y). For
// width 32, hotX 16 and hscale 2, the x offsets are -32 and 32.
void hgeSprite::TransformedCorners(float x, float y, float rotation, float hscale, float vscale,
                                   float out[4][2]) const {
  if (vscale == 0) vscale = hscale;
  float tx1 = -hotX * hscale;
  float ty1 = -hotY * vscale;
  float tx2 = (width - hotX) * hscale;
  float ty2 = (height - hotY) * vscale;
  const float corners[4][2] = {{tx1, ty1}, {tx2, ty1}, {tx2, ty2}, {tx1, ty2}};
  // A zero rotation skips the sine and cosine work and only translates.
  if (rotation != 0.0f) {
    float c = std::cos(rotation);
    float s = std::sin(rotation);
    for (int i = 0; i < 4; ++i) {
      out[i][0] = corners[i][0] * c - corners[i][1] * s + x;
      out[i][1] = corners[i][0] * s + corners[i][1] * c + y;
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      out[i][0] = corners[i][0] + x;
      out[i][1] = corners[i][1] + y;
    }
  }
}

void hgeSprite::RenderTransformed(float x, float y, float rotation, float hscale, float vscale) {
  float corners[4][2];
  TransformedCorners(x, y, rotation, hscale, vscale, corners);
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = corners[i][0];
    quad.v[i].y = corners[i][1];
  }

  if (quad.secondTexture && hge) {
    float tw2 = static_cast<float>(hge->GetTextureWidth(quad.secondTexture, false));
    float th2 = static_cast<float>(hge->GetTextureHeight(quad.secondTexture, false));
    float u = (secondPosition[0] / quad.secondScaleX - secondOrigin[0]) / tw2;
    float v = (secondPosition[1] / quad.secondScaleY - secondOrigin[1]) / th2;
    // The second-texture offset turns with the quad, by the same angle.
    if (rotation != 0.0f) {
      float c = std::cos(rotation);
      float s = std::sin(rotation);
      float ru = u * c - v * s;
      float rv = v * c + u * s;
      u = ru;
      v = rv;
    }
    quad.secondOffsetX = u;
    quad.secondOffsetY = v;
  }
  Draw();
}

void hgeSprite::RenderStretched(float x1, float y1, float x2, float y2) {
  quad.v[0].x = x1;
  quad.v[0].y = y1;
  quad.v[1].x = x2;
  quad.v[1].y = y1;
  quad.v[2].x = x2;
  quad.v[2].y = y2;
  quad.v[3].x = x1;
  quad.v[3].y = y2;

  if (quad.secondTexture && hge) {
    // Texels of the first texture per screen unit.
    float w1 = static_cast<float>(hge->GetTextureWidth(quad.texture, false));
    float h1 = static_cast<float>(hge->GetTextureHeight(quad.texture, false));
    // The texels shown divided by the screen width. Half of a 64-wide texture (32 texels)
    // stretched over 128 units gives 0.25.
    float kx = w1 * (quad.v[1].tx - quad.v[0].tx) / (x2 - x1);
    float ky = h1 * (quad.v[2].ty - quad.v[1].ty) / (y2 - y1);
    float tw2 = static_cast<float>(hge->GetTextureWidth(quad.secondTexture, false));
    float th2 = static_cast<float>(hge->GetTextureHeight(quad.secondTexture, false));
    quad.secondOffsetX = (kx * secondPosition[0] - secondOrigin[0]) / tw2;
    quad.secondOffsetY = (ky * secondPosition[1] - secondOrigin[1]) / th2;
  }
  Draw();
}

void hgeSprite::RenderQuadCorners(float x0, float y0, float x1, float y1, float x2, float y2,
                                  float x3, float y3) {
  quad.v[0].x = x0;
  quad.v[0].y = y0;
  quad.v[1].x = x1;
  quad.v[1].y = y1;
  quad.v[2].x = x2;
  quad.v[2].y = y2;
  quad.v[3].x = x3;
  quad.v[3].y = y3;

  if (quad.secondTexture && hge) {
    float tw2 = static_cast<float>(hge->GetTextureWidth(quad.secondTexture, false));
    float th2 = static_cast<float>(hge->GetTextureHeight(quad.secondTexture, false));
    // Unlike the other variants, no scale or stretch factor is applied here.
    quad.secondOffsetX = (secondPosition[0] - secondOrigin[0]) / tw2;
    quad.secondOffsetY = (secondPosition[1] - secondOrigin[1]) / th2;
  }
  Draw();
}

void hgeSprite::SetTexture(TextureHandle texture) {
  quad.texture = texture;
  float tw = 1.0f, th = 1.0f;
  if (texture && hge) {
    tw = static_cast<float>(hge->GetTextureWidth(texture, false));
    th = static_cast<float>(hge->GetTextureHeight(texture, false));
  }
  // The texture is swapped either way; when the size is unchanged the existing coordinates already
  // fit.
  if (tw == texWidth && th == texHeight) return;

  // The pixel rectangle is read from vertices 0 and 2 as stored. A flipped sprite gives a negative
  // width or height, so the new coordinates stay flipped.
  float x1 = quad.v[0].tx * texWidth;
  float y1 = quad.v[0].ty * texHeight;
  float x2 = quad.v[2].tx * texWidth;
  float y2 = quad.v[2].ty * texHeight;
  texWidth = tw;
  texHeight = th;
  WriteTextureCoords(x1, y1, x2 - x1, y2 - y1);
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h) {
  tx = x;
  ty = y;
  width = w;
  height = h;
  WriteTextureCoords(x, y, w, h);
  // WriteTextureCoords writes an unflipped quad, so the stored flips have to be laid on again.
  ReapplyFlip();
}

void hgeSprite::GetTextureRect(float* x, float* y, float* w, float* h) const {
  *x = tx;
  *y = ty;
  *w = width;
  *h = height;
}

void hgeSprite::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
  // The hot spot is mirrored back and forth with the flips from before the
  // call: unmirror with the old flag, then mirror with the new one.
  if (hotSpotFlip && xFlip) hotX = width - hotX;
  if (hotSpotFlip && yFlip) hotY = height - hotY;
  hotSpotFlip = flipHotSpot;
  if (hotSpotFlip && xFlip) hotX = width - hotX;
  if (hotSpotFlip && yFlip) hotY = height - hotY;

  // A horizontal flip swaps the left and right vertices' coordinates in each row.
  if (flipX != xFlip) {
    std::swap(quad.v[0].tx, quad.v[1].tx);
    std::swap(quad.v[0].ty, quad.v[1].ty);
    std::swap(quad.v[3].tx, quad.v[2].tx);
    std::swap(quad.v[3].ty, quad.v[2].ty);
    xFlip = !xFlip;
  }
  // A vertical flip swaps the top and bottom vertices' coordinates in each column.
  if (flipY != yFlip) {
    std::swap(quad.v[0].tx, quad.v[3].tx);
    std::swap(quad.v[0].ty, quad.v[3].ty);
    std::swap(quad.v[1].tx, quad.v[2].tx);
    std::swap(quad.v[1].ty, quad.v[2].ty);
    yFlip = !yFlip;
  }
}

bool hgeSprite::CheckVertex(int vertex, const char* operation) const {
  // -1 is accepted here to mean all four vertices. The getters accept only 0..3.
  if (vertex >= -1 && vertex <= 3) return true;
  if (hge) hge->WriteLogLine("-WARNING: hgeSprite::%s: vertex index %d is not -1..3, ignored.",
                             operation, vertex);
  return false;
}

void hgeSprite::SetColor(uint32_t color, int vertex) {
  if (!CheckVertex(vertex, "SetColor")) return;
  if (vertex == -1) {
    for (QuadVertex& v : quad.v) v.color = color;
  } else {
    quad.v[vertex].color = color;
  }
}

void hgeSprite::SetZ(float z, int vertex) {
  if (!CheckVertex(vertex, "SetZ")) return;
  if (vertex == -1) {
    for (QuadVertex& v : quad.v) v.z = z;
  } else {
    quad.v[vertex].z = z;
  }
}

uint32_t hgeSprite::GetColor(int vertex) const {
  if (vertex < 0 || vertex > 3) {
    if (hge) hge->WriteLogLine("-WARNING: hgeSprite::GetColor: vertex index %d is not 0..3.", vertex);
    // An out-of-range index is logged and answers 0.
    return 0;
  }
  return quad.v[vertex].color;
}

float hgeSprite::GetZ(int vertex) const {
  if (vertex < 0 || vertex > 3) {
    if (hge) hge->WriteLogLine("-WARNING: hgeSprite::GetZ: vertex index %d is not 0..3.", vertex);
    return 0.0f;
  }
  return quad.v[vertex].z;
}

// Origin, position and scale are reset. The coordinates are computed like WriteTextureCoords, but
// no flip is applied and no size is cached.
void hgeSprite::SetSecondTexture(TextureHandle texture, float x, float y, float w, float h) {
  quad.secondTexture = texture;
  secondOrigin[0] = secondOrigin[1] = 0;
  secondPosition[0] = secondPosition[1] = 0;
  secondScale[0] = secondScale[1] = 1;

  float tw = 1.0f, th = 1.0f;
  if (texture && hge) {
    tw = static_cast<float>(hge->GetTextureWidth(texture, false));
    th = static_cast<float>(hge->GetTextureHeight(texture, false));
  }
  float u1 = x / tw;
  float v1 = y / th;
  float u2 = (x + w) / tw;
  float v2 = (y + h) / th;
  quad.v[0].tx2 = u1;
  quad.v[0].ty2 = v1;
  quad.v[1].tx2 = u2;
  quad.v[1].ty2 = v1;
  quad.v[2].tx2 = u2;
  quad.v[2].ty2 = v2;
  quad.v[3].tx2 = u1;
  quad.v[3].ty2 = v2;
}

hgeRect* hgeSprite::GetTransformedBoundingBox(float x, float y, float rotation, float hscale,
                                              float vscale, hgeRect* rect) const {
  float corners[4][2];
  TransformedCorners(x, y, rotation, hscale, vscale, corners);
  // The rectangle is cleared first, so its earlier contents do not widen the result. The same
  // pointer is returned.
  rect->Clear();
  for (auto& c : corners) rect->Encapsulate(c[0], c[1]);
  return rect;
}
