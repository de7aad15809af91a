#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/Base/GameManager/XmlChecksum.h"
#include "tests/game/manager/GameManagerTestSupport.h"

namespace {

using manager_test::GameManagerTest;
using Strings = std::vector<std::string>;

bool AnyStartsWith(const Strings& list, const std::string& prefix) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

// A good state file (checksum and all) whose Preferences hold only the given
// children, as a hand edit or an older game could leave it.
void WriteStateWithPreferences(const std::string& path, const std::vector<std::pair<std::string, std::string>>& children) {
  using Element = Kestrum::XMLDocument::XMLElement;
  Kestrum::XMLDocument state("GameState");
  auto data = std::make_shared<Element>("Data");
  auto preferences = std::make_shared<Element>("Preferences");
  for (const auto& [name, text] : children) {
    auto child = std::make_shared<Element>(name);
    child->SetText(text);
    preferences->AddElement(child);
  }
  data->AddElement(preferences);
  state.GetRootElement()->AddElement(data);
  Kestrum::AppendXmlChecksum(state, "Data");
  ASSERT_TRUE(state.Save(path));
}

TEST_F(GameManagerTest, PlayersPreferencesAndProgressSurviveARestart) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  ASSERT_TRUE(gm.AddPlayer("Boris"));
  ASSERT_TRUE(gm.SetCurrPlayer("Boris"));
  gm.SetMusicVolume(0.8f);
  gm.SetSoundVolume(0.25f);
  gm.SetWidescreen(true);
  gm.SetShowCustomCursor(false);
  gm.GetCurrPlayer()->preferences.voiceVolume = 0.125f;
  gm.GetCurrPlayer()->gameState.AddState("Found", "key", "Hall");
  gm.GetCurrPlayer()->gameState.AddState("Found", "lamp & \"oil\"", "Hall");
  gm.GetPlayer("Anna")->gameState.SetState("ChosedPlayMode", "Expert");
  ASSERT_TRUE(gm.SavePlayers());

  CGameManager& again = Restart();
  EXPECT_EQ(again.last_players_load_result_, "");
  EXPECT_EQ(Names(again), (Strings{"Anna", "Boris"}));
  ASSERT_NE(again.GetCurrPlayer(), nullptr);
  EXPECT_EQ(again.GetCurrPlayer()->name, "Boris");
  const Kestrum::PlayerPreferences& p = again.GetCurrPlayer()->preferences;
  EXPECT_EQ(p.musicVolume, 0.8f);
  EXPECT_EQ(p.soundVolume, 0.25f);
  EXPECT_EQ(p.voiceVolume, 0.125f);
  EXPECT_TRUE(p.widescreen);
  EXPECT_FALSE(p.customCursor);
  EXPECT_EQ(again.GetCurrPlayer()->gameState.GetState("Found", "Hall")->Values(),
            (Strings{"key", "lamp & \"oil\""}));
  EXPECT_EQ(again.GetPlayer("Anna")->gameState.GetState("ChosedPlayMode")->Values(), Strings{"Expert"});

  // Each player's voice volume goes to the audio as it is read (both files
  // have one); selecting the saved current player applies its other
  // options, silently.
  EXPECT_EQ(host->calls, (Strings{"voice 0.5", "voice 0.125", "music 0.8", "sound 0.25", "fullscreen 1 silent",
                                   "cursor 3"}));
  EXPECT_TRUE(ErrorRows().empty());
}

// The voice volume goes to the audio as a state file is read, and only when
// the file has one: a file without it leaves the audio's voice volume alone.
TEST_F(GameManagerTest, TheVoiceVolumeGoesToTheAudioOnlyWhenTheStateFileHasOne) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  ASSERT_TRUE(gm.AddPlayer("Boris"));
  ASSERT_TRUE(gm.SavePlayers());
  WriteStateWithPreferences(StatePath("Anna"), {{"MusicVolume", "0.25"}});
  WriteStateWithPreferences(StatePath("Boris"), {{"VoiceVolume", "0.75"}});

  CGameManager& again = Restart();
  EXPECT_EQ(Names(again), (Strings{"Anna", "Boris"}));
  EXPECT_EQ(again.GetPlayer("Anna")->preferences.voiceVolume, 0.5f);
  EXPECT_EQ(host->calls, (Strings{"voice 0.75", "music 0.5", "sound 0.5", "fullscreen 1", "widescreen 0"}));
}

// Volumes that are no numbers or out of range, from a hand-edited state file
// or a script's 0/0, are held to the audio's range before they are stored:
// the Options sliders read them back.
TEST_F(GameManagerTest, VolumesAreHeldToTheAudiosRangeAndANaNIsSilence) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  ASSERT_TRUE(gm.SetCurrPlayer("Anna"));
  ASSERT_TRUE(gm.SavePlayers());
  WriteStateWithPreferences(StatePath("Anna"), {{"MusicVolume", "nan"}, {"SoundVolume", "inf"}, {"VoiceVolume", "-inf"}});

  CGameManager& again = Restart();
  ASSERT_NE(again.GetCurrPlayer(), nullptr);
  EXPECT_EQ(again.GetMusicVolume(), 0.0f);
  EXPECT_EQ(again.GetSoundVolume(), 1.0f);
  EXPECT_EQ(again.GetCurrPlayer()->preferences.voiceVolume, 0.0f);
  EXPECT_EQ(host->calls, (Strings{"voice 0", "music 0", "sound 1", "fullscreen 1 silent", "cursor 1"}));

  host->calls.clear();
  again.SetMusicVolume(std::nanf(""));
  again.SetSoundVolume(7.0f);
  EXPECT_EQ(again.GetMusicVolume(), 0.0f);
  EXPECT_EQ(again.GetSoundVolume(), 1.0f);
  EXPECT_EQ(host->calls, (Strings{"music 0", "sound 1"}));
}

TEST_F(GameManagerTest, WithoutPlayersTheDefaultsApply) {
  CGameManager& gm = Manager();
  EXPECT_TRUE(gm.LoadProfiles());  // first run: no players file
  EXPECT_EQ(gm.last_players_load_result_, "");
  EXPECT_EQ(gm.GetProfilesCount(), 0);
  EXPECT_EQ(host->calls, (Strings{"music 0.5", "sound 0.5", "fullscreen 1", "widescreen 0"}));

  EXPECT_EQ(gm.GetMusicVolume(), 0.5f);
  EXPECT_EQ(gm.GetSoundVolume(), 0.5f);
  EXPECT_TRUE(gm.GetFullScreen());
  EXPECT_TRUE(gm.GetWidescreen());
  EXPECT_TRUE(gm.GetShowCustomCursor());
  EXPECT_FALSE(gm.IsInternalBuild());
}

TEST_F(GameManagerTest, OptionsGoToTheGameAndTheCurrentPlayer) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  ASSERT_TRUE(gm.SetCurrPlayer("Anna"));
  host->calls.clear();
  host->refuseSwitch = true;
  host->fullScreen = false;

  gm.SetFullScreen(true);
  gm.SetWidescreen(false);
  gm.SetShowCustomCursor(true);
  EXPECT_EQ(host->calls, (Strings{"ini SYSTEM/Windowed=0", "fullscreen 1", "ini SYSTEM/Widescreen=0", "widescreen 0",
                                   "cursor 1"}));
  // What the player asked for is kept even though the switch was refused.
  EXPECT_TRUE(gm.GetFullScreen());
  EXPECT_FALSE(gm.GetWidescreen());

  // Selecting records the switch the application actually made.
  ASSERT_TRUE(gm.SetCurrPlayer("Anna"));
  EXPECT_FALSE(gm.GetFullScreen());
}

TEST_F(GameManagerTest, AddingPlayers) {
  CGameManager& gm = Manager();
  host->fullScreen = false;
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  EXPECT_FALSE(gm.AddPlayer("Anna"));
  // A name that differs only in letter case would name the same state file.
  EXPECT_FALSE(gm.AddPlayer("anna"));
  EXPECT_TRUE(AnyStartsWith(WarningRows(), "Cannot add the player \"anna\": the player \"Anna\" differs only"));
  ASSERT_TRUE(gm.AddPlayer("Anna2"));
  EXPECT_EQ(gm.GetProfilesCount(), 2);
  EXPECT_EQ(gm.GetPlayer("ANNA"), gm.GetPlayers()[0]);
  EXPECT_EQ(gm.GetPlayer("nobody"), nullptr);
  // A new player takes the window mode the game is in, and is neither
  // selected nor saved.
  EXPECT_FALSE(gm.GetPlayers()[0]->preferences.fullScreen);
  EXPECT_EQ(gm.GetCurrPlayer(), nullptr);
  EXPECT_TRUE(DataFiles().empty());
}

// A state file left behind by an earlier player of that name (a profiles
// list lost) must not become the new player's progress, nor be lost itself;
// its backup copy must not be able to restore the new player from it.
TEST_F(GameManagerTest, ANewPlayerStartsAfreshBesideAnOldFileOfItsName) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  gm.GetPlayer("Anna")->gameState.AddState("Found", "key");
  ASSERT_TRUE(gm.SavePlayers());
  gm.GetPlayer("Anna")->gameState.AddState("Found", "lamp");
  ASSERT_TRUE(gm.SavePlayers());  // now with a backup copy
  const std::string old = Read(StatePath("Anna"));
  ASSERT_TRUE(Exists(StatePath("Anna") + ".bak"));

  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  // The profiles list is lost, backup copy and all.
  std::remove(UsersPath().c_str());
  std::remove((UsersPath() + ".bak").c_str());
  CGameManager& again = Manager();
  again.LoadProfiles();
  ASSERT_EQ(again.GetProfilesCount(), 0);
  ASSERT_TRUE(again.AddPlayer("Anna"));
  EXPECT_FALSE(again.GetPlayer("Anna")->gameState.HasState("Found"));

  const Strings files = DataFiles();
  EXPECT_FALSE(AnyStartsWith(files, "Anna_state.xml.bak")) << ::testing::PrintToString(files);
  ASSERT_TRUE(AnyStartsWith(files, "Anna_state.xml.replaced-")) << ::testing::PrintToString(files);
  const auto kept = std::find_if(files.begin(), files.end(),
                                 [](const std::string& f) { return f.rfind("Anna_state.xml.replaced-", 0) == 0; });
  EXPECT_EQ(Read(saveFolder + "data/" + *kept), old);

  ASSERT_TRUE(again.SavePlayers());
  EXPECT_FALSE(Restart().GetPlayer("Anna")->gameState.HasState("Found"));
}

TEST_F(GameManagerTest, DeletingPlayers) {
  CGameManager& gm = Manager();
  for (const char* name : {"Anna", "Boris", "Clara"}) ASSERT_TRUE(gm.AddPlayer(name));
  gm.GetPlayer("Anna")->preferences.musicVolume = 0.75f;
  ASSERT_TRUE(gm.SetCurrPlayer("Boris"));
  ASSERT_TRUE(gm.SavePlayers());
  ASSERT_TRUE(gm.SavePlayers());
  const std::string usersBefore = Read(UsersPath());
  host->calls.clear();

  EXPECT_FALSE(gm.DeletePlayer("boris"));  // names compare exactly
  ASSERT_TRUE(gm.DeletePlayer("Boris"));
  EXPECT_EQ(Names(gm), (Strings{"Anna", "Clara"}));
  // The first player left takes over, with its options.
  ASSERT_NE(gm.GetCurrPlayer(), nullptr);
  EXPECT_EQ(gm.GetCurrPlayer()->name, "Anna");
  EXPECT_EQ(host->calls, (Strings{"music 0.75", "sound 0.5", "fullscreen 1", "cursor 1"}));
  // The state file and its backup copy go at once; the players file waits
  // for the next save.
  EXPECT_FALSE(Exists(StatePath("Boris")));
  EXPECT_FALSE(Exists(StatePath("Boris") + ".bak"));
  EXPECT_EQ(Read(UsersPath()), usersBefore);

  ASSERT_TRUE(gm.DeletePlayer("Clara"));
  ASSERT_TRUE(gm.DeletePlayer("Anna"));
  EXPECT_EQ(gm.GetCurrPlayer(), nullptr);
  EXPECT_FALSE(gm.DeletePlayer("Anna"));
}

TEST_F(GameManagerTest, SelectingPlayers) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  ASSERT_TRUE(gm.SetCurrPlayer("Anna"));
  EXPECT_FALSE(gm.SetCurrPlayer("Nobody"));
  EXPECT_EQ(gm.GetCurrPlayer()->name, "Anna");
  EXPECT_TRUE(AnyStartsWith(WarningRows(), "There is no player \"Nobody\""));
  EXPECT_TRUE(gm.SetCurrPlayer(""));
  EXPECT_EQ(gm.GetCurrPlayer(), nullptr);
}

TEST_F(GameManagerTest, AFailedSaveIsReported) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  // A file where the data folder should be.
  port::os::paths::CreateFolders(saveFolder);
  Write(saveFolder + "data", "in the way");
  EXPECT_FALSE(gm.SavePlayers());
  EXPECT_TRUE(AnyStartsWith(ErrorRows(), "The players were not all saved"));
}

}  // namespace

namespace {

using manager_test::GameManagerTest;

ino_t Inode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A save writes the state files of the players that changed only; a file
// changed or removed by someone else since is written again.
TEST_F(GameManagerTest, ASaveWritesOnlyTheStateFilesThatChanged) {
  CGameManager& gm = Manager();
  for (const char* name : {"Anna", "Boris", "Clara"}) ASSERT_TRUE(gm.AddPlayer(name));
  ASSERT_TRUE(gm.SavePlayers());
  CGameManager& again = Restart();  // what was loaded counts as written
  const ino_t boris = Inode(StatePath("Boris")), anna = Inode(StatePath("Anna"));
  const std::string clara = Read(StatePath("Clara"));
  ASSERT_FALSE(clara.empty());
  ASSERT_NE(boris, 0u);

  again.GetPlayer("Anna")->gameState.SetState("Door", "open");
  port::os::paths::Remove(StatePath("Clara"));
  ASSERT_TRUE(again.SavePlayers());
  EXPECT_NE(Inode(StatePath("Anna")), anna);  // replaced
  EXPECT_EQ(Inode(StatePath("Boris")), boris);
  // (A removed file's inode may come back for the new one: its content tells.)
  EXPECT_EQ(Read(StatePath("Clara")), clara);

  // Damaged in place by someone else: the good content is written again.
  const std::string good = Read(StatePath("Boris"));
  Write(StatePath("Boris"), "<GameState>");
  ASSERT_TRUE(again.SavePlayers());
  EXPECT_EQ(Read(StatePath("Boris")), good);

  CGameManager& last = Restart();
  EXPECT_EQ(last.last_players_load_result_, "");
  EXPECT_EQ(Names(last), (std::vector<std::string>{"Anna", "Boris", "Clara"}));
  EXPECT_EQ(last.GetPlayer("Anna")->gameState.GetState("Door")->Values(), std::vector<std::string>{"open"});
}

}  // namespace
