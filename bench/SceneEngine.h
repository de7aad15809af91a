// An engine with an entity manager and nothing else: no window, no scripts.
#pragma once

#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"

namespace bench {

class SceneEngine : public ZOLTFramework::CEngine {
 public:
  SceneEngine() { mEntityManager = new EntityManager(); }
  ~SceneEngine() override {
    delete mEntityManager;
    mEntityManager = nullptr;
  }
  EntityManager& Manager() { return *mEntityManager; }
};

}  // namespace bench
