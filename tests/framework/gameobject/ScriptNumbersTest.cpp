// A number a script gives (NaN, an infinity, 1e10) or one computed from it
// becomes an integer only through the checked conversion: NaN gives 0, a
// value past the type's range its nearest bound. A plain cast of such a
// value is undefined, and the sanitizer build stops on it. One row per place
// that turns such a number into an integer, each fed what a script can set.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "Kestrum/Engine/Composition/CCompositionElement.h"
#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"
#include "Kestrum/Engine/GameObject/IsIntersect.h"
#include "Kestrum/Engine/PixelHitTest.h"
#include "hge/hgeSprite.h"
#include "tests/framework/gameobject/GameObjectTestSupport.h"

namespace gameobject_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class ScriptNumbersTest;

struct Place {
  const char* name;
  std::function<void(ScriptNumbersTest&)> run;
};

class ScriptNumbersTest : public GameObjectTest, public ::testing::WithParamInterface<Place> {
 public:
  using GameObjectTest::AddPsi;
  using GameObjectTest::kernel;
  using GameObjectTest::MakeObject;

  // A 4×4 texture, every texel opaque.
  TextureHandle Opaque() { return kernel.AddTexels(4, 4, std::vector<uint32_t>(16, 255)); }

  // An element over ten frames that do not loop, spread over its effector's
  // life-time window.
  std::unique_ptr<Kestrum::CCompositionElement> SyncedElement(float windowStart, float windowEnd) {
    auto animation = std::make_shared<CAnimation>(Kestrum::TexturePtr(), 10, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f);
    animation->SetMode(hgeAnimation::FORWARD);
    auto element = std::make_unique<Kestrum::CCompositionElement>(animation);
    element->SetFrameSynchronizationActive(true);
    element->GetEffector()->SetLifeTime(windowStart, windowEnd);
    return element;
  }

  // The alpha of the last quad drawn.
  uint32_t DrawnAlpha() const { return kernel.quads.empty() ? 0 : kernel.quads.back().v[0].color >> 24; }

  bool Intersect(float side) {
    const TextureHandle texture = Opaque();
    CGameObjectBase* a = MakeObject("a", FrameOf(texture, 0, 0, side, side, 0, 0));
    CGameObjectBase* b = MakeObject("b", FrameOf(texture, 0, 0, side, side, 0, 0));
    return Kestrum::IsIntersect(a, b, 0);
  }
};

const Place kPlaces[] = {
    {"FrameSyncOverAnEndlessWindow",
     [](ScriptNumbersTest& t) {
       auto element = t.SyncedElement(-kInfinity, kInfinity);
       element->Update(0.5f);
       EXPECT_EQ(element->GetTexture()->GetFrame(), 0);
     }},
    {"FrameSyncAfterANaNDelay",
     [](ScriptNumbersTest& t) {
       auto element = t.SyncedElement(0, 3);
       element->GetEffector()->PlayAt(kNaN);
       element->Update(0.5f);
       EXPECT_EQ(element->GetTexture()->GetFrame(), 0);
     }},
    {"IsIntersectOfFrames1e10Wide", [](ScriptNumbersTest& t) { EXPECT_TRUE(t.Intersect(1e10f)); }},
    {"IsIntersectOfFrames50000Wide", [](ScriptNumbersTest& t) { EXPECT_TRUE(t.Intersect(50000)); }},
    {"RandomSparklesAroundANaNHotSpot",
     [](ScriptNumbersTest& t) {
       t.AddPsi("fire.psi");
       CGameObjectBase* object = t.MakeObject("o", FrameOf(0, 0, 0, 16, 16, kNaN, kNaN));
       CParticleSystemEntity* sparkle = object->AddParticleSystem("fire.psi", "no sprite", true);
       object->Update(0.1f);
       EXPECT_EQ(sparkle->GetX(), 0.0f);
       EXPECT_EQ(sparkle->GetY(), 0.0f);
     }},
    {"GameObjectDrawnAtAnOpacityPastOne",
     [](ScriptNumbersTest& t) {
       // Under a parent faded out almost completely, a screen opacity of 1
       // is a local one of 1e30; the parent then fades in.
       CEntity* parent = t.MakeObject("parent");
       CGameObjectBase* object = t.MakeObject("o", FrameOf(t.Opaque(), 0, 0, 4, 4, 0, 0));
       object->AttachTo(parent);
       parent->SetOpacity(1e-30f);
       object->SetScrOpacity(1);
       parent->SetOpacity(1);
       object->Render();
       EXPECT_EQ(t.DrawnAlpha(), 255u);
     }},
    {"CompositionElementDrawnAtAnOpacityFactorPastOne",
     [](ScriptNumbersTest& t) {
       auto animation = std::make_shared<CAnimation>(Kestrum::TexturePtr(), 1, 0.0f, 0.0f, 0.0f, 4.0f, 4.0f);
       Kestrum::CCompositionElement element(animation);
       element.SetOpacityFactor(1e30f);
       element.Render();
       EXPECT_EQ(t.DrawnAlpha(), 255u);
     }},
    {"PixelHitTestOnASprite1e10Wide",
     [](ScriptNumbersTest& t) {
       hgeSprite sprite(t.Opaque(), 0, 0, 1e10f, 1e10f);
       CEntity entity;
       EXPECT_TRUE(Kestrum::HitTestSpritePixel(entity, sprite, hgeVector(5e9f, 5e9f)));
     }},
    {"TexelTestOfASpriteRectangle1e10Along",
     [](ScriptNumbersTest& t) {
       hgeSprite sprite(t.Opaque(), 1e10f, 0, 4, 4);
       EXPECT_FALSE(Kestrum::IsSpritePixelOpaque(sprite, 1, 1)) << "beyond the texture";
     }},
};

TEST_P(ScriptNumbersTest, BecomesAnIntegerThroughTheCheckedConversion) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(Places, ScriptNumbersTest, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gameobject_test
