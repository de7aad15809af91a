/*
 * Keeps a row-major grid of vertices over a texture rectangle and draws it as one quad per grid
 * cell. SetTextureRect spreads the grid evenly over the rectangle and takes texture coordinates
 * from the texture's size, so SetTexture should come first. The per-vertex setters then move, tint
 * and reorder vertices, and Render copies each cell's four corners into the shared quad member and
 * submits it. Each constructor takes a kernel reference into the one static pointer, and each
 * destructor releases one.
 */
#include "hge/DistortionMesh.h"

#include <stdexcept>

HGE* DistortionMesh::hge = nullptr;

// Negative sizes are clamped to 0. When the grid is empty or rejected, rows and cols are 0, so
// Vertex returns null everywhere and every loop below does nothing.
DistortionMesh::DistortionMesh(int c, int r) {
  hge = CreateEngine(ENGINE_VERSION);
  if (c < 0 || r < 0) {
    if (hge) hge->WriteLogLine("-WARNING: DistortionMesh: grid %d x %d, nothing is drawn.", c, r);
    if (c < 0) c = 0;
    if (r < 0) r = 0;
  }
  cols = c;
  rows = r;
  cellWidth = cellHeight = 0;
  texX = texY = texWidth = texHeight = 0;
  quad = TexturedQuad();
  quad.texture = 0;
  quad.blend = BlendAlphaBlend | BlendZWrite;

  QuadVertex rest = {};
  rest.z = 0.5f;
  rest.color = 0xFFFFFFFF;
  // A size from a resource script is outside input: a mistyped number must
  // not make the game ask for gigabytes (where the allocator would not fail
  // but the system would end the process).
  const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
  // Grids up to 1024 x 1024 vertices pass, while 1025 x 1024 is refused; a failing allocation
  // lands in the same handler.
  try {
    if (count > kMaxVertices) throw std::length_error("grid");
    vertices.assign(count, rest);
  } catch (const std::exception&) {
    if (hge) hge->WriteLogLine("-WARNING: DistortionMesh: grid %d x %d is too large, nothing is drawn.", c, r);
    rows = cols = 0;
  }
}

DistortionMesh::DistortionMesh(const DistortionMesh& other)
    : vertices(other.vertices),
      rows(other.rows),
      cols(other.cols),
      cellWidth(other.cellWidth),
      cellHeight(other.cellHeight),
      texX(other.texX),
      texY(other.texY),
      texWidth(other.texWidth),
      texHeight(other.texHeight),
      quad(other.quad) {
  // The copy takes a reference of its own so that its destructor's Release is balanced; assignment
  // takes none because the count per object does not change.
  hge = CreateEngine(ENGINE_VERSION);
}

DistortionMesh& DistortionMesh::operator=(const DistortionMesh& other) {
  if (this == &other) return *this;
  vertices = other.vertices;
  rows = other.rows;
  cols = other.cols;
  cellWidth = other.cellWidth;
  cellHeight = other.cellHeight;
  texX = other.texX;
  texY = other.texY;
  texWidth = other.texWidth;
  texHeight = other.texHeight;
  quad = other.quad;
  return *this;
}

DistortionMesh::~DistortionMesh() {
  if (hge) hge->Release();
}

QuadVertex* DistortionMesh::Vertex(int col, int row) {
  if (col < 0 || row < 0 || col >= cols || row >= rows) return nullptr;
  // Row-major: with 4 columns, (col 2, row 1) is element 6.
  return &vertices[static_cast<size_t>(row) * cols + col];
}

const QuadVertex* DistortionMesh::Vertex(int col, int row) const {
  return const_cast<DistortionMesh*>(this)->Vertex(col, row);
}

void DistortionMesh::SetTextureRect(float x, float y, float w, float h) {
  texX = x;
  texY = y;
  texWidth = w;
  texHeight = h;
  // Without a texture, tw and th are the rectangle's size, so with x and y at 0 the texture
  // coordinates run from 0 to 1.
  float tw = w, th = h;
  if (quad.texture && hge) {
    tw = static_cast<float>(hge->GetTextureWidth(quad.texture, false));
    th = static_cast<float>(hge->GetTextureHeight(quad.texture, false));
  }
  // Example: 5 columns over w = 128 give cellWidth 32; with x = 64 on a 256-wide texture, column 4
  // gets tx = (64 + 128) / 256 = 0.75 and x = 128.
  cellWidth = w / (cols - 1);
  cellHeight = h / (rows - 1);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      QuadVertex* v = Vertex(j, i);
      v->tx = (x + j * cellWidth) / tw;
      v->ty = (y + i * cellHeight) / th;
      v->x = j * cellWidth;
      v->y = i * cellHeight;
    }
  }
}

// Also puts every vertex back at its rest position, which depends on the cell size from
// SetTextureRect; before that call all vertices land at (0, 0).
void DistortionMesh::Clear(uint32_t color, float z) {
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      QuadVertex* v = Vertex(j, i);
      v->x = j * cellWidth;
      v->y = i * cellHeight;
      v->color = color;
      v->z = z;
    }
  }
}

void DistortionMesh::SetZ(int col, int row, float z) {
  if (QuadVertex* v = Vertex(col, row)) v->z = z;
}

void DistortionMesh::SetColor(int col, int row, uint32_t color) {
  if (QuadVertex* v = Vertex(col, row)) v->color = color;
}

float DistortionMesh::GetZ(int col, int row) const {
  const QuadVertex* v = Vertex(col, row);
  return v ? v->z : 0.0f;
}

uint32_t DistortionMesh::GetColor(int col, int row) const {
  const QuadVertex* v = Vertex(col, row);
  return v ? v->color : 0;
}

void DistortionMesh::GetTextureRect(float* x, float* y, float* w, float* h) const {
  *x = texX;
  *y = texY;
  *w = texWidth;
  *h = texHeight;
}

void DistortionMesh::Origin(int col, int row, int reference, float* ox, float* oy) const {
  *ox = 0;
  *oy = 0;
  // TOPLEFT and any unlisted value measure from (0, 0); CENTER with 5 columns of width 32 measures
  // x from 64.
  if (reference == NODE) {
    *ox = col * cellWidth;
    *oy = row * cellHeight;
  } else if (reference == CENTER) {
    *ox = (cols - 1) * cellWidth * 0.5f;
    *oy = (rows - 1) * cellHeight * 0.5f;
  }
}

void DistortionMesh::SetDisplacement(int col, int row, float dx, float dy, int reference) {
  QuadVertex* v = Vertex(col, row);
  if (!v) return;
  float ox, oy;
  Origin(col, row, reference, &ox, &oy);
  // With NODE, a displacement of (0, 0) puts the vertex back at its rest position.
  v->x = dx + ox;
  v->y = dy + oy;
}

void DistortionMesh::GetDisplacement(int col, int row, float* dx, float* dy, int reference) const {
  const QuadVertex* v = Vertex(col, row);
  // An out-of-range vertex leaves *dx and *dy unwritten.
  if (!v) return;
  float ox, oy;
  Origin(col, row, reference, &ox, &oy);
  *dx = v->x - ox;
  *dy = v->y - oy;
}

void DistortionMesh::Render(float x, float y) {
  if (!hge) return;
  // Drawing needs at least two columns and two rows; a 3 x 3 grid draws four quads.
  for (int i = 0; i + 1 < rows; ++i) {
    for (int j = 0; j + 1 < cols; ++j) {
      // The corner order matches the quad's top-left, top-right, bottom-right, bottom-left layout;
      // texture and blend stay as set on the member.
      const QuadVertex* corners[4] = {Vertex(j, i), Vertex(j + 1, i), Vertex(j + 1, i + 1),
                                      Vertex(j, i + 1)};
      for (int k = 0; k < 4; ++k) {
        QuadVertex& q = quad.v[k];
        q.x = corners[k]->x + x;
        q.y = corners[k]->y + y;
        q.z = corners[k]->z;
        q.color = corners[k]->color;
        q.tx = corners[k]->tx;
        q.ty = corners[k]->ty;
      }
      hge->DrawQuad(&quad);
    }
  }
}
