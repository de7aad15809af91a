/*
 * Loads, saves, adds, deletes and selects player profiles. LoadProfiles reads the players file
 * through the checked-load path, hands each listed Player element to LoadPlayer while skipping
 * names that clash in letter case, then selects the saved current player or applies defaults.
 * SavePlayers writes a player's state file only when its text differs from what was last recorded,
 * lists the loaded players and those whose files could not be opened, and writes the players file
 * unless it was unreadable at load. mPlayers holds the listed players while mOwnedPlayers keeps
 * every SPlayer alive; mCurrentPlayer is null or one of mPlayers.
 */
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <unordered_map>

#include "platform/GameLog.h"
#include "platform/SaveProblemNotice.h"
#include "port/os/Paths.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/CheckedSaveFile.h"
#include "src/Base/GameManager/PlayerName.h"
#include "src/Base/GameManager/PlayerPreferencesXml.h"
#include "src/Base/GameManager/XmlChecksum.h"

using Kestrum::ESaveFileState;
using Kestrum::SPlayer;
using Kestrum::XMLDocument;

namespace {

const char kPlayersRoot[] = "Players";
const char kProfiles[] = "Profiles";
const char kPlayer[] = "Player";
const char kName[] = "Name";
const char kCurrentPlayer[] = "CurrentPlayer";
const char kStateRoot[] = "GameState";
const char kData[] = "Data";
const char kStateFolder[] = "data\\";
const char kStateSuffix[] = "_state.xml";

// Texts left in last_players_load_result_; the per-profile one is followed directly by the name
// with no space, e.g. "profile corrupted:Anna".
const char kProfilesCorrupted[] = "profiles list corrupted";
const char kProfileCorrupted[] = "profile corrupted:";

// std::tolower works byte by byte; the cast to unsigned char keeps bytes of non-ASCII text a valid
// argument.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The folder part of a save file's path, separator included.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("/\\") + 1); }

}  // namespace

std::string CGameManager::StatePath(const std::string& name) const {
  return mHost->GetSaveFolder() + kStateFolder + Kestrum::PlayerFileName(name) + kStateSuffix;
}

void CGameManager::SetUsersFile(const std::string& relativeName) { mUsersFile = mHost->GetSaveFolder() + relativeName; }

// Case-sensitive, used where the stored spelling must match exactly: adding and selecting.
SPlayer* CGameManager::FindExact(const std::string& name) const {
  for (SPlayer* player : mPlayers) {
    if (player->name == name) return player;
  }
  return nullptr;
}

// Both sides are lowered on each comparison; with several case variants listed, the first in list
// order wins.
SPlayer* CGameManager::GetPlayer(const std::string& name) const {
  const std::string wanted = Lower(name);
  for (SPlayer* player : mPlayers) {
    if (Lower(player->name) == wanted) return player;
  }
  return nullptr;
}

// mOwnedPlayers is left alone, so SPlayer objects a script still holds stay valid.
void CGameManager::DropAllPlayers() {
  mPlayers.clear();
  mCurrentPlayer = nullptr;
  mUnreadablePlayers.clear();
}

bool CGameManager::LoadProfiles() {
  // Cleared on each call so a clean reload reports an empty result.
  last_players_load_result_.clear();
  mUsersFileUnreadable = false;

  XMLDocument users(kPlayersRoot);
  const Kestrum::SCheckedLoad loaded = Kestrum::LoadCheckedSaveFile(mUsersFile, kProfiles, users);
  std::string wanted;
  // Only Good and Restored replace the player list; Missing, Unreadable and Damaged keep the
  // players already in memory and the current player as they were.
  switch (loaded.state) {
    case ESaveFileState::Missing:
      break;
    case ESaveFileState::Unreadable:
      // This flag makes SavePlayers skip the players file, so a file that only failed to open is
      // never replaced by a shorter list.
      mUsersFileUnreadable = true;
      last_players_load_result_ = kProfilesCorrupted;
      break;
    case ESaveFileState::Damaged:
      last_players_load_result_ = kProfilesCorrupted;
      break;
    case ESaveFileState::Restored:
      // The players come from the backup copy; the scripts still hear of it.
      last_players_load_result_ = kProfilesCorrupted;
      [[fallthrough]];
    case ESaveFileState::Good: {
      DropAllPlayers();
      // A checked file without a Profiles element ends with an empty list and no player selected.
      const XMLDocument::XMLElement* profiles = Kestrum::FindLastRootChild(users, kProfiles);
      if (profiles == nullptr) {
        last_players_load_result_ = kProfilesCorrupted;
        break;
      }
      if (const XMLDocument::XMLAttribute* current = profiles->GetAttribute(kCurrentPlayer)) {
        wanted = current->GetValue();
      }
      // Names already listed, lower-cased: state files are found without
      // regard to letter case, so a second "Anna" or an "anna" would share the
      // first one's file and the stale copy would overwrite the other's
      // progress at the next save. The first one listed is kept.
      std::unordered_map<std::string, std::string> listed;
      // Elements other than Player are skipped; a Player without a Name attribute goes on with an
      // empty name, which LoadPlayer passes to PlayerNameProblem.
      for (const auto& child : profiles->GetElements()) {
        if (child->GetName() != kPlayer) continue;
        const XMLDocument::XMLAttribute* nameAttribute = child->GetAttribute(kName);
        const std::string name = nameAttribute != nullptr ? nameAttribute->GetValue() : std::string();
        const auto twin = listed.find(Lower(name));
        if (twin != listed.end()) {
          GameLog::Instance().Warning(
              "The players file lists the player \"" + name + "\" after \"" + twin->second +
              "\", which differs from it at most in letter case and would share its state file; only the "
              "first is loaded");
          // When the saved current player is the dropped variant, e.g. CurrentPlayer "anna" listed
          // after "Anna", nobody is selected; an exact duplicate keeps the selection, since
          // SelectPlayer finds the first copy.
          if (name == wanted && name != twin->second) wanted.clear();
          continue;
        }
        listed.emplace(Lower(name), name);
        const ESaveFileState state = LoadPlayer(name);
        const bool added = state == ESaveFileState::Good || state == ESaveFileState::Restored;
        // A current player whose state file gave nothing is not selected, so the defaults below
        // apply instead.
        if (!added && name == wanted) wanted.clear();
        // A player restored from a backup copy is added, but the scripts hear of the damage.
        if (state != ESaveFileState::Good) last_players_load_result_ = kProfileCorrupted + name;
      }
      break;
    }
  }

  // Silent at load: the flag reaches only the host's full-screen switch.
  if (!wanted.empty()) SelectPlayer(wanted, true);
  // Runs only when no player is current after the load, whether the file named none or its choice
  // could not be selected.
  if (mCurrentPlayer == nullptr) ApplyDefaultsWithoutPlayer();
  return true;
}

ESaveFileState CGameManager::LoadPlayer(const std::string& name) {
  // A name that cannot be a player's is reported as Damaged without touching the disk, so the
  // caller records it as a corrupted profile.
  const std::string problem = Kestrum::PlayerNameProblem(name);
  if (!problem.empty()) {
    GameLog::Instance().Warning("The players file lists a player that cannot be loaded: " + problem);
    return ESaveFileState::Damaged;
  }
  const std::string path = StatePath(name);
  XMLDocument state(kStateRoot);
  const Kestrum::SCheckedLoad loaded = Kestrum::LoadCheckedSaveFile(path, kData, state);
  // Kept for SavePlayers, which still lists these names in the players file.
  if (loaded.state == ESaveFileState::Unreadable) mUnreadablePlayers.push_back(name);
  if (loaded.state == ESaveFileState::Missing) {
    GameLog::Instance().Warning("The player \"" + name + "\" is not loaded: its state file \"" +
                                port::os::paths::DisplayPath(path) + "\" is missing");
  }
  // Missing, Unreadable and Damaged add no player; the caller decides from the returned state.
  if (loaded.state != ESaveFileState::Good && loaded.state != ESaveFileState::Restored) return loaded.state;

  mOwnedPlayers.push_back(std::make_unique<SPlayer>(name, path));
  SPlayer* player = mOwnedPlayers.back().get();
  // loaded.source differs from path only after a restore from the backup copy; the game state is
  // then read from that copy.
  if (loaded.source != path) player->gameState.Load(loaded.source);
  // Only a Good load records the text as matching the file on disk; a restored player has nothing
  // recorded yet.
  if (loaded.state == ESaveFileState::Good) player->stateFile.Record(path, state.GetRootElement()->GetString(""));
  // The voice volume goes to the audio only when the file has one.
  if (Kestrum::ReadPlayerPreferences(state, player->preferences)) mHost->SetVoiceVolume(player->preferences.voiceVolume);
  // Appended in the players file's order, the order GetPlayers hands to scripts.
  mPlayers.push_back(player);
  return loaded.state;
}

void CGameManager::ApplyDefaultsWithoutPlayer() {
  // Through the setters, so values are clamped and sent to the audio; with no current player
  // nothing is stored.
  SetMusicVolume(0.5f);
  SetSoundVolume(0.5f);
  // Straight to the host: unlike SetFullScreen, nothing is written to the ini.
  mHost->SetFullScreen(true, false);
  mHost->SetWidescreen(false);
}

bool CGameManager::SavePlayers() {
  XMLDocument users(kPlayersRoot);
  auto profiles = std::make_shared<XMLDocument::XMLElement>(kProfiles);
  if (mCurrentPlayer != nullptr) profiles->AddAttribute(kCurrentPlayer, mCurrentPlayer->name);
  // Added to the root before its Player children; the shared element lets listPlayer keep filling
  // it afterwards.
  users.GetRootElement()->AddElement(profiles);

  bool allWritten = true;
  // The first file that could not be written, and why.
  std::string failedPath;
  // errno is read right after the failing save, before other calls can change it; only the first
  // failure is kept.
  int failure = 0;
  auto save = [&](const XMLDocument& document, const std::string& path, const char* checkedName) {
    if (Kestrum::SaveCheckedSaveFile(document, path, checkedName)) return true;
    if (failedPath.empty()) {
      failure = errno;
      failedPath = path;
    }
    allWritten = false;
    return false;
  };
  auto listPlayer = [&](const std::string& name) {
    auto element = std::make_shared<XMLDocument::XMLElement>(kPlayer);
    element->AddAttribute(kName, name);
    profiles->AddElement(element);
  };
  // Each player's text, checksum included, is built in memory and compared with what was last
  // recorded; an unchanged file is not written.
  for (SPlayer* player : mPlayers) {
    listPlayer(player->name);
    XMLDocument state(kStateRoot);
    player->gameState.FillXml(state.GetRootElement());
    Kestrum::WritePlayerPreferences(state, player->preferences);
    Kestrum::AppendXmlChecksum(state, kData);
    const std::string& path = player->gameState.GetPath();
    const std::string text = state.GetRootElement()->GetString("");
    if (player->stateFile.Holds(path, text)) continue;
    if (save(state, path, kData)) {
      player->stateFile.Record(path, text);
    } else {
      // After a failed write nothing is recorded, so the next save tries again even if the state
      // did not change.
      player->stateFile.Forget();
    }
  }
  // Unreadable players follow the loaded ones, so their entries survive the rewrite.
  for (const std::string& name : mUnreadablePlayers) listPlayer(name);
  Kestrum::AppendXmlChecksum(users, kProfiles);

  if (mUsersFileUnreadable) {
    GameLog::Instance().Error("The players file \"" + port::os::paths::DisplayPath(mUsersFile) +
                              "\" could not be read at start, so it is not overwritten");
  } else {
    save(users, mUsersFile, kProfiles);
  }
  // The player hears of a failure, and of the first save that works after one.
  if (!failedPath.empty()) {
    GameLog::Instance().Error("The players were not all saved");
    SaveProblemNotice::Instance().Failed(FolderOf(failedPath), failure);
  } else if (!mUsersFileUnreadable) {
    SaveProblemNotice::Instance().Worked(FolderOf(mUsersFile));
  }
  // False for any failed write, and also whenever the players file was unreadable at load.
  return allWritten && !mUsersFileUnreadable;
}

bool CGameManager::AddPlayer(const std::string& name) {
  // An exact duplicate is refused silently, before the name is checked.
  if (FindExact(name) != nullptr) return false;
  const std::string problem = Kestrum::PlayerNameProblem(name);
  if (!problem.empty()) {
    GameLog::Instance().Warning("Cannot add the player \"" + name + "\": " + problem);
    return false;
  }
  // File names in the save folder are matched without regard to letter case,
  // so the two players would write over each other's progress.
  if (const SPlayer* twin = GetPlayer(name)) {
    GameLog::Instance().Warning("Cannot add the player \"" + name + "\": the player \"" + twin->name +
                                "\" differs only in letter case and would share its state file");
    return false;
  }
  // A file of that name belongs to no listed player: a new player starts
  // afresh, but the old file is kept aside, not deleted, and its backup copy
  // goes so that nothing can restore the new player from it.
  const std::string path = StatePath(name);
  // SetSaveFileAside renames it with a "replaced" tag and a time stamp; if the rename fails the
  // player is not added.
  if (port::os::paths::Exists(path) && !Kestrum::SetSaveFileAside(path, "replaced")) {
    GameLog::Instance().Error("Cannot add the player \"" + name + "\": its old state file is in the way");
    return false;
  }
  // Runs even when no state file exists, since a lone backup copy could otherwise restore the new
  // player at the next load.
  Kestrum::RemoveSaveFileBackup(path);
  // A new player taking a previously unreadable name drops that entry, so SavePlayers does not
  // list the name twice.
  mUnreadablePlayers.erase(std::remove(mUnreadablePlayers.begin(), mUnreadablePlayers.end(), name),
                           mUnreadablePlayers.end());

  mOwnedPlayers.push_back(std::make_unique<SPlayer>(name, path));
  SPlayer* player = mOwnedPlayers.back().get();
  // Only the full-screen state and cursor setting are copied from the running game; the other
  // preferences keep what SPlayer starts with.
  player->preferences.fullScreen = mHost->IsFullScreen();
  player->preferences.customCursor = GetShowCustomCursor();
  mPlayers.push_back(player);
  return true;
}

bool CGameManager::DeletePlayer(const std::string& name) {
  // The name must match exactly, unlike GetPlayer.
  const auto found = std::find_if(mPlayers.begin(), mPlayers.end(), [&](SPlayer* p) { return p->name == name; });
  if (found == mPlayers.end()) return false;
  SPlayer* player = *found;
  // Gone from the list, but the SPlayer stays owned by mOwnedPlayers for scripts that still refer
  // to it.
  mPlayers.erase(found);

  const std::string& path = player->gameState.GetPath();
  // A failed removal only warns; the player is still removed and the call returns true.
  if (port::os::paths::Exists(path) && !port::os::paths::Remove(path)) {
    GameLog::Instance().Warning("Cannot remove the state file \"" + port::os::paths::DisplayPath(path) + "\"");
  }
  Kestrum::RemoveSaveFileBackup(path);

  if (player == mCurrentPlayer) {
    if (mPlayers.empty()) {
      mCurrentPlayer = nullptr;
    } else {
      // Not silent: the first remaining player's volumes, display mode and cursor are applied.
      SelectPlayer(mPlayers.front()->name, false);
    }
  }
  return true;
}

bool CGameManager::SelectPlayer(const std::string& name, bool silent) {
  // Nothing is applied here, not even the defaults; the audio and display keep their present
  // settings.
  if (name.empty()) {
    mCurrentPlayer = nullptr;
    return true;
  }
  SPlayer* player = FindExact(name);
  if (player == nullptr) {
    GameLog::Instance().Warning("There is no player \"" + name + "\" to select");
    return false;
  }
  mCurrentPlayer = player;
  Kestrum::PlayerPreferences& p = player->preferences;
  SetMusicVolume(p.musicVolume);
  SetSoundVolume(p.soundVolume);
  // silent goes only to the full-screen switch; the volume and cursor setters never take it.
  mHost->SetFullScreen(p.fullScreen, silent);
  SetShowCustomCursor(p.customCursor);
  // A refused switch is recorded.
  p.fullScreen = mHost->IsFullScreen();
  return true;
}
