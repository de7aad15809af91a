/*
 * A process-wide notice object turns save failures into message boxes, keyed by errno so that a
 * repeated error shows one box. A success after shown failures shows one Info box and forgets
 * them. Start-up problems with the players' files are shown without that bookkeeping.
 */
#include "platform/SaveProblemNotice.h"

#include <cstring>

#include "port/os/MessageBox.h"
#include "port/os/Paths.h"

namespace {

const char kCaption[] = "Saving";

std::string Shown(const std::string& folder) { return port::os::paths::DisplayPath(folder); }

std::string Reason(int error) {
  char text[256];
  return strerror_r(error, text, sizeof text);
}

void Show(const std::string& text, port::os::MessageBoxKind kind) {
  port::os::ShowMessageBox(kCaption, text, kind);
}

}  // namespace

SaveProblemNotice& SaveProblemNotice::Instance() {
  // Created on first use and shared by every caller afterwards.
  static SaveProblemNotice notice;
  return notice;
}

void SaveProblemNotice::Failed(const std::string& folder, int error) {
  // insert's second is false for an errno already told, so ENOSPC on every level save shows only
  // the first box.
  if (!mTold.insert(error).second) return;
  Show("Your progress cannot be saved in the folder \"" + Shown(folder) + "\": " + Reason(error) +
           ".\nThe game goes on and saves again as soon as it can; what you do until then is lost if the game "
           "ends first.",
       port::os::MessageBoxKind::Warning);
}

void SaveProblemNotice::Worked(const std::string& folder) {
  // Nothing was told, so a routine successful save stays silent.
  if (mTold.empty()) return;
  mTold.clear();
  Show("Your progress is saved again in the folder \"" + Shown(folder) + "\".", port::os::MessageBoxKind::Info);
}

// Not recorded in mTold, so each call shows its own box.
void SaveProblemNotice::PlayersLeftBehind(const std::string& folder, int error, const std::string& used) {
  Show("The players' files in the folder \"" + Shown(folder) + "\" cannot be read: " + Reason(error) +
           ".\nThe game keeps its files in the folder \"" + Shown(used) + "\" instead, apart from them.",
       port::os::MessageBoxKind::Warning);
}
