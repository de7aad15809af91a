#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hge/HGE.h"

// A texture rectangle drawn through a grid of vertices whose positions,
// colours and depths can be set one by one. Vertices are addressed by
// (column, row).
class DistortionMesh {
 public:
  // Displacement reference: relative to the vertex's rest position, to the
  // mesh origin, or to the mesh centre.
  enum { NODE = 0, TOPLEFT = 1, CENTER = 2 };
  // Largest grid, in vertices, that a mesh accepts (a 1024 x 1024 grid).
  static constexpr size_t kMaxVertices = size_t(1) << 20;

  DistortionMesh(int cols, int rows);
  DistortionMesh(const DistortionMesh& other);
  DistortionMesh& operator=(const DistortionMesh& other);
  ~DistortionMesh();

  void Render(float x, float y);
  void Clear(uint32_t color = 0xFFFFFFFF, float z = 0.5f);

  void SetTexture(TextureHandle texture) { quad.texture = texture; }
  void SetTextureRect(float x, float y, float w, float h);
  void SetBlendMode(int blend) { quad.blend = blend; }
  void SetZ(int col, int row, float z);
  void SetColor(int col, int row, uint32_t color);
  void SetDisplacement(int col, int row, float dx, float dy, int reference);

  TextureHandle GetTexture() const { return quad.texture; }
  void GetTextureRect(float* x, float* y, float* w, float* h) const;
  int GetBlendMode() const { return quad.blend; }
  float GetZ(int col, int row) const;
  uint32_t GetColor(int col, int row) const;
  void GetDisplacement(int col, int row, float* dx, float* dy, int reference) const;
  int GetRows() const { return rows; }
  int GetCols() const { return cols; }

 private:
  QuadVertex* Vertex(int col, int row);
  const QuadVertex* Vertex(int col, int row) const;
  // What a displacement in this reference mode is measured from.
  void Origin(int col, int row, int reference, float* ox, float* oy) const;

  static HGE* hge;

  std::vector<QuadVertex> vertices;  // row-major
  int rows, cols;
  float cellWidth, cellHeight;
  float texX, texY, texWidth, texHeight;
  TexturedQuad quad;
};
