#pragma once
// The content the save-durability test and its saving child give the
// players: step k of player i is a function of k and i alone, so a loaded
// player tells which step it holds, and whether it holds one whole.
#include <string>
#include <vector>

#include "src/Base/GameManager/Player.h"

namespace save_steps {

inline const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"Anna", "Boris", "Clara"};
  return names;
}

inline std::vector<std::string> FoundAt(int step, int player) {
  std::vector<std::string> found;
  for (int n = 0; n < 3 + 2 * player; ++n) found.push_back("item" + std::to_string(step + n));
  return found;
}

inline float VolumeAt(int step) { return static_cast<float>(step % 10) / 10.0f; }

// The player of this name is the current one after step `step` was saved.
inline const std::string& CurrentAt(int step) { return Names()[step % Names().size()]; }

inline void Apply(Kestrum::SPlayer& player, int index, int step) {
  Kestrum::CGameState& state = player.gameState;
  state.Clear();
  state.SetState("Step", std::to_string(step));
  for (const std::string& item : FoundAt(step, index)) state.AddState("Found", item);
  player.preferences.musicVolume = VolumeAt(step);
}

// The step the player holds, or -1 when its content is no step's whole.
inline int StepOf(Kestrum::SPlayer& player, int index) {
  const auto stepRecord = player.gameState.GetState("Step");
  const auto foundRecord = player.gameState.GetState("Found");
  if (!stepRecord || stepRecord->Values().size() != 1 || !foundRecord) return -1;
  const int step = std::stoi(stepRecord->Values()[0]);
  const bool whole = foundRecord->Values() == FoundAt(step, index) &&
                     player.preferences.musicVolume == VolumeAt(step) && player.gameState.GetTags().size() == 1;
  return whole ? step : -1;
}

}  // namespace save_steps
