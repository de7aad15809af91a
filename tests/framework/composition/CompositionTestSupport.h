#pragma once
// Compositions on the recording kernel with a render context the test
// advances, an entity manager and a script host.
#include <memory>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Composition/CCompositionSequence.h"
#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"
#include "resources/CResourceManager.h"
#include "hge/RenderContext.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/hge/draw/RecordingHGE.h"

namespace entity_test {

using Kestrum::CAnimation;
using Kestrum::CAnimationEffectorEx;
using Kestrum::CCompositionElement;
using Kestrum::CCompositionSequence;
using ZOLTFramework::CAnimationEffector;

class CompositionTest : public ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    context.NextFrameId();
    Kestrum::CRenderContext::SetOverrideContext(&context);
  }
  void TearDown() override {
    // Sequences may hold script objects: they go before the script host.
    engine.DeleteManager();
    // Textures scripts asked for stay cached; they belong to this kernel.
    Kestrum::CResourceManager::GetInstance().Clear();
    Kestrum::CRenderContext::SetOverrideContext(nullptr);
    ScriptedEntityTest::TearDown();
  }

  // An animation of 16×16 frames over no texture.
  static std::shared_ptr<CAnimation> Frames(int count) {
    return std::make_shared<CAnimation>(Kestrum::TexturePtr(), count, 10.0f, 0.0f, 0.0f, 16.0f, 16.0f);
  }

  // An element without image whose effector moves it along x.
  static CCompositionElement* Mover(const char* name, float endTime, float endX) {
    auto* element = new CCompositionElement(nullptr);
    element->SetName(name);
    element->GetEffector()->SetKey(CAnimationEffector::TRACK_X, 0, 0);
    element->GetEffector()->SetKey(CAnimationEffector::TRACK_X, endTime, endX);
    return element;
  }

  // A sequence attached to a joined root entity, joined itself.
  CCompositionSequence* RootSequence() {
    root = Make("root");
    auto* sequence = Kestrum::CreateCompositionSequence();
    sequence->SetName("sequence");
    sequence->AttachTo(root);
    manager.Update(0);
    return sequence;
  }

  drawtest::RecordingHGE kernel;
  Kestrum::CRenderContext context;
  CEntity* root = nullptr;
};

}  // namespace entity_test
