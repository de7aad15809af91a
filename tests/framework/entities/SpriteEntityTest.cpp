// Sprite and animation entities on the recording kernel: the colour each
// draws with under a parent's opacity, what their vertices hold afterwards,
// and their script classes.
#include "Kestrum/Engine/CAnimExEntity.h"
#include "Kestrum/Engine/CSpriteExEntity.h"
#include "hge/hgeAnimation.h"
#include "resources/ResourceScriptManager.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/hge/draw/RecordingHGE.h"

// Registrars that the last test queues with Bind, so that its script can reach these classes and
// their factories.
bool BindEntity();
bool BindAnimation();
bool BindSprite();
bool BindAnimEntity();

namespace entity_test {
namespace {

using Kestrum::CAnimExEntity;
using Kestrum::CSpriteExEntity;

// The resource script declares one texture and a four-frame animation at 10 fps, and every test
// gets a parent entity whose opacity or visibility its children inherit.
class SpriteEntityTest : public ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    kernel.AddFile("tile.png", "image");
    kernel.AddFile("main.res",
                   "Texture \"tiles\" { filename = \"tile.png\" }\n"
                   "Animation \"Walk\" { texture = \"tiles\" rect = 0, 0, 16, 16 frames = 4 fps = 10 }\n");
    // The kernel holds both files before the manager is made from main.res, which names the image.
    resources = new ResourceScriptManager("main.res");
    engine.SetResourceManager(resources);
    parent = Make("parent");
  }
  // Entities go first, and the engine stops pointing at the resource manager before it is deleted.
  void TearDown() override {
    engine.DeleteManager();
    engine.SetResourceManager(nullptr);
    delete resources;
    ScriptedEntityTest::TearDown();
  }

  // The colour of the last drawn quad, which has one colour at every corner.
  uint32_t DrawnColor() {
    EXPECT_FALSE(kernel.quads.empty());
    // The expectation above has already failed, and the return keeps back() off an empty list.
    if (kernel.quads.empty()) return 0;
    const TexturedQuad& quad = kernel.quads.back();
    // Every corner must match corner 0, or the single colour returned would hide a per-vertex
    // difference.
    for (const QuadVertex& vertex : quad.v) EXPECT_EQ(vertex.color, quad.v[0].color);
    return quad.v[0].color;
  }

  drawtest::RecordingHGE kernel;
  ResourceScriptManager* resources = nullptr;
  CEntity* parent = nullptr;
};

TEST_F(SpriteEntityTest, AnimationEntityFadesItsBaseColourAndPutsTheRestoreColourBack) {
  hgeAnimation* walk = resources->GetAnimation("Walk");
  ASSERT_NE(walk, nullptr);
  walk->SetColor(0xFF204060);
  CAnimExEntity* entity = Kestrum::CreateAnimationEntity();
  entity->SetAnimRef("Walk");
  entity->AttachTo(parent);
  parent->SetOpacity(0.5f);

  entity->Render();
  EXPECT_EQ(DrawnColor(), 0x7F204060u);  // 127.5 truncated
  // The faded alpha only reaches the draw; the shared animation's own vertices keep 0xFF.
  EXPECT_EQ(walk->GetColor(2), 0xFF204060u);

  // A colour text changes what is drawn from then on; the vertices still get
  // the colour of the animation's first vertex back after each draw.
  parent->SetOpacity(1.0f);
  entity->SetColor("0xFF0000FF");
  EXPECT_EQ(walk->GetColor(0), 0xFF0000FFu);
  for (int frame = 0; frame < 2; ++frame) {
    entity->Render();
    EXPECT_EQ(DrawnColor(), 0xFF0000FFu);
    EXPECT_EQ(walk->GetColor(0), 0xFF204060u);
  }
}

// The entity advances its own copy of the animation, so the resource's animation stays on frame 0.
TEST_F(SpriteEntityTest, AnimationEntityAdvancesOnlyWhileUpdated) {
  CAnimExEntity* entity = Kestrum::CreateAnimationEntity();
  entity->SetAnimationCopy(resources->GetAnimation("Walk"));
  entity->Play();
  manager.Update(0);  // joins
  manager.Update(0);  // starts the clock
  // At 10 fps, 0.25 s is 2.5 frames, so the frame index lands on 2.
  manager.Update(0.25f);
  EXPECT_EQ(entity->GetAnimation()->GetFrame(), 2);
  EXPECT_NE(entity->GetAnimation(), resources->GetAnimation("Walk"));
  EXPECT_EQ(resources->GetAnimation("Walk")->GetFrame(), 0);

  // Once stopped, a further 0.25 s leaves the frame where it was.
  entity->Stop();
  manager.Update(0.25f);
  EXPECT_EQ(entity->GetAnimation()->GetFrame(), 2);
}

TEST_F(SpriteEntityTest, SpriteEntityDrawsItsOwnColourOnly) {
  CSpriteExEntity* entity = Kestrum::CreateSpriteEntity();
  entity->SetSprite("tiles");
  entity->AttachTo(parent);
  parent->SetOpacity(0.5f);
  entity->SetColor(0x80112233u);
  entity->Render();
  // The own alpha 0x80 (128) times the parent's 0.5 gives 64, so the drawn colour is 0x40112233.
  EXPECT_EQ(DrawnColor(), 0x40112233u);
  // The faded own colour is never written into the sprite's vertices, which stay white.
  EXPECT_EQ(entity->GetSprite()->GetColor(3), 0xFFFFFFFFu);

  // A colour text goes into the sprite's vertices, never into the drawing.
  entity->SetColor(std::string("0xFF00FF00"));
  entity->Render();
  EXPECT_EQ(DrawnColor(), 0x40112233u);
  EXPECT_EQ(entity->GetSprite()->GetColor(1), 0xFF00FF00u);

  // Never updated; not drawn while hidden.
  EXPECT_FALSE(entity->IsActive());
  // Counted before hiding, so an unchanged count means this render added no quad.
  const size_t drawn = kernel.quads.size();
  parent->Hide();
  entity->Render();
  EXPECT_EQ(kernel.quads.size(), drawn);
}

TEST_F(SpriteEntityTest, SpriteTakesTheWholeTextureAndCarriesItsRectangleAsPositionAndSize) {
  CSpriteExEntity* entity = Kestrum::CreateSpriteEntity();
  entity->SetSprite("tiles");
  hgeRect whole = entity->GetTextureRect();
  // With no rectangle given, the sprite covers the whole 256 by 256 texture, and its hot spot sits
  // at half that width.
  EXPECT_EQ(whole.x2, 256.0f);
  EXPECT_EQ(whole.y2, 256.0f);
  float hotX, hotY;
  entity->GetSprite()->GetHotSpot(&hotX, &hotY);
  EXPECT_EQ(hotX, 128.0f);

  entity->SetTextureRect(hgeRect(16, 32, 64, 48));
  const hgeRect rect = entity->GetTextureRect();
  EXPECT_EQ(rect.x1, 16.0f);
  EXPECT_EQ(rect.y1, 32.0f);
  EXPECT_EQ(rect.x2, 64.0f);
  EXPECT_EQ(rect.y2, 48.0f);
  EXPECT_TRUE(rect.clean);
}

// Until an image is set, the setters and Render touch nothing, so the recording kernel gets no
// quad.
TEST_F(SpriteEntityTest, EntitiesWithoutImageDrawNothingAndMissingNamesLeaveARow) {
  CSpriteExEntity* sprite = Kestrum::CreateSpriteEntity();
  CAnimExEntity* animation = Kestrum::CreateAnimationEntity();
  sprite->SetHotSpot(1, 1);
  sprite->SetColor(std::string("0xFF000000"));
  sprite->SetTextureRect(hgeRect(0, 0, 1, 1));
  animation->SetColor("0xFF000000");
  animation->Play();
  sprite->Render();
  animation->Render();
  EXPECT_TRUE(kernel.quads.empty());

  animation->SetAnimRef("NoSuchAnimation");
  sprite->SetSprite("NoSuchTexture");
  EXPECT_EQ(animation->GetAnimation(), nullptr);
  // Each unknown name leaves exactly one warning row.
  EXPECT_EQ(WarningRows().size(), 2u);
}

TEST_F(SpriteEntityTest, ScriptsMakeBothThroughFactoriesAndConstructorsOwnedByTheManager) {
  // Bindings are queued before Run, so the script host registers them when it is first used.
  Bind(&BindAnimation);
  Bind(&BindEntity);
  Bind(&BindSprite);
  Bind(&BindAnimEntity);
  // The two collections run after the script has made four entities through both factories and
  // both constructors, so any entity Lua owned would be gone from the pending list.
  Run("a = CreateAnimationEntity() a:SetAnimRef('Walk') a:SetXY(10, 20) a:SetZ(3)\n"
      "b = AnimEntity() b:SetAnimRef('Walk') b:SetScaleXY(2, 3)\n"
      "s = Sprite() s:SetSprite('tiles') s:SetColor(0x80FFFFFF) s:SetColor('0xFF00FF00') s:AttachTo(a)\n"
      "t = CreateSpriteEntity()\n"
      "frames = a:GetAnimation():GetFrames()\n"
      "collectgarbage() collectgarbage()");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(GlobalText("frames"), "4");
  EXPECT_EQ(manager.GetPending().size(), 5u);  // the parent and the four above

  auto* sprite = luabind::object_cast<CSpriteExEntity*>(luabind::globals(State())["s"]);
  auto* scaled = luabind::object_cast<CAnimExEntity*>(luabind::globals(State())["b"]);
  // The number set the own colour; the later colour text went only into the vertices, as the test
  // above shows.
  EXPECT_EQ(sprite->GetOwnColor(), 0x80FFFFFFu);
  // The sprite's screen position and depth come from its parent a, set at 10, 20 and 3.
  EXPECT_EQ(sprite->GetScrX(), 10.0f);
  EXPECT_EQ(sprite->GetScrZ(), 3.0f);
  EXPECT_EQ(scaled->GetScaleY(), 3.0f);
}

}  // namespace
}  // namespace entity_test
