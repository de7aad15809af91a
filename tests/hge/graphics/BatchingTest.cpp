// The batch, seen through the recording device: when it is drawn, with which
// primitives and states, and the raw batches callers fill themselves.
#include "GraphicsFixture.h"

namespace graphics_test {
namespace {

namespace gfx = port::gfx;

// Runs on the recording device. SetUp makes four plain 2 x 2 textures, then clears the records so
// their creation does not show among the draws.
class Batching : public GraphicsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start(Device::Recording)) << kernel->GetErrorText();
    for (auto& t : textures) t = SolidTexture(2, 2, 0xFFFFFFFF);
    recorded().ClearRecords();
  }
  TextureHandle textures[4] = {};  // two textures, two masks
};

// One step of a frame: count primitives of a kind (Q, T, L) with texture,
// mask (indexes into textures, -1 none) and blend.
struct Step {
  char kind;
  int count;
  // Indexes into the fixture's textures; -1 draws with handle 0.
  int texture = -1;
  int mask = -1;
  int blend = BlendDefault;
};

// Type and primitive count of one recorded device draw, with a printer so gtest shows mismatches
// readably.
struct Draw {
  uint32_t type;
  uint32_t primitives;
  bool operator==(const Draw& o) const { return type == o.type && primitives == o.primitives; }
};
std::ostream& operator<<(std::ostream& out, const Draw& d) {
  return out << "{" << d.type << ", " << d.primitives << "}";
}

constexpr uint32_t kTriangles = gfx::prim::TriangleList;  // quads are indexed triangles
constexpr uint32_t kLines = gfx::prim::LineList;

struct FlushCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Draw> draws;  // quads as 2 triangles each
};

// The buffer holds 1000 quads, 1333 triangles or 2000 lines, so 1001 quads draw as 2000 + 2
// triangles and 1334 triangles as 1333 + 1. Any change of blend, texture, mask or primitive kind
// draws what was queued. Two line runs with nothing between them share one draw.
const FlushCase kFlushCases[] = {
    {"1001 quads fill the buffer once", {{'Q', 1001}}, {{kTriangles, 2000}, {kTriangles, 2}}},
    {"alternating blends",
     {{'Q', 1, -1, -1, 2}, {'Q', 1, -1, -1, 0}, {'Q', 1, -1, -1, 2}},
     {{kTriangles, 2}, {kTriangles, 2}, {kTriangles, 2}}},
    {"texture change", {{'Q', 2, 0}, {'Q', 3, 1}}, {{kTriangles, 4}, {kTriangles, 6}}},
    {"mask change", {{'Q', 2, 0, 2}, {'Q', 1, 0, 3}, {'Q', 1, 0, 3}}, {{kTriangles, 4}, {kTriangles, 4}}},
    {"kind change", {{'Q', 2}, {'T', 3}, {'L', 4}, {'Q', 1}},
     {{kTriangles, 4}, {kTriangles, 3}, {kLines, 4}, {kTriangles, 2}}},
    {"1334 triangles", {{'T', 1334}}, {{kTriangles, 1333}, {kTriangles, 1}}},
    {"2001 lines", {{'L', 2001}}, {{kLines, 2000}, {kLines, 1}}},
    {"consecutive lines share a batch", {{'L', 2}, {'L', 3}}, {{kLines, 5}}},
};

TEST_F(Batching, DrawsWhenKindTextureBlendChangeOrTheBufferIsFull) {
  for (const FlushCase& c : kFlushCases) {
    SCOPED_TRACE(c.name);
    recorded().ClearRecords();
    ASSERT_TRUE(kernel->Gfx_BeginScene());
    for (const Step& s : c.steps) {
      for (int i = 0; i < s.count; ++i) {
        const TextureHandle texture = s.texture >= 0 ? textures[s.texture] : 0;
        if (s.kind == 'Q') {
          TexturedQuad q = Quad(0, 0, 4, 4, 0xFFFFFFFF, texture, s.blend);
          q.secondTexture = s.mask >= 0 ? textures[s.mask] : 0;
          kernel->DrawQuad(&q);
        } else if (s.kind == 'T') {
          TexturedTriangle t;
          t.texture = texture;
          t.blend = s.blend;
          kernel->DrawTriangle(&t);
        } else {
          kernel->DrawLine(0, 0, 4, 4);
        }
      }
    }
    // Draws whatever is still queued.
    kernel->EndScene();
    std::vector<Draw> draws;
    // Only type and count are compared here; vertices are checked in the later tests.
    for (const auto& d : recorded().draws()) draws.push_back({d.type, d.primitiveCount});
    EXPECT_EQ(draws, c.draws);
  }
}

// Both quads share texture, mask and blend, so they land in one draw, yet each keeps its own mask
// mapping.
TEST_F(Batching, QuadsKeepTheirVerticesAndTheirOwnMaskMapping) {
  ASSERT_TRUE(kernel->Gfx_BeginScene());
  TexturedQuad a = Quad(0, 0, 4, 4, 0xFF102030, textures[0]);
  a.secondTexture = textures[2];
  a.secondScaleX = 2.0f;
  a.secondOffsetY = 0.25f;
  TexturedQuad b = a;
  b.secondScaleX = 1.0f;
  b.secondOffsetY = 0.0f;
  kernel->DrawQuad(&a);
  kernel->DrawQuad(&b);
  kernel->EndScene();
  ASSERT_EQ(recorded().draws().size(), 1u);
  const auto& draw = recorded().draws()[0];
  ASSERT_EQ(draw.vertices.size(), 8u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(draw.vertices[i].x, a.v[i].x);
    EXPECT_EQ(draw.vertices[i].color, 0xFF102030u);
    EXPECT_EQ(draw.vertices[i].tx, a.v[i].tx);
    // Mask coordinates are divided by secondScaleX (2, hence 0.5) and shifted by -secondOffsetY.
    // Quad b, with scale 1 and offset 0, passes through unchanged.
    EXPECT_FLOAT_EQ(draw.vertices[i].tx2, a.v[i].tx2 * 0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[i].ty2, a.v[i].ty2 - 0.25f);
    EXPECT_FLOAT_EQ(draw.vertices[4 + i].tx2, b.v[i].tx2);
    EXPECT_FLOAT_EQ(draw.vertices[4 + i].ty2, b.v[i].ty2);
  }
  EXPECT_EQ(draw.textures[0], state().DeviceTexture(textures[0]));
  EXPECT_EQ(draw.textures[1], state().DeviceTexture(textures[2]));
}

// The triangle keeps its own texture but unbinds the mask stage. The line unbinds both stages and
// is drawn with InvSrcAlpha and Modulate, although the shapes before it used BlendColorAdd.
TEST_F(Batching, LinesAndTrianglesUnbindWhatTheyDoNotUse) {
  ASSERT_TRUE(kernel->Gfx_BeginScene());
  TexturedQuad q = Quad(0, 0, 4, 4, 0xFFFFFFFF, textures[0], BlendColorAdd);
  q.secondTexture = textures[2];
  kernel->DrawQuad(&q);
  TexturedTriangle t;
  t.texture = textures[1];
  t.blend = BlendColorAdd;
  kernel->DrawTriangle(&t);
  kernel->DrawLine(1, 2, 3, 4, 0xFF00FF00, 0.25f);
  kernel->EndScene();
  const auto& draws = recorded().draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[1].textures[0], state().DeviceTexture(textures[1]));
  EXPECT_EQ(draws[1].textures[1], nullptr);
  EXPECT_EQ(draws[2].textures[0], nullptr);
  EXPECT_EQ(draws[2].textures[1], nullptr);
  EXPECT_EQ(draws[2].State(gfx::rs::DestBlend), gfx::blend::InvSrcAlpha);
  EXPECT_EQ(draws[2].Stage(0, gfx::tss::ColorOp), gfx::top::Modulate);
  const auto& line = draws[2].vertices;
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line[0].x, 1.0f);
  EXPECT_EQ(line[1].y, 4.0f);
  EXPECT_EQ(line[1].z, 0.25f);
  EXPECT_EQ(line[1].color, 0xFF00FF00u);
}

// A written count above the room is cut to it, so 5000 quads draw as 2000 triangles. Quads draw as
// two triangles each, and a negative count draws nothing.
TEST_F(Batching, RawBatchesReportTheirRoomAndAreHeldToIt) {
  struct Case {
    int kind;
    int room;
    int written;
    uint32_t drawnPrimitives;  // as the device counts them
  } cases[] = {{PrimitiveQuads, 1000, 3, 6},
               {PrimitiveQuads, 1000, 5000, 2000},
               {PrimitiveTriangles, 1333, 7, 7},
               {PrimitiveLines, 2000, -4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    recorded().ClearRecords();
    ASSERT_TRUE(kernel->Gfx_BeginScene());
    int room = -1;
    QuadVertex* vertices = kernel->BeginBatch(c.kind, textures[0], 0, BlendDefault, &room);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(room, c.room);
    // Marks the buffer so the draw can be matched to the memory BeginBatch returned.
    vertices[0].x = 7.0f;
    kernel->EndBatch(c.written);
    kernel->EndScene();
    if (c.drawnPrimitives == 0) {
      EXPECT_TRUE(recorded().draws().empty());
      continue;
    }
    ASSERT_EQ(recorded().draws().size(), 1u);
    EXPECT_EQ(recorded().draws()[0].primitiveCount, c.drawnPrimitives);
    EXPECT_EQ(recorded().draws()[0].vertices[0].x, 7.0f);
  }

  int room = -1;
  // Outside a scene BeginBatch returns null and sets the room to 0.
  EXPECT_EQ(kernel->BeginBatch(PrimitiveQuads, 0, 0, BlendDefault, &room), nullptr);  // no scene
  EXPECT_EQ(room, 0);
  ASSERT_TRUE(kernel->Gfx_BeginScene());
  // An unknown kind is refused and logged to the application log.
  EXPECT_EQ(kernel->BeginBatch(5, 0, 0, BlendDefault, &room), nullptr);
  kernel->EndScene();
  EXPECT_NE(AppLog().find("BeginBatch: unknown primitive kind 5"), std::string::npos);
}

TEST_F(Batching, SceneRules) {
  // Outside a scene nothing is drawn.
  const TexturedQuad q = Quad(0, 0, 4, 4, 0xFFFFFFFF);
  kernel->DrawQuad(&q);
  kernel->DrawLine(0, 0, 1, 1);
  EXPECT_TRUE(recorded().draws().empty());

  ASSERT_TRUE(kernel->Gfx_BeginScene());
  // The second begin fails while the first scene stays open, so the following quad is still drawn.
  EXPECT_FALSE(kernel->Gfx_BeginScene());
  EXPECT_STREQ(kernel->GetErrorText(), "Gfx_BeginScene: Scene is already being rendered");
  kernel->DrawQuad(&q);
  kernel->EndScene();
  EXPECT_EQ(recorded().draws().size(), 1u);
  // Each scene drawn to the screen is presented once, on EndScene.
  EXPECT_EQ(recorded().presents(), 1);

  // A render target is not presented.
  const RenderTargetHandle target = kernel->CreateRenderTarget(8, 8);
  ASSERT_TRUE(kernel->Gfx_BeginScene(target));
  kernel->EndScene();
  EXPECT_EQ(recorded().presents(), 1);
  // An unknown target handle fails with its own error text.
  EXPECT_FALSE(kernel->Gfx_BeginScene(target + 100));
  EXPECT_STREQ(kernel->GetErrorText(), "Gfx_BeginScene: Can't set render target");
}

// Freeing a texture that a queued quad uses draws the queue first, so draw 0 still holds the
// device texture taken before the free.
TEST_F(Batching, FreeingABoundTextureDrawsWhatUsedItFirst) {
  ASSERT_TRUE(kernel->Gfx_BeginScene());
  const TexturedQuad q = Quad(0, 0, 4, 4, 0xFFFFFFFF, textures[0]);
  kernel->DrawQuad(&q);
  gfx::Texture* used = state().DeviceTexture(textures[0]);
  kernel->FreeTexture(textures[0]);
  kernel->DrawQuad(&q);  // a stale handle draws untextured
  kernel->EndScene();
  ASSERT_EQ(recorded().draws().size(), 2u);
  EXPECT_EQ(recorded().draws()[0].textures[0], used);
  EXPECT_EQ(recorded().draws()[1].textures[0], nullptr);
}

}  // namespace
}  // namespace graphics_test
