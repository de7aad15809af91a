#pragma once
// One player profile: the name, the progress the scripts record, and the
// display and volume preferences kept in the same state file.
#include <string>

#include "Kestrum/Saving/GameState.h"
#include "hge/LifeTracked.h"
#include "src/Base/GameManager/SavedFileStamp.h"

namespace Kestrum {

struct PlayerPreferences {
  float musicVolume = 0.5f;
  float soundVolume = 0.5f;
  float voiceVolume = 0.5f;
  bool fullScreen = true;
  bool widescreen = false;
  bool customCursor = true;
};

// Owned by the game manager; a script keeping one past it gets "the object
// was deleted".
struct SPlayer : LifeTracked {
  // Reads the store from the state file when there is one.
  SPlayer(const std::string& playerName, const std::string& statePath) : name(playerName), gameState(statePath) {}

  std::string name;
  CGameState gameState;
  PlayerPreferences preferences;
  // The state file as last read or written, so that an unchanged player's
  // file is not written again.
  SavedFileStamp stateFile;
};

}  // namespace Kestrum
