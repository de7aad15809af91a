// Composition sequences: their clock, end action, repetition, stop point,
// delay, nesting, drawing, and compositions built by scripts.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Engine/CScreenEx.h"
#include "tests/framework/composition/CompositionTestSupport.h"

bool BindEntity();
bool BindAnimation();
bool BindRenderClipper();
bool BindAnimationEffector();
bool BindAutoRegAnimationEffector();
bool BindCompositionElement();
bool BindCompositionSequence();

namespace entity_test {
namespace {

class SequenceTest : public CompositionTest {
 protected:
  void SetUp() override {
    CompositionTest::SetUp();
    for (auto bind : {&BindEntity, &BindAnimation, &BindRenderClipper, &BindCompositionElement,
                      &BindAnimationEffector, &BindAutoRegAnimationEffector, &BindCompositionSequence})
      Bind(bind);
    Run("ends = 0 function Ended() ends = ends + 1 end");
  }
  int Ends() { return std::stoi(GlobalText("ends")); }
  // Error rows other than those of the textures the tests do not provide.
  std::vector<std::string> ScriptErrors() const {
    std::vector<std::string> errors;
    for (const std::string& row : ErrorRows()) {
      if (row.rfind("TextureLoad", 0) != 0) errors.push_back(row);
    }
    return errors;
  }
};

TEST_F(SequenceTest, RunsToItsDurationThenEndsOnceAtItsSpeed) {
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    Run("ends = 0");
    auto* sequence = RootSequence();
    auto* element = Mover("mover", 2, 20);
    sequence->AddElement(element);
    sequence->GetEffector()->SetKey(CAnimationEffector::TRACK_X, 0, 0);
    sequence->GetEffector()->SetKey(CAnimationEffector::TRACK_X, 1, 100);
    sequence->SetDuration(2);
    sequence->SetSpeed(speed);
    sequence->SetEndAction("Ended");
    sequence->Play();

    manager.Update(0.5f);
    EXPECT_FLOAT_EQ(element->GetX(), 5 * speed);
    EXPECT_FLOAT_EQ(sequence->GetX(), 50);  // its own effector keeps the frame time
    const int frames = speed == 1 ? 3 : 1;
    for (int i = 0; i < frames; ++i) manager.Update(0.5f);
    EXPECT_FLOAT_EQ(element->GetX(), 20);
    EXPECT_EQ(Ends(), 0);
    EXPECT_FALSE(sequence->IsDestroyed());
    manager.Update(0.5f);
    EXPECT_TRUE(sequence->IsDestroyed());
    EXPECT_EQ(Ends(), 1);
    manager.Update(0.5f);
    manager.Update(0.5f);
    EXPECT_EQ(Ends(), 1);
    EXPECT_FALSE(root->HasChilds());
    root->Destroy();
  }
}

TEST_F(SequenceTest, CyclicRewindsItsElementsAndNeverEnds) {
  auto* sequence = RootSequence();
  auto* element = Mover("mover", 1, 10);
  sequence->AddElement(element);
  sequence->SetDuration(1);
  sequence->SetCyclic(true);
  sequence->SetEndAction("Ended");
  sequence->Play();
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    manager.Update(0.25f);
    xs.push_back(element->GetX());
  }
  EXPECT_EQ(xs, (std::vector<float>{2.5f, 5, 7.5f, 10, 0, 2.5f}));
  EXPECT_EQ(Ends(), 0);
  EXPECT_FALSE(sequence->CEntity::IsPaused());
}

TEST_F(SequenceTest, PlayFromStopsAtItsPointAndResumes) {
  auto* sequence = RootSequence();
  auto* element = Mover("mover", 2, 20);
  sequence->AddElement(element);
  sequence->SetDuration(2);
  sequence->SetDestroysOnEnd(false);
  sequence->PlayFrom(0.5f, 1.5f);
  EXPECT_FLOAT_EQ(element->GetX(), 5);
  manager.Update(0.5f);
  EXPECT_FALSE(sequence->IsPaused());
  manager.Update(0.5f);
  EXPECT_TRUE(sequence->IsPaused());
  EXPECT_FLOAT_EQ(element->GetX(), 15);
  manager.Update(0.5f);
  EXPECT_FLOAT_EQ(element->GetX(), 15);
  sequence->Resume();
  manager.Update(0.5f);
  EXPECT_FLOAT_EQ(element->GetX(), 20);
  // Resume on a running sequence starts it over.
  sequence->Resume();
  EXPECT_FLOAT_EQ(element->GetX(), 0);
  EXPECT_FLOAT_EQ(sequence->GetCurrentTime(), 0);

  // With a delay nothing advances until it has run out.
  sequence->PlayWithDelay(1);
  manager.Update(0.5f);
  EXPECT_FLOAT_EQ(element->GetX(), 0);
  manager.Update(0.75f);
  EXPECT_FLOAT_EQ(element->GetX(), 7.5f);
}

TEST_F(SequenceTest, NestedSequencesRunInsideTheirOwnerAndEndOnce) {
  auto* outer = RootSequence();
  auto* inner = Kestrum::CreateCompositionSequence();
  auto* deep = Mover("deep", 1, 10);
  inner->AddElement(deep);
  inner->SetDuration(0.5f);
  inner->SetEndAction("Ended");
  outer->AddElement(inner);
  outer->SetDuration(10);
  outer->Play();
  manager.Update(0.25f);
  EXPECT_FLOAT_EQ(deep->GetX(), 0);  // paused until played
  inner->Play();
  manager.Update(0.25f);
  EXPECT_FLOAT_EQ(deep->GetX(), 2.5f);
  for (int i = 0; i < 5; ++i) manager.Update(0.25f);
  EXPECT_TRUE(inner->IsDestroyed());
  EXPECT_EQ(Ends(), 1);
  EXPECT_FLOAT_EQ(deep->GetX(), 5);

  // Hidden within its composition, a nested sequence does not advance.
  auto* hidden = Kestrum::CreateCompositionSequence();
  auto* still = Mover("still", 1, 10);
  hidden->AddElement(still);
  outer->AddElement(hidden);
  hidden->SetParentElement(outer);
  hidden->SetVisible(false);
  hidden->Play();
  manager.Update(0.5f);
  EXPECT_FLOAT_EQ(still->GetX(), 0);
  EXPECT_TRUE(hidden->CEntity::IsVisible());

  // A sequence never attached is neither updated nor drawn.
  std::unique_ptr<CCompositionSequence> loose(Kestrum::CreateCompositionSequence());
  auto* idle = Mover("idle", 1, 10);
  loose->AddElement(idle);
  loose->Play();
  manager.Update(0.5f);
  manager.Render();
  EXPECT_FLOAT_EQ(idle->GetX(), 0);
}

// What a sequence holds, it alone updates, draws and deletes: an element the
// entity manager had taken in leaves it, whether still waiting to join or
// joined, and a nested sequence attached to an entity afterwards does not
// join it.
TEST_F(SequenceTest, HeldElementsAreTheSequencesAloneHoweverTheyWereAttached) {
  enum Order { kAttachedThenHeld, kJoinedThenHeld, kHeldThenAttached };
  for (Order order : {kAttachedThenHeld, kJoinedThenHeld, kHeldThenAttached}) {
    SCOPED_TRACE(order);
    auto* outer = RootSequence();
    auto* inner = Kestrum::CreateCompositionSequence();
    auto* deep = Mover("deep", 1, 10);
    inner->AddElement(deep);
    inner->AddElement(new CCompositionElement(Frames(1)));
    inner->SetDuration(10);
    if (order != kHeldThenAttached) inner->AttachTo(root);
    if (order == kJoinedThenHeld) manager.Update(0);
    outer->AddElement(inner);
    if (order == kHeldThenAttached) inner->AttachTo(outer);
    outer->SetDuration(10);
    outer->Play();
    inner->Play();
    manager.Update(0);
    manager.Update(0.25f);
    EXPECT_FLOAT_EQ(deep->GetX(), 2.5f) << "updated once a frame";
    kernel.quads.clear();
    manager.Render();
    EXPECT_EQ(kernel.quads.size(), 1u) << "drawn once a frame";
    for (const auto* list : {&manager.GetEntities(), &manager.GetPending()})
      EXPECT_EQ(std::count(list->begin(), list->end(), inner), 0);
    root->Destroy();  // with outer, which deletes inner
    manager.Update(0);
  }
}

// A nested sequence's end action runs inside its owner's update: it may add
// elements to the owner and take its own sequence out, and the owner's other
// elements still get their frame.
TEST_F(SequenceTest, ANestedEndActionMayAddElementsAndRemoveItsOwnSequence) {
  auto* outer = RootSequence();
  outer->SetDuration(10);
  auto* inner = Kestrum::CreateCompositionSequence();
  inner->SetDuration(0.5f);
  inner->SetEndAction("InnerEnded");
  outer->AddElement(inner);
  auto* after = Mover("after", 1, 10);
  outer->AddElement(after);
  SetGlobal("outer", outer);
  SetGlobal("inner", inner);
  Run("function InnerEnded() Ended()"
      "  for i = 1, 16 do outer:AddElement(CreateCompositionSequence()) end"
      "  outer:RemoveElement(inner) end");
  outer->Play();
  inner->Play();
  for (int i = 0; i < 3; ++i) manager.Update(0.25f);
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(outer->GetElements().size(), 17u);
  EXPECT_EQ(outer->GetElements().front().get(), after);
  EXPECT_FLOAT_EQ(after->GetX(), 7.5f);
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(SequenceTest, DrawsElementsWithItsOpacityInsideItsClipBox) {
  auto* sequence = RootSequence();
  root->SetOpacity(0.5f);
  root->SetXY(100, 50);
  sequence->SetScale(2);
  auto* shown = new CCompositionElement(Frames(1));
  auto* hidden = new CCompositionElement(Frames(1));
  sequence->AddElement(shown);
  sequence->AddElement(hidden);
  hidden->SetVisible(false);
  sequence->Play();
  sequence->SetVisibleRect(10, 5);
  manager.Render();
  ASSERT_EQ(kernel.quads.size(), 1u);
  EXPECT_EQ(kernel.quads[0].v[0].color >> 24, 127u);
  ASSERT_TRUE(sequence->IsClipping());
  const hgeRect clip = sequence->GetClippingRect();
  EXPECT_FLOAT_EQ(clip.x1, 80);
  EXPECT_FLOAT_EQ(clip.y1, 40);
  EXPECT_FLOAT_EQ(clip.x2, 120);
  EXPECT_FLOAT_EQ(clip.y2, 60);
  // The kernel clips the elements' quads and is set back after them.
  EXPECT_EQ(kernel.clipCalls, (std::vector<drawtest::RecordedClip>{{80, 40, 40, 20, 0}, {0, 0, 0, 0, 1}}));

  sequence->SetConsiderParentOpacity(false);
  shown->SetOpacityFactor(1);
  root->SetOpacity(0.005f);
  manager.Render();
  ASSERT_EQ(kernel.quads.size(), 2u);
  EXPECT_EQ(kernel.quads[1].v[0].color >> 24, 255u);
  sequence->SetConsiderParentOpacity(true);
  manager.Render();
  EXPECT_EQ(kernel.quads.size(), 2u);
}

TEST_F(SequenceTest, ElementsShowInTheirWindowAndAPausedSequenceIsStillDrawn) {
  auto* sequence = RootSequence();
  auto* element = new CCompositionElement(Frames(1));
  element->GetEffector()->SetLifeTime(0.5f, 1);
  sequence->AddElement(element);
  sequence->SetDuration(2);
  sequence->Play();
  std::vector<std::size_t> drawn;
  for (int frame = 0; frame < 6; ++frame) {
    manager.Update(0.25f);
    if (frame == 3) sequence->Pause();
    manager.Render();
    drawn.push_back(kernel.quads.size());
  }
  // t = 0.25 hidden, 0.5 to 1 shown, then paused at 1: still drawn, not advancing.
  EXPECT_EQ(drawn, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_FLOAT_EQ(element->GetEffector()->GetCurrentTime(), 1);
  sequence->Resume();
  manager.Update(0.25f);
  manager.Render();
  EXPECT_EQ(kernel.quads.size(), 5u);
  EXPECT_TRUE(element->CEntity::IsVisible());
}

// Parent names are looked up as GetElementByName does: of elements sharing a
// name, the first one added; names of no element are passed over.
TEST_F(SequenceTest, ParentNamesResolveToTheFirstElementOfTheName) {
  auto* sequence = Kestrum::CreateCompositionSequence();
  std::vector<CCompositionElement*> elements;
  for (const char* name : {"twin", "twin", "kid", "kid", "lone"}) {
    elements.push_back(new CCompositionElement(Frames(1)));
    elements.back()->SetName(name);
    sequence->AddElement(elements.back());
  }
  sequence->RegisterParentInfo("kid", "twin");
  sequence->RegisterParentInfo("lone", "nobody");
  sequence->RegisterParentInfo("nobody", "twin");
  sequence->ResolveParents();
  const std::vector<CCompositionElement*> parents = {nullptr, nullptr, elements[0], nullptr, nullptr};
  for (std::size_t i = 0; i < elements.size(); ++i) EXPECT_EQ(elements[i]->GetParentElement(), parents[i]) << i;
  // Resolved once: a later resolve does not undo a change made since.
  elements[2]->SetParentElement(elements[1]);
  sequence->ResolveParents();
  EXPECT_EQ(elements[2]->GetParentElement(), elements[1]);
  CEntity::DeleteEntity(sequence);
}

TEST_F(SequenceTest, ScriptBuiltCompositionEndsOnceAndItsEndActionChangesIt) {
  SetGlobal("root", static_cast<CEntity*>(Make("screen")));
  manager.Update(0);
  Run(R"(
    seq = CreateCompositionSequence()
    local first = CreateCompositionElement('first.png')
    first:SetName('first')
    first:GetEffector():SetKey(1, 0, 0)
    first:GetEffector():SetKey(1, 1, 10)
    seq:AddElement(first)
    local badge = CreateCompositionElement('badge.png')
    badge:SetName('badge')
    seq:AddElement(badge)
    seq:RegisterParentInfo('badge', 'first')
    seq:RegisterParentInfo('first', 'badge')
    seq:SetDuration(1)
    seq:SetDestroysOnEnd(false)
    owner = { calls = 0 }
    function owner:Finished()
      self.calls = self.calls + 1
      local second = CreateCompositionElement('second.png')
      second:SetName('second')
      seq:AddElement(second)
      seq:RemoveElement(seq:GetElementByName('first'))
    end
    seq:SetEndAction('Finished', owner)
    seq:SetEndAction('Finished')
    seq:AttachTo(root)
    seq:Play()
  )");
  ASSERT_EQ(ScriptErrors(), std::vector<std::string>{});
  manager.Update(0);
  for (int i = 0; i < 8; ++i) {
    manager.Update(0.25f);
    manager.Render();
    context.NextFrameId();
  }
  Run("calls = owner.calls names = ''"
      "for _, name in ipairs({'first', 'badge', 'second'}) do"
      "  names = names .. tostring(seq:GetElementByName(name) ~= nil) .. ' ' end "
      "paused = tostring(seq:IsPaused()) .. ' ' .. seq:GetCurrentTime()");
  EXPECT_EQ(GlobalText("calls"), "1");
  EXPECT_EQ(GlobalText("names"), "false true true ");
  EXPECT_EQ(GlobalText("paused"), "false 1.25");
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
  // The two names made a cycle: the second link was refused.
  EXPECT_EQ(WarningRows().size(), 4u);  // three textures not found, one cycle

  // Played again, it ends again, once.
  Run("seq:Play()");
  for (int i = 0; i < 8; ++i) manager.Update(0.25f);
  Run("calls = owner.calls");
  EXPECT_EQ(GlobalText("calls"), "2");
}

// A call that sets a nested sequence's time past its end runs its end action
// at once, and the end action may take the sequence out of its outer one,
// which deletes it: the call still ends without touching the freed sequence.
TEST_F(SequenceTest, ANestedSequenceItsEndActionTakesOutEndsTheCallCleanly) {
  struct Case {
    const char* call;
    bool endedBefore;  // the run has ended before the call
  } const cases[] = {{"INNER:PlayFrom(5)", false}, {"INNER:Rewind(5)", true}};
  for (const Case& c : cases) {
    CCompositionSequence* outer = RootSequence();
    SetGlobal("OUTER", outer);
    Run("INNER = CreateCompositionSequence() INNER:SetDuration(1) INNER:SetDestroysOnEnd(false)"
        " OUTER:AddElement(INNER) OUTER:SetDuration(10) OUTER:Play() INNER:Play()"
        " function TakeOut() OUTER:RemoveElement(INNER) end");
    if (c.endedBefore) {
      manager.Update(0.75f);
      manager.Update(0.75f);
      Run("ended = tostring(INNER:GetCurrentTime() > 1)");
      EXPECT_EQ(GlobalText("ended"), "true") << c.call;
    }
    Run(std::string("INNER:SetEndAction('TakeOut') ") + c.call);
    EXPECT_TRUE(outer->GetElements().empty()) << c.call;
    Run("reachable = tostring(pcall(INNER.GetDuration, INNER))");
    EXPECT_EQ(GlobalText("reachable"), "false") << c.call;
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{}) << c.call;
    root->Destroy();
    manager.Update(0);
  }
}

// An element a sequence holds is the sequence's alone: a screen refuses it,
// so it is neither updated twice a frame nor deleted with the screen while
// the sequence still holds it.
TEST_F(SequenceTest, AScreenRefusesAnElementASequenceHolds) {
  CCompositionSequence* sequence = RootSequence();
  CCompositionElement* element = Mover("held", 1, 10);
  sequence->AddElement(element);
  Kestrum::CScreenEx* screen = Kestrum::CreateScreen();
  manager.Update(0);
  const size_t warnings = WarningRows().size();
  screen->AttachElement(element);
  ASSERT_EQ(WarningRows().size(), warnings + 1);
  EXPECT_NE(WarningRows().back().find("'held' belongs to a composition sequence"), std::string::npos);
  EXPECT_EQ(element->GetParent(), nullptr);
  const auto& pending = manager.GetPending();
  EXPECT_EQ(std::count(pending.begin(), pending.end(), element), 0);

  screen->Destroy();
  manager.Update(0);  // the screen is deleted
  sequence->SetDuration(2);
  sequence->Play();
  manager.Update(0.25f);
  EXPECT_FLOAT_EQ(element->GetX(), 2.5f);  // one update, by the sequence
}

// A sequence updates and draws the sequences it holds, and an element draws
// after its parent element: each goes once a level, so chains as long as a
// script likes would overflow the stack. Sequences nest, and parent elements
// chain, no deeper than the engine walks; an element is held by one sequence
// once (nested sequences that each held the one below twice would run the
// lowest 2^depth times a frame). The rest is refused with Warning rows, and
// a frame at the deepest level runs.
TEST_F(SequenceTest, NestingAndParentChainsStopAtTheDepthTheEngineWalks) {
  CCompositionSequence* outer = RootSequence();
  outer->SetDuration(10);
  CCompositionSequence* deepest = outer;
  int nested = 0;
  for (; nested < 100000; ++nested) {
    CCompositionSequence* inner = Kestrum::CreateCompositionSequence();
    inner->SetDuration(10);
    deepest->AddElement(inner);
    if (inner->GetHolder() != deepest) {
      delete inner;
      break;
    }
    deepest = inner;
  }
  EXPECT_EQ(nested, CEntity::kMaxDepth);
  const size_t warnings = WarningRows().size();
  ASSERT_GE(warnings, 1u);
  EXPECT_NE(WarningRows().back().find("sequences would nest more than 256 deep"), std::string::npos)
      << WarningRows().back();

  std::vector<CCompositionElement*> chain = {Mover("link0", 1, 10)};
  deepest->AddElement(chain[0]);
  for (int i = 1; i <= CEntity::kMaxDepth + 1; ++i) {
    chain.push_back(Mover(("link" + std::to_string(i)).c_str(), 1, 10));
    deepest->AddElement(chain[i]);
    EXPECT_EQ(chain[i]->SetParentElement(chain[i - 1]), i <= CEntity::kMaxDepth) << i;
  }
  EXPECT_EQ(WarningRows().size(), warnings + 1);
  EXPECT_NE(WarningRows().back().find("would be more than 256 elements long"), std::string::npos)
      << WarningRows().back();

  // Held once: not again by the same sequence, nor by another.
  CCompositionSequence* other = Kestrum::CreateCompositionSequence();
  deepest->AddElement(chain[0]);
  other->AddElement(chain[0]);
  other->AddElement(deepest);
  EXPECT_EQ(WarningRows().size(), warnings + 4);
  EXPECT_TRUE(other->GetElements().empty());
  EXPECT_EQ(deepest->GetElements().size(), chain.size());
  delete other;

  CCompositionSequence* level = deepest;
  while (level != outer) {
    level->Play();
    level = static_cast<CCompositionSequence*>(const_cast<CCompositionElement*>(level->GetHolder()));
  }
  outer->Play();
  manager.Update(0.5f);
  manager.Render();
  EXPECT_FLOAT_EQ(chain.back()->GetX(), 5.0f);
  root->Destroy();
  manager.Update(0);
  EXPECT_TRUE(ScriptErrors().empty());
}

TEST_F(SequenceTest, RefusesToHoldItselfAndScriptsRewindByFlagOrTime) {
  auto* outer = RootSequence();
  auto* inner = Kestrum::CreateCompositionSequence();
  outer->AddElement(inner);
  inner->AddElement(outer);
  outer->AddElement(outer);
  outer->AddElement(nullptr);
  EXPECT_EQ(WarningRows().size(), 3u);
  EXPECT_TRUE(inner->GetElements().empty());

  auto* element = Mover("mover", 2, 20);
  outer->AddElement(element);
  outer->SetDuration(2);
  SetGlobal("seq", outer);
  Run("seq:Rewind(true) atEnd = seq:GetCurrentTime()"
      "seq:Rewind(false) seq:Rewind(0.5) atHalf = seq:GetCurrentTime()");
  EXPECT_EQ(GlobalText("atEnd"), "2");
  EXPECT_EQ(GlobalText("atHalf"), "0.5");
  EXPECT_FLOAT_EQ(element->GetX(), 5);
  EXPECT_TRUE(ErrorRows().empty());
}

}  // namespace
}  // namespace entity_test
