#pragma once
#include <string>

#include "Kestrum/Engine/CScreenEx.h"
#include "Kestrum/Engine/GameObject/CGameObjectTable.h"

namespace Kestrum {

// A screen with a table of named game objects, the base of the game's level
// and scripted screens. The objects hang below the screen in the entity
// tree and go with it; the table owns none of them, and each object stands
// in one screen's table at most, once.
class CGameScreen : public CScreenEx, public CGameObjectTable {
 public:
  explicit CGameScreen(const std::string& name);
  // The table lets go of its objects (last first), then the screen ends.
  ~CGameScreen() override = default;

 protected:
  void LeaveLists() override;
};

}  // namespace Kestrum
