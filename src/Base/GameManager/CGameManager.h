#pragma once
// The game's one manager: the screen controller every level and scripted
// screen reports to, the owner of the player profiles and their save files,
// the global timer of delayed script calls, and the script global GM.
//
// Save folder S: the players file S + "data\users.xml" lists the profiles;
// each player's progress and preferences live in S + "data\" + name +
// "_state.xml". Both carry a checksum; a damaged file is set aside and its
// backup copy read instead (see CheckedSaveFile.h).
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Core/ScreenController.h"
#include "Kestrum/Core/Singleton.h"
#include "Kestrum/Core/Timer/Timer.h"
#include "resources/CResourceManager.h"
#include "src/Base/GameManager/CheckedSaveFile.h"
#include "src/Base/GameManager/GameManagerHost.h"
#include "src/Base/GameManager/Player.h"


class CGameManager : public Kestrum::CScreenController {
 public:
  // The players in order. GetPlayers hands the list itself to the scripts,
  // so a script's reference to it ends with the manager.
  struct PlayerList : std::vector<Kestrum::SPlayer*>, Kestrum::LifeTracked {};

  // Sets GM, runs "data/Scripts/GameInit.lua", then publishes the font and
  // state-name constants (so GameInit.lua cannot see those yet).
  CGameManager();
  ~CGameManager() override;

  void SetHost(std::unique_ptr<Kestrum::IGameManagerHost> host) { mHost = std::move(host); }
  Kestrum::IGameManagerHost& GetHost() { return *mHost; }

  // --- profiles ---
  // The players file: the save folder + `relativeName`.
  void SetUsersFile(const std::string& relativeName);
  const std::string& GetUsersFile() const { return mUsersFile; }
  // Reads the players file and every player's state file; problems leave a
  // text in last_players_load_result_. Always true.
  bool LoadProfiles();
  // Writes every player's state file and the players file. False (with an
  // Error row) when a file could not be written; the player is told of each
  // kind of failure once, and of the first save that works after one
  // (SaveProblemNotice).
  bool SavePlayers();
  // A new player, not selected and not saved yet. False when a player of
  // exactly that name exists, or (with a Warning row) when one differs from
  // it only in letter case or the name cannot be a player's.
  bool AddPlayer(const std::string& name);
  // Removes the player and its state file; a deleted current player hands
  // over to the first one left. False when no player has that name.
  bool DeletePlayer(const std::string& name);
  bool SetCurrPlayer(const std::string& name) { return SelectPlayer(name, false); }
  // Makes the player current and applies its volumes, display mode and
  // cursor; an empty name leaves no player current. False (with a Warning
  // row, nothing changed) when no player has that name.
  bool SelectPlayer(const std::string& name, bool silent);
  // The first player of that name, ignoring letter case; null when none.
  Kestrum::SPlayer* GetPlayer(const std::string& name) const;
  Kestrum::SPlayer* GetCurrPlayer() const { return mCurrentPlayer; }
  int GetProfilesCount() const { return static_cast<int>(mPlayers.size()); }
  const PlayerList& GetPlayers() const { return mPlayers; }

  // --- options: the current player's, applied to the game ---
  float GetMusicVolume() const;
  void SetMusicVolume(float volume);
  float GetSoundVolume() const;
  void SetSoundVolume(float volume);
  bool GetFullScreen() const;
  void SetFullScreen(bool fullScreen);
  bool GetWidescreen() const;
  void SetWidescreen(bool on);
  bool IsWidescreenModeSupported();
  bool GetShowCustomCursor() const;
  void SetShowCustomCursor(bool show);
  bool IsInternalBuild() const { return false; }

  // The cached texture of the file; for a ".png" that gives none, the same
  // name with ".dds".
  static Kestrum::TexturePtr LoadTexture(const std::string& file);

  // The timer of the game's delayed script calls.
  Kestrum::Timer& GetGlobalTimer() { return mGlobalTimer; }
  // Once per frame, by the application: the global timer runs unless paused.
  void UpdateGlobalTimer(float dt) {
    if (!mGlobalTimer.IsPaused()) mGlobalTimer.Update(dt);
  }

  // The last problem met by LoadProfiles; empty after a clean load.
  std::string last_players_load_result_;

 private:
  std::string StatePath(const std::string& name) const;
  Kestrum::SPlayer* FindExact(const std::string& name) const;
  void DropAllPlayers();
  // One Player element of the players file: the player is added when its
  // state file is Good or Restored.
  Kestrum::ESaveFileState LoadPlayer(const std::string& name);
  void ApplyDefaultsWithoutPlayer();
  void PublishConstants();

  PlayerList mPlayers;
  Kestrum::SPlayer* mCurrentPlayer = nullptr;
  std::string mUsersFile;
  Kestrum::Timer mGlobalTimer;

  std::unique_ptr<Kestrum::IGameManagerHost> mHost;
  // Every player ever made; scripts may still hold one that left the list.
  std::vector<std::unique_ptr<Kestrum::SPlayer>> mOwnedPlayers;
  // Players whose state file exists but could not be opened: they stay in
  // the players file, so a passing fault does not cost them their profile.
  std::vector<std::string> mUnreadablePlayers;
  // The players file exists but could not be opened; it is not overwritten.
  bool mUsersFileUnreadable = false;
};
