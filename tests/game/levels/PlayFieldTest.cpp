// The play field driven by the mouse: the object under it, presses and
// releases, tools, the level's screens in front of the scene, objects that
// go while they are used, hints, and the objects' table by name.
#include <algorithm>
#include <map>

#include "Kestrum/Audio/CSoundEntity.h"
#include "Kestrum/Video/CMovieEntity.h"

#include "platform/GameLog.h"
#include "tests/game/levels/LevelTestSupport.h"

namespace level_test {
namespace {

// The scene: "back" a 40x40 opaque square over 100..140, z 1; "front" a
// 20x20 ring over 110..130, z 2, transparent inside (115..125); "twin1" and
// "twin2" 20x20 squares with equal z over 300..320 and 305..325.
class SceneTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    level = LoadLevel();
    ASSERT_NE(level, nullptr);
    Place("back", "big.png", 120, 120, 1);
    Place("front", "ring.png", 120, 120, 2);
    Place("twin1", "icon.png", 310, 310, 0.5f);
    Place("twin2", "icon.png", 315, 315, 0.5f);
    Frame();
    Take();
  }
  // Moves, runs a frame, and gives the journal of it.
  Lines MoveAndTake(int x, int y, int frames = 1) {
    MoveTo(x, y);
    Frame(frames);
    return Take();
  }

  CLevelScreen* level = nullptr;
  // What children note; they live as long as the level.
  Lines childLog;
};

TEST_F(SceneTest, HoverFollowsOpaqueTexelsTheGreatestZAndTheFirstCreated) {
  EXPECT_EQ(MoveAndTake(105, 105), (Lines{"enter back"}));
  EXPECT_EQ(MoveAndTake(112, 112), (Lines{"leave back", "enter front"})) << "on the ring, above the square";
  EXPECT_EQ(MoveAndTake(120, 120), (Lines{"leave front", "enter back"})) << "through the ring's hole";
  EXPECT_EQ(MoveAndTake(121, 121), (Lines{})) << "unchanged: nothing";
  EXPECT_EQ(MoveAndTake(310, 310), (Lines{"leave back", "enter twin1"})) << "equal z: the first created";
  EXPECT_EQ(MoveAndTake(500, 500), (Lines{"leave twin1"}));
  EXPECT_EQ(Eval("play_field:GetObjectUnderMouse()"), "nil");

  // Hidden, transparent or ignored objects are never under the mouse.
  Run("play_field:GetObject('front'):SetOpacity(0) play_field:IgnoreOnTestPoint('twin1')");
  EXPECT_EQ(MoveAndTake(112, 112), (Lines{"enter back"}));
  EXPECT_EQ(MoveAndTake(310, 310), (Lines{"leave back", "enter twin2"}));
  Run("play_field:GetObject('twin2'):Hide()");
  EXPECT_EQ(MoveAndTake(311, 311), (Lines{"leave twin2"}));
  EXPECT_EQ(Eval("play_field:IsIgnoredOnTestPoint('twin1')"), "true");
  Run("play_field:DoNotIgnoreOnTestPoint('twin1')");
  EXPECT_EQ(MoveAndTake(312, 312), (Lines{"enter twin1"}));
  EXPECT_EQ(Eval("play_field:FindObjectByPos(Vector(105, 105)):GetName()"), "back");
  EXPECT_EQ(Eval("play_field:FindObjectByPos(Vector(600, 600))"), "nil");
  EXPECT_EQ(ErrorCount(), 0);
}

// Each frame: the move (with the previous and current position), the
// object under the mouse, the update, in this order, even without movement;
// enter only once.
TEST_F(SceneTest, EveryFrameReportsMoveCursorAndUpdateAndARestingMouseEntersOnce) {
  MoveTo(105, 105);
  Frame();
  Take("frame_calls");
  Frame(3);
  EXPECT_EQ(Take("frame_calls"), (Lines{"move 105,105 105,105", "cursor back", "update",  //
                                        "move 105,105 105,105", "cursor back", "update",  //
                                        "move 105,105 105,105", "cursor back", "update"}));
  EXPECT_EQ(Take(), (Lines{"enter back"}));
  MoveTo(500, 501);
  Frame();
  EXPECT_EQ(Take("frame_calls"), (Lines{"move 105,105 500,501", "cursor nil", "update"}));
}

TEST_F(SceneTest, PressAndReleaseWithoutATool) {
  MoveAndTake(105, 105);
  Press(1);
  Frame();
  Release(1);
  Frame();
  Press(2);
  Frame();
  Release(2);
  Frame();
  EXPECT_EQ(Take(), (Lines{"down back 1", "up back", "down back 2", "up back"}));

  MoveAndTake(600, 600);
  Press(2);
  Frame();
  Release(2);
  Frame();
  EXPECT_EQ(Take(), (Lines{"apply \"\"", "up nil"})) << "empty space: the one-argument apply";

  // A stopped play field hears nothing at all.
  MoveAndTake(105, 105);
  Run("play_field:Stop()");
  Press(1);
  Frame();
  Release(1);
  Frame();
  Run("play_field:Go()");
  Frame();
  EXPECT_EQ(Take(), (Lines{}));
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SceneTest, AToolIsAppliedWithTheLeftButtonOnly) {
  Run("play_field:SetTool('key')");
  EXPECT_EQ(Eval("play_field:GetTool()"), "key");
  MoveAndTake(105, 105);
  Press(2);
  Frame();
  Release(2);
  Frame();
  EXPECT_EQ(Take(), (Lines{"up back"})) << "the right press does nothing";
  Press(1);
  Frame();
  Release(1);
  Frame();
  EXPECT_EQ(Take(), (Lines{"apply key back", "up back"}));
  MoveAndTake(600, 600);
  Press(1);
  Frame();
  EXPECT_EQ(Take(), (Lines{"apply \"\""})) << "on empty space the tool is not passed";
  Release(1);
  Frame();
  EXPECT_EQ(Take(), (Lines{"up nil"}));
  Run("play_field:SetTool('')");
  MoveAndTake(105, 105);
  Press(1);
  Frame();
  EXPECT_EQ(Take(), (Lines{"down back 1"})) << "without a tool again";
  Release(1);
  Frame();
}

struct BlockCase {
  const char* screen;  // the getter of the level's screen holding the icon
  const char* icon;    // the icon under the mouse
  const char* tool;
  bool sceneSearched;
};

// The level's screens in front of the scene: the panel always blocks; the
// inventory and meta-inventory block without a tool, and with one only with
// the tool's own icon.
TEST_F(SceneTest, TheLevelsScreensBlockTheSceneBehindTheirObjects) {
  PlaceOn("GetPanel", "hint", 705, 105);
  PlaceOn("GetInventory", "key", 705, 305);
  PlaceOn("GetInventory", "lens", 705, 505);
  PlaceOn("GetMetaInventory", "piece", 705, 605);
  Place("wall", "big.png", 705, 105, 0);
  Place("wall2", "big.png", 705, 305, 0);
  Place("wall3", "big.png", 705, 505, 0);
  Place("wall4", "big.png", 705, 605, 0);
  Frame();

  const BlockCase cases[] = {
      {"panel", "hint", "", false},   {"panel", "hint", "key", false},  //
      {"inventory", "key", "", false}, {"inventory", "key", "key", false},
      {"inventory", "lens", "key", true}, {"inventory", "lens", "", false},
      {"meta-inventory", "piece", "", false}, {"meta-inventory", "piece", "piece", false},
      {"meta-inventory", "piece", "key", true},
  };
  const std::map<std::string, std::pair<int, int>> at = {
      {"hint", {705, 105}}, {"key", {705, 305}}, {"lens", {705, 505}}, {"piece", {705, 605}}};
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.icon + " with tool '" + c.tool + "'");
    Run(std::string("play_field:SetTool('") + c.tool + "')");
    MoveAndTake(900, 10, 2);
    const auto [x, y] = at.at(c.icon);
    // The play field reads the screens' object under the mouse before they
    // update in a frame: it sees them a frame later.
    MoveAndTake(x, y, 2);
    const std::string under = Eval("nameof(play_field:GetObjectUnderMouse())");
    EXPECT_EQ(under != "nil", c.sceneSearched) << under;
  }

  // A stopped inventory blocks nothing.
  Run("play_field:SetTool('')");
  level->GetInventory()->Stop();
  MoveAndTake(705, 505, 2);
  EXPECT_EQ(Eval("nameof(play_field:GetObjectUnderMouse())"), "wall3");
  EXPECT_EQ(ErrorCount(), 0);
}

// The whole round: the inventory's script picks the tool up when its icon
// is clicked, the level's script gets it applied to the scene object behind
// the inventory and takes the tool back.
TEST_F(SceneTest, AToolPickedUpInTheInventoryIsAppliedToTheScene) {
  PlaceOn("GetInventory", "key", 705, 305);
  Place("door", "big.png", 705, 315, 0);
  Run("function CInventory:OnObjectMouseDown(o) note('inv down ' .. o:GetName()) play_field:SetTool(o:GetName()) end\n"
      "function CLevelTest:OnDefaultToolApply(tool, o)\n"
      "  if o then note('apply ' .. tool .. ' ' .. o:GetName()) play_field:SetTool('') end\n"
      "end");
  Frame();
  MoveTo(705, 305);
  Frame(2);
  EXPECT_EQ(Take(), (Lines{"enter door", "inv enter key", "leave door"})) << "the icon blocks the door a frame later";
  Press();
  Frame();
  Release();
  Frame(2);
  // The play field hears the click too, over no object: its empty-space
  // apply (which this level ignores) and the release.
  EXPECT_EQ(Take(), (Lines{"inv down key", "up nil", "inv up key"}));
  EXPECT_EQ(Eval("play_field:GetTool()"), "key");
  EXPECT_EQ(Eval("play_field:GetObjectUnderMouse()"), "nil") << "the held tool's own icon still blocks";

  MoveTo(705, 330);  // below the icon, on the door
  Frame();
  Press();
  Frame();
  Release();
  Frame();
  EXPECT_EQ(Take(), (Lines{"inv leave key", "enter door", "apply key door", "up door"}));
  EXPECT_EQ(Eval("play_field:GetTool()"), "");
  EXPECT_EQ(ErrorCount(), 0);
}

// The leave call of the object the mouse leaves may delete the one it
// reaches: that one is never entered.
TEST_F(SceneTest, AnObjectTheLeaveCallDeletesIsNeverEntered) {
  MoveAndTake(112, 112);  // on the front ring
  Run("function CLevelTest:OnDefaultObjectMouseLeave(o) note('leave ' .. nameof(o)) "
      "play_field:DeleteObject('back') end");
  MoveTo(120, 120);  // through the ring's hole, on the back
  Frame(2);
  const Lines calls = Take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "leave front");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "enter back"), 0);
  EXPECT_EQ(Eval("play_field:GetObjectUnderMouse()"), "nil");
}

TEST_F(SceneTest, ObjectsDeletedOrRemovedWhileInUseLeaveCleanly) {
  // Deleted from its own press: its leave comes first, the release finds
  // nothing, and it is gone by name.
  Run("function CLevelTest:OnObjectMouseDown(o, b) note('down ' .. o:GetName()) "
      "play_field:DeleteObject(o:GetName()) end");
  MoveAndTake(112, 112);
  Press();
  Frame();
  Release();
  Frame(2);
  EXPECT_EQ(Take(), (Lines{"down front", "leave front", "enter back", "up back"}));
  EXPECT_EQ(Eval("play_field:HasObject('front')"), "false");

  // Destroyed directly while under the mouse: told once as it goes, and
  // forgotten at once, before the frame that deletes it.
  Run("play_field:GetObject('back'):Destroy()");
  EXPECT_EQ(Take(), (Lines{"leave back"}));
  EXPECT_EQ(Eval("play_field:HasObject('back')"), "false");
  Frame(2);
  EXPECT_EQ(Eval("play_field:HasObject('back')"), "false");
  EXPECT_EQ(Eval("play_field:GetObjectUnderMouse()"), "nil");

  // Removed: it lives on without the play field, its name stays ignored.
  MoveAndTake(310, 310);
  Run("play_field:IgnoreOnTestPoint('twin1') play_field:RemoveObject('twin1')");
  EXPECT_EQ(Take(), (Lines{"leave twin1"}));
  EXPECT_EQ(Eval("play_field:IsIgnoredOnTestPoint('twin1')"), "true");
  EXPECT_NE(app->GetEntityManager()->FindEntity("twin1"), nullptr);

  // Every object deleted while iterating over them.
  Run("for o in play_field:GetObjects() do note('has ' .. o:GetName()) play_field:DeleteObject(o:GetName()) end");
  EXPECT_EQ(Take(), (Lines{"has twin2"}));
  Frame(2);
  EXPECT_EQ(Eval("play_field:GetMaxObjectZ()"), "-1");

  // Unknown names.
  Run("assert(play_field:GetObject('nobody') == nil) play_field:RemoveObject('nobody') "
      "play_field:DeleteObject('nobody') assert(not play_field:HasObject('nobody'))");
  EXPECT_EQ(ErrorCount(), 0);
}

// Ways a script takes a scene object away from the play field (to the
// inventory, say) and ends it there, while the play field still lists it.
struct TakenAwayCase {
  const char* name;
  const char* script;  // o: the object "back"; inv, panel: the level's screens
};

TEST_F(SceneTest, AnObjectTakenAwayAndEndedElsewhereIsForgotten) {
  const TakenAwayCase cases[] = {
      {"registered with the inventory, deleted there", "inv:RegisterGameObject(o) inv:DeleteObject('back')"},
      {"attached to the panel, destroyed", "o:AttachTo(panel) o:Destroy()"},
      {"registered with the inventory, its children destroyed", "inv:RegisterGameObject(o) inv:DestroyChildren()"},
      {"taken out of the level, destroyed", "o:Detach() o:Destroy()"},
  };
  for (const TakenAwayCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!level->GetPlayField()->HasObject("back")) Place("back", "big.png", 120, 120, 1);
    MoveAndTake(600, 600);
    EXPECT_EQ(MoveAndTake(105, 105), (Lines{"enter back"}));
    Run(std::string("local o = play_field:GetObject('back') local s = play_field:GetLevelScreen() "
                    "local inv, panel = s:GetInventory(), s:GetPanel() ") +
        c.script);
    Frame(2);
    EXPECT_EQ(Take(), (Lines{})) << "no longer the play field's: forgotten without a call";
    EXPECT_EQ(Eval("play_field:HasObject('back')"), "false");
    EXPECT_EQ(MoveAndTake(106, 106), (Lines{}));
    Run("hint_names = {'back'} assert(play_field:Hint() == false) "
        "for o in play_field:GetObjects() do note('has ' .. o:GetName()) end");
    EXPECT_EQ(Take(), (Lines{"has front", "has twin1", "has twin2"}));
  }
}

// A play field of a script's own goes with its objects in one sweep, one of
// them taken off it first so that it outlives the play field: the level's
// play field keeps its objects, their order and their names, and the object
// that outlived its play field ends without reaching it.
TEST_F(SceneTest, AnotherPlayFieldGoingWithItsObjectsLeavesTheLevelsAlone) {
  Run("level_field = play_field "
      "local other = CPlayField(nil) "
      "for i = 1, 50 do "
      "  other:CreateObject('o' .. i, CreateAnimationByTextureName('data/texture/icon.png'), 0, 0, 0, 0, 1, 1) "
      "end "
      "other:CreateObject('back', CreateAnimationByTextureName('data/texture/icon.png'), 0, 0, 0, 0, 1, 1) "
      "survivor = other:GetObject('o7') survivor:Detach() "
      "other:Destroy() rawset(_G, 'play_field', level_field)");
  Frame(2);
  Run("survivor:Destroy() survivor = nil");
  Frame(2);
  Run("play_field:DeleteObject('twin1') "
      "play_field:CreateObject('twin1', CreateAnimationByTextureName('data/texture/icon.png'), 310, 310, 0.5, 0, 1, 1) "
      "for o in play_field:GetObjects() do note('has ' .. o:GetName()) end");
  EXPECT_EQ(Take(), (Lines{"has back", "has front", "has twin2", "has twin1"}));
  EXPECT_EQ(MoveAndTake(105, 105), (Lines{"enter back"})) << "its own 'back', not the other one's";
  EXPECT_EQ(MoveAndTake(312, 312), (Lines{"leave back", "enter twin2"})) << "the new twin1 comes later";
  EXPECT_EQ(ErrorCount(), 0);
}

// A level whose leave callback removes or deletes the object it is told of.
TEST_F(SceneTest, ALeaveCallbackThatRemovesItsObjectIsToldOnce) {
  for (const char* method : {"RemoveObject", "DeleteObject"}) {
    SCOPED_TRACE(method);
    Run(std::string("function CLevelTest:OnDefaultObjectMouseLeave(o) note('leave ' .. o:GetName()) "
                    "play_field:") + method + "(o:GetName()) end");
    if (!level->GetPlayField()->HasObject("back")) Place("back", "big.png", 120, 120, 1);
    MoveAndTake(600, 600);
    EXPECT_EQ(MoveAndTake(105, 105), (Lines{"enter back"}));
    Run(std::string("play_field:") + method + "('back')");
    EXPECT_EQ(Take(), (Lines{"leave back"}));
    EXPECT_EQ(Eval("play_field:HasObject('back')"), "false");
    Frame(2);
  }
  EXPECT_EQ(ErrorCount(), 0);
}

// A child that notes its Stop and Go.
template <class Base>
class Noting : public Base {
 public:
  template <class... Args>
  Noting(const std::string& name, Lines& log, Args... args) : Base(args...), mLog(log) {
    this->SetName(name);
  }
  void Stop() override {
    mLog.push_back(this->GetName() + ".Stop");
    Base::Stop();
  }
  void Go() override {
    mLog.push_back(this->GetName() + ".Go");
    Base::Go();
  }

 private:
  Lines& mLog;
};

TEST_F(SceneTest, StopAndGoPauseThePlayFieldAndItsSoundsAndMoviesOnly) {
  Lines& log = childLog;
  CPlayField* field = level->GetPlayField();
  for (ZOLTFramework::CEntity* child :
       std::initializer_list<ZOLTFramework::CEntity*>{new Noting<ZOLTFramework::CMovieEntity>("movie", log),
                                                     new Noting<Kestrum::CSoundEntity>("sound", log, "no track"),
                                                     new Noting<ZOLTFramework::CEntity>("plain", log)}) {
    child->AttachTo(field);
    app->GetEntityManager()->RegisterEntity(child);
  }
  Run("play_field:Stop()");
  EXPECT_TRUE(field->IsPaused());
  EXPECT_TRUE(field->GetObject("back")->IsPaused()) << "through its parent";
  Run("play_field:Go()");
  EXPECT_FALSE(field->IsPaused());
  EXPECT_EQ(log, (Lines{"movie.Stop", "sound.Stop", "movie.Go", "sound.Go"}));
}

TEST_F(SceneTest, CreateObjectNamesTurnsDegreesAndRefusesDuplicateNames) {
  Run("local a = CreateAnimationByTextureName('data/texture/icon.png')\n"
      "turned = play_field:CreateObject('turned', a, 10, 20, 7, 90, 2, 3)\n"
      "again = play_field:CreateObject('turned', turned:GetAnimation(), 0, 0, 0, 0, 1, 1)\n"
      "assert(again:GetZ() == 7)");
  CGameObject* turned = level->GetPlayField()->GetObject("turned");
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->GetAngle(), 1.5707964f);
  EXPECT_EQ(turned->GetZ(), 7.0f);
  EXPECT_EQ(turned->GetScaleY(), 3.0f);
  EXPECT_EQ(turned->GetParent(), level->GetPlayField());
  EXPECT_EQ(turned->GetOwningScreen(), static_cast<Kestrum::CGameObjectTable*>(level));
  EXPECT_EQ(Eval("play_field:GetObject('turned'):GetName()"), "turned");
  EXPECT_EQ(Eval("play_field:GetMaxObjectZ()"), "7");
  EXPECT_EQ(Eval("play_field:GetName()"), kLevelFile);
  EXPECT_EQ(Eval("CPlayField.GetTrackObjectUnderMouse()"), "false");

  // Without an animation nothing is made and a row says why, on the scene as
  // on the inventory.
  EXPECT_EQ(Eval("tostring(play_field:CreateObject('bare', nil, 0, 0, 0, 0, 1, 1))"), "nil");
  // The same row again would be counted, not written.
  GameLog::Instance().WriteCounts();
  EXPECT_EQ(Eval("tostring(play_field:GetLevelScreen():GetInventory():CreateObject('bare', nil, 0, 0, 0, 0, 1, 1))"),
            "nil");

  const std::string log = engine_test::ReadFile(saveFolder + "Log.html");
  EXPECT_NE(log.find("Trying to create object with dublicating name, \t\t\t\t\t"
                     "reference to existing object returned instead - turned"),
            std::string::npos);
  const std::string refused = "Can't create game object bare: no animation";
  const auto first = log.find(refused);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(log.find(refused, first + 1), std::string::npos);
  EXPECT_EQ(ErrorCount(), 0);
}

// An object takes over the animation it is given, unless another owner keeps
// it already (an object, a slider, a composition element): then the object
// keeps a copy, so that each animation has one owner and is deleted once.
TEST_F(SceneTest, AnAnimationOwnedAlreadyIsCopiedForANewObject) {
  Run("shared = CreateAnimationByTextureName('data/texture/icon.png')\n"
      "play_field:CreateObject('first', shared, 10, 10, 0, 0, 1, 1)\n"
      "play_field:CreateObject('second', shared, 20, 10, 0, 0, 1, 1)\n"
      "play_field:CreateObject('copy', play_field:GetObject('first'):GetAnimation(), 30, 10, 0, 0, 1, 1)\n"
      "play_field:GetLevelScreen():GetInventory():CreateObject('kept', shared, 40, 10, 0, 0, 1, 1)\n"
      "slider = CreateSlider() slider:SetNumbersTexture('data/texture/icon.png', 8, 8)\n"
      "play_field:CreateObject('numbers', slider:GetNumbersAnimation(), 50, 10, 0, 0, 1, 1)\n"
      "local q = CreateCompositionSequence() element = CreateCompositionElement('data/texture/icon.png')\n"
      "q:AddElement(element) q:AttachTo(play_field)\n"
      "play_field:CreateObject('image', element:GetTexture(), 60, 10, 0, 0, 1, 1)");
  ASSERT_EQ(ErrorCount(), 0);
  CPlayField* field = level->GetPlayField();
  std::vector<const Kestrum::CAnimation*> animations;
  for (const char* name : {"first", "second", "copy", "numbers", "image"}) {
    ASSERT_NE(field->GetObject(name), nullptr) << name;
    animations.push_back(field->GetObject(name)->GetAnimation());
  }
  auto* kept = level->GetInventory()->GetObject("kept");
  ASSERT_NE(kept, nullptr);
  animations.push_back(kept->GetAnimation());
  std::sort(animations.begin(), animations.end());
  EXPECT_EQ(std::unique(animations.begin(), animations.end()), animations.end()) << "an animation owned twice";

  // Each owner goes on its own; nothing is deleted twice or used after.
  Run("play_field:DeleteObject('first') slider:Destroy() element = nil");
  Frame(2);
  Run("play_field:DeleteObject('second') play_field:DeleteObject('copy') play_field:DeleteObject('numbers')"
      " play_field:DeleteObject('image') play_field:GetLevelScreen():GetInventory():DeleteObject('kept')");
  Frame(2);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SceneTest, TheTraceWritesEnterAndLeaveLinesWithTheScreenZ) {
  Run("CPlayField.SetTrackObjectUnderMouse(true)");
  console.lines.clear();
  EXPECT_EQ(MoveAndTake(105, 105), (Lines{"enter back"}));
  EXPECT_EQ(MoveAndTake(112, 112), (Lines{"leave back", "enter front"}));
  EXPECT_EQ(console.lines,
            (Lines{"Obj under mouse: back z = 1", "OnDefaultObjectMouseLeave: back z = 1", "Obj under mouse: front z = 2"}));
  Run("CPlayField.SetTrackObjectUnderMouse(false)");
}

struct HintCase {
  const char* name;
  const char* names;  // Lua list of names the scripts give
  const char* expected;  // the hints of three calls in a row, "" when none
};

TEST_F(SceneTest, HintsPickAListedObjectNeverTheSameTwiceWhenThereIsAChoice) {
  const HintCase cases[] = {
      {"no names", "{}", ""},
      {"unknown names only", "{'ghost', 'nobody'}", ""},
      {"one object", "{'ghost', 'back'}", "back back back back back back"},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    Run(std::string("hint_names = ") + c.names + " results = {} for i = 1, 6 do results[i] = tostring(play_field:Hint()) end");
    Lines hints;
    for (const std::string& call : Take()) hints.push_back(call.substr(5));
    std::string joined;
    for (const std::string& h : hints) joined += (joined.empty() ? "" : " ") + h;
    EXPECT_EQ(joined, c.expected);
    EXPECT_EQ(Eval("results[1]"), *c.expected ? "true" : "false");
  }

  // Two: the other one every time after the first.
  Run("hint_names = {'back', 'front'} for i = 1, 20 do play_field:Hint() end");
  const Lines hints = Take();
  ASSERT_EQ(hints.size(), 20u);
  for (size_t i = 1; i < hints.size(); ++i) EXPECT_NE(hints[i], hints[i - 1]) << i;

  // Without the function the scripts must give, no hint and one error.
  Run("GetAdditionalHintObjects = nil assert(play_field:Hint() == false)");
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(ErrorCount(), 1);
}

// The list the scripts fill with hint names is their own: a script that
// keeps it, to fill it later from a timer, finds it whole after the call
// (the engine's stack frame of that call has long been used again), and
// what it adds later is no hint any more.
TEST_F(SceneTest, TheHintListIsTheScriptsOwnAndOutlivesTheCall) {
  Run("function GetAdditionalHintObjects(list) list:push_back('back') kept = list end"
      " assert(play_field:Hint())");
  Run("kept:push_back('front') note('kept ' .. kept:size() .. ' ' .. kept:get(0) .. ' ' .. kept:get(1))");
  EXPECT_EQ(Take(), (Lines{"hint back", "kept 2 back front"}));
  Run("function GetAdditionalHintObjects(list) end assert(not play_field:Hint())");
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SceneTest, MissingCallbacksAreReportedPerCallAndTheFrameGoesOn) {
  Run("CLevelTest.OnDefaultObjectMouseEnter = nil CLevelTest.OnDefaultToolApply = nil");
  MoveAndTake(105, 105);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_EQ(MoveAndTake(600, 600), (Lines{"leave back"}));
  Press();
  Frame();
  Release();
  Frame();
  EXPECT_EQ(Take(), (Lines{"up nil"}));
  // The same error again is counted; the count comes before the next row.
  GameLog::Instance().Info("checked");
  EXPECT_EQ(ErrorCount(), 2);
}

}  // namespace
}  // namespace level_test
