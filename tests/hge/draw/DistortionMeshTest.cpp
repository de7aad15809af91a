/*
 * Checks a DistortionMesh against the recording kernel, which keeps every quad handed to it, so
 * each test reads back the vertices, colours, texture and blend a render produced. The cases cover
 * a plain mesh matching a sprite, the three displacement references, per-vertex colour and depth,
 * grid bounds, copies, and grid sizes too small or too large to draw.
 */
#include <gtest/gtest.h>

#include "RecordingHGE.h"
#include "hge/DistortionMesh.h"
#include "hge/hgeSprite.h"

namespace {

using drawtest::RecordingHGE;

TEST(DistortionMesh, TwoByTwoMeshDrawsTheSpriteQuad) {
  RecordingHGE hge;
  TextureHandle tex = hge.AddTexture(256, 128, 200, 100);
  // A 2 x 2 grid is one cell whose four vertices sit at the rectangle's corners, so it must give
  // the same quad the sprite gives for the same rectangle and position.
  DistortionMesh mesh(2, 2);
  mesh.SetTexture(tex);
  mesh.SetTextureRect(16, 8, 100, 50);
  mesh.SetBlendMode(BlendDefault);
  mesh.Render(30, 40);
  hgeSprite sprite(tex, 16, 8, 100, 50);
  sprite.Render(30, 40);
  ASSERT_EQ(hge.quads.size(), 2u);
  const TexturedQuad& m = hge.quads[0];
  const TexturedQuad& s = hge.quads[1];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.v[i].x, s.v[i].x);
    EXPECT_EQ(m.v[i].y, s.v[i].y);
    EXPECT_EQ(m.v[i].z, s.v[i].z);
    EXPECT_EQ(m.v[i].color, s.v[i].color);
    EXPECT_FLOAT_EQ(m.v[i].tx, s.v[i].tx);
    EXPECT_FLOAT_EQ(m.v[i].ty, s.v[i].ty);
  }
  EXPECT_EQ(m.texture, tex);
  EXPECT_EQ(m.blend, s.blend);
  // A mesh whose blend mode was never set starts with alpha blending plus depth writes.
  EXPECT_EQ(DistortionMesh(2, 2).GetBlendMode(), BlendAlphaBlend | BlendZWrite);
}

TEST(DistortionMesh, DisplacementModesColoursAndDepth) {
  RecordingHGE hge;
  DistortionMesh mesh(3, 2);  // 3 columns, 2 rows: cells 50 x 50 over 100 x 50
  mesh.SetTextureRect(0, 0, 100, 50);

  struct Case {
    int reference;
    float dx, dy;
    float x, y;  // where vertex (col 2, row 1) ends up
  };
  // At rest, vertex (2, 1) lies at (100, 50). NODE offsets from there: 100 + 5 = 105 and 50 + 5 =
  // 55. TOPLEFT is measured from the rectangle's corner, giving 5, 5. CENTER is measured from the
  // rectangle's middle (50, 25), giving 55, 30.
  const Case cases[] = {
      {DistortionMesh::NODE, 5, 5, 105, 55},
      {DistortionMesh::TOPLEFT, 5, 5, 5, 5},
      {DistortionMesh::CENTER, 5, 5, 55, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    mesh.SetDisplacement(2, 1, c.dx, c.dy, c.reference);
    float dx, dy;
    mesh.GetDisplacement(2, 1, &dx, &dy, DistortionMesh::TOPLEFT);
    EXPECT_EQ(dx, c.x);
    EXPECT_EQ(dy, c.y);
    // Reading back with the reference used for writing returns the values written.
    mesh.GetDisplacement(2, 1, &dx, &dy, c.reference);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }

  // Vertex (1, 0) is shared by both cells: it is the top-right of the first quad and the top-left
  // of the second.
  mesh.SetColor(1, 0, 0x80FF0000);
  mesh.SetZ(1, 0, 0.25f);
  EXPECT_EQ(mesh.GetColor(1, 0), 0x80FF0000u);
  EXPECT_EQ(mesh.GetZ(1, 0), 0.25f);

  // Outside the grid nothing is written and reads give 0.
  for (auto [col, row] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    mesh.SetColor(col, row, 1);
    mesh.SetZ(col, row, 1);
    mesh.SetDisplacement(col, row, 1, 1, DistortionMesh::NODE);
    EXPECT_EQ(mesh.GetColor(col, row), 0u);
    EXPECT_EQ(mesh.GetZ(col, row), 0.0f);
    float dx = 7, dy = 7;
    mesh.GetDisplacement(col, row, &dx, &dy, DistortionMesh::NODE);
    // An out-of-grid read leaves the caller's outputs as they were.
    EXPECT_EQ(dx, 7);
  }

  // Two cells, each quad from its own four vertices.
  mesh.Render(0, 0);
  ASSERT_EQ(hge.quads.size(), 2u);
  EXPECT_EQ(hge.quads[0].v[1].color, 0x80FF0000u);
  EXPECT_EQ(hge.quads[1].v[0].color, 0x80FF0000u);
  // The last case left vertex (2, 1) at (55, 30) by the CENTER reference. It is the second cell's
  // bottom-right corner, v[2].
  EXPECT_EQ(hge.quads[1].v[2].x, 55);
  EXPECT_EQ(hge.quads[1].v[2].y, 30);

  // Clear puts every vertex back at rest.
  mesh.Clear(0xFF00FF00, 0.75f);
  float dx, dy;
  mesh.GetDisplacement(2, 1, &dx, &dy, DistortionMesh::NODE);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(mesh.GetColor(1, 0), 0xFF00FF00u);
  EXPECT_EQ(mesh.GetZ(2, 1), 0.75f);
}

TEST(DistortionMesh, CopiesAndDegenerateGrids) {
  RecordingHGE hge;
  {
    DistortionMesh a(2, 2);
    a.SetTextureRect(0, 0, 10, 10);
    // The copy owns its own vertices: changing b leaves a untouched, both after copy construction
    // and after assignment. Self-assignment keeps the contents.
    DistortionMesh b(a);
    b.SetColor(0, 0, 5);
    EXPECT_EQ(a.GetColor(0, 0), 0xFFFFFFFFu);
    a = b;
    DistortionMesh& same = a;
    a = same;
    EXPECT_EQ(a.GetColor(0, 0), 5u);
    b.SetColor(0, 0, 6);
    EXPECT_EQ(a.GetColor(0, 0), 5u);

    // Fewer than two rows or columns draw nothing; negative sizes are logged.
    for (auto [cols, rows] : {std::pair{1, 5}, {5, 1}, {0, 0}, {-4, 3}}) {
      // One row or column has no cell between vertices. Only the negative size adds a log row.
      DistortionMesh m(cols, rows);
      m.SetTextureRect(0, 0, 10, 10);
      m.Clear();
      m.Render(0, 0);
    }
    EXPECT_TRUE(hge.quads.empty());
    EXPECT_EQ(hge.log.size(), 1u);

    // A grid size mistyped in a resource script gives an empty mesh, not
    // an allocation the system would end the process for.
    DistortionMesh huge(400000, 400000);
    huge.SetTextureRect(0, 0, 10, 10);
    huge.Render(0, 0);
    EXPECT_TRUE(hge.quads.empty());
    EXPECT_EQ(hge.log.size(), 2u);
  }
  // Once every mesh in the block is destroyed, the kernel's reference count is back to zero.
  EXPECT_EQ(hge.references, 0);
}

}  // namespace
