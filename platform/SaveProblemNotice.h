#pragma once
// Tells the player, in the system message box, that the game cannot save
// its files, and again once it can: a save that fails otherwise leaves only
// log rows, which a full or read-only folder cannot even take, while the
// player plays on. Each kind of failure (the system's error) is told once
// until saving works again, so that the saves at every level do not bring
// up a box each.
#include <set>
#include <string>

class SaveProblemNotice {
 public:
  static SaveProblemNotice& Instance();

  // Saving in `folder` failed with the system error `error` (an errno).
  void Failed(const std::string& folder, int error);
  // A save in `folder` was written whole; after told failures the player
  // hears that saving works again.
  void Worked(const std::string& folder);
  // At start-up: the players' files in `folder` cannot be read (the system
  // error `error`), so the game keeps its files in `used`, apart from them.
  void PlayersLeftBehind(const std::string& folder, int error, const std::string& used);
  // Forgets the failures told.
  void Reset() { mTold.clear(); }

 private:
  std::set<int> mTold;
};
