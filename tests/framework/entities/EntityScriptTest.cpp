// Scripts make, move, hide and destroy entities through the "CEntity" class,
// and the engine reads them back.
#include "Kestrum/Engine/CRenderClipper.h"
#include "hge/hgeRect.h"
#include "hge/hgeVector.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"

bool BindEntity();
bool BindRenderClipper();

namespace entity_test {
namespace {

// The vector class scripts get from the global API, enough to read GetPos.
bool BindVectorForTests() {
  luabind::module(Kestrum::CScriptManager::Instance().GetState())
      [luabind::class_<hgeVector>("Vector").def_readwrite("x", &hgeVector::x).def_readwrite("y", &hgeVector::y)];
  return true;
}

// An entity class of its own, to see which Hide runs and which class a
// pointer handed back to a script has.
class Panel : public CEntity {
 public:
  void Hide() override {
    ++hides;
    CEntity::Hide();
  }
  int Hides() const { return hides; }
  int hides = 0;
};

bool BindPanel() {
  luabind::module(Kestrum::CScriptManager::Instance().GetState())
      [luabind::class_<Panel, CEntity>("Panel").def("Hides", &Panel::Hides)];
  return true;
}

class EntityScriptTest : public ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    Bind(&BindEntity);
    Bind(&BindVectorForTests);
    Bind(&BindPanel);
  }
};

TEST_F(EntityScriptTest, ScriptsBuildMoveHideAndDestroyEntities) {
  Run("group = CreateAutoRegisterEntity() group:SetName('group') group:SetXY(100, 50)"
      "group:SetAngle(math.pi / 2) group:SetScale(2) group:SetLayer(3)"
      "child = CreateAutoRegisterEntity() child:SetName('child') child:AttachTo(group) child:SetXY(10, 0)"
      "child:SetZ(2) child:SetOpacity(0.5) group:SetOpacity(0.5)"
      "child:AttachTo(nil)"
      "local p = child:GetPos() p.x = 99"
      "local q = child:GetPosition()"
      "seen = string.format('%g,%g %g,%g %g,%g %g %g %g %s %s %s', p.x, p.y, q.x, q.y,"
      "  child:GetScrX(), child:GetScrY(), child:GetScrScaleX(), child:GetLayer(), child:GetScrOpacity(),"
      "  child:GetParent():GetName(), tostring(group:GetParent()), tostring(group:HasChilds()))");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  EXPECT_EQ(GlobalText("seen"), "99,0 10,0 100,70 2 3 0.25 group nil true");

  // Both wait until the next update, then join; they are visible and active.
  ASSERT_EQ(manager.GetPending().size(), 2u);
  EXPECT_TRUE(manager.GetEntities().empty());
  manager.Update(0.0f);
  ASSERT_EQ(manager.GetEntities().size(), 2u);
  CEntity* child = manager.FindEntity("group.child");
  ASSERT_NE(child, nullptr);
  EXPECT_FLOAT_EQ(child->GetX(), 10.0f);
  EXPECT_TRUE(child->IsVisible());
  EXPECT_TRUE(child->IsActive());
  EXPECT_TRUE(child->IsInRenderList());

  Run("group:Hide() hidden = tostring(child:IsHidden()) .. tostring(child:IsVisible())"
      "group:Show() group:Stop() paused = tostring(child:IsPaused()) .. tostring(child:IsActive()) group:Go()");
  EXPECT_EQ(GlobalText("hidden"), "truefalse");
  EXPECT_EQ(GlobalText("paused"), "truefalse");
  EXPECT_TRUE(child->IsInRenderList());

  Run("group:Destroy() alive = tostring(child:IsVisible())");
  EXPECT_EQ(GlobalText("alive"), "false");
  manager.Update(0.0f);
  EXPECT_TRUE(manager.GetEntities().empty());
  EXPECT_TRUE(manager.GetRenderList().empty());
}

TEST_F(EntityScriptTest, VirtualOperationsAndHandedBackPointersKeepTheirClass) {
  Panel panel;
  CEntity child;
  child.AttachTo(&panel);
  SetGlobal("panel", static_cast<CEntity*>(&panel));
  SetGlobal("child", &child);
  Run("panel:Hide() hides = child:GetParent():Hides()");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  EXPECT_EQ(panel.hides, 1);
  EXPECT_EQ(GlobalText("hides"), "1");
}

// Wrong arguments from a script are script errors or Warning rows; the
// entities stay as they were and the script host goes on.
TEST_F(EntityScriptTest, BadArgumentsAreReportedAndChangeNothing) {
  Run("a = CreateAutoRegisterEntity() a:SetName('a') b = CreateAutoRegisterEntity() b:AttachTo(a)"
      "a:AttachTo(a) a:AttachTo(b)");
  EXPECT_EQ(WarningRows().size(), 2u);
  Run("CEntity.SetX(nil, 5)");
  Run("a:AttachTo(42)");
  Run("CreateAutoRegisterEntity():SetXY('left', 'top')");
  EXPECT_EQ(ErrorRows().size(), 3u);

  // A destroyed entity is still a valid argument until the manager deletes it.
  Run("b:Destroy() c = CreateAutoRegisterEntity() c:AttachTo(b) after = tostring(a:GetParent()) .. c:GetParent():GetName()");
  EXPECT_EQ(GlobalText("after"), "nil");
  manager.Update(0.0f);
  manager.Update(0.0f);
  Run("ok = 1");
  EXPECT_EQ(GlobalText("ok"), "1");
  EXPECT_EQ(ErrorRows().size(), 3u);
}

// The walks along the tree go once a level: the screen values up the parent
// chain; destruction, notifications and render membership down it. A chain
// as deep as a script likes would overflow the stack in any of them, so a
// script building one in a loop is stopped, with a script error, where the
// tree would grow deeper than the engine walks; at that depth every walk
// works.
TEST_F(EntityScriptTest, ATreeDeeperThanTheEngineWalksIsRefused) {
  Run("root = CreateAutoRegisterEntity() root:SetXY(1, 0) leaf = root count = 1"
      " for i = 2, 100001 do local above = CreateAutoRegisterEntity() above:SetX(1) root:AttachTo(above)"
      "  root = above count = i end");
  ASSERT_EQ(ErrorRows().size(), 1u);
  EXPECT_NE(ErrorRows()[0].find("the tree would be more than 256 levels deep"), std::string::npos) << ErrorRows()[0];
  EXPECT_EQ(GlobalText("count"), std::to_string(CEntity::kMaxDepth + 1));

  // Nor does a subtree go below the deepest level, by any way of attaching.
  Run("local twig = CreateAutoRegisterEntity() CreateAutoRegisterEntity():AttachTo(twig)"
      " refused = tostring(not pcall(twig.AttachTo, twig, leaf:GetParent()))");
  EXPECT_EQ(GlobalText("refused"), "true");
  const size_t warnings = WarningRows().size();
  CEntity twig, bud;
  bud.AttachTo(&twig);
  lua_State* L = State();
  lua_getglobal(L, "leaf");
  CEntity* leaf = luabind::object_cast<CEntity*>(luabind::object(luabind::from_stack(L, -1)));
  lua_pop(L, 1);
  EXPECT_FALSE(twig.AttachTo(leaf->GetParent()));
  EXPECT_EQ(WarningRows().size(), warnings + 1);
  EXPECT_EQ(twig.GetParent(), nullptr);

  Run("x = leaf:GetScrX() root:SetX(2) root:SetScale(1) root:Hide() hidden = tostring(leaf:IsHidden()) root:Show()"
      " root:Destroy() alive = tostring(leaf:IsVisible())");
  EXPECT_EQ(GlobalText("x"), std::to_string(CEntity::kMaxDepth + 1));
  EXPECT_EQ(GlobalText("hidden"), "true");
  EXPECT_EQ(GlobalText("alive"), "false");
  EXPECT_EQ(ErrorRows().size(), 1u);
  manager.Update(0.0f);
  manager.Update(0.0f);
  Run("gone = tostring(not pcall(leaf.GetX, leaf))");
  EXPECT_EQ(GlobalText("gone"), "true");
}

// The rect class scripts get from the global API, enough to read corners.
bool BindRectForTests() {
  luabind::module(Kestrum::CScriptManager::Instance().GetState())
      [luabind::class_<hgeRect>("Rect").def_readonly("x1", &hgeRect::x1).def_readonly("y1", &hgeRect::y1)
           .def_readonly("x2", &hgeRect::x2).def_readonly("y2", &hgeRect::y2)];
  return true;
}

TEST_F(EntityScriptTest, ScriptsSetAndTakeOverClipRectangles) {
  Bind(&BindRenderClipper);
  Bind(&BindRectForTests);
  Kestrum::CRenderClipper a, b;
  SetGlobal("a", &a);
  SetGlobal("b", &b);
  Run("a:SetClippingRect(10, 20, 100.5, 50) a:SetVisibleRect(7, 8) local r = a:GetClippingRect()"
      "corners = r.x1 .. ',' .. r.y1 .. ',' .. r.x2 .. ',' .. r.y2 b:AssignClippingRect(a) a:ResetClippingRect()");
  EXPECT_EQ(GlobalText("corners"), "10,20,110.5,70");
  EXPECT_FALSE(a.IsClipping());
  EXPECT_TRUE(b.IsClipping());
  EXPECT_EQ(b.GetClippingRect().x2, 110.5f);
  EXPECT_EQ(a.GetVisibleWidth(), 7.0f);
  EXPECT_EQ(b.GetVisibleWidth(), -1.0f);
  Run("b:AssignClippingRect(nil)");
  EXPECT_EQ(ErrorRows().size(), 1u);
  EXPECT_TRUE(b.IsClipping());
}

}  // namespace
}  // namespace entity_test
