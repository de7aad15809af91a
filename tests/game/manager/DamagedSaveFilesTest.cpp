#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "src/Base/GameManager/XmlChecksum.h"
#include "tests/game/manager/GameManagerTestSupport.h"

namespace {

using manager_test::GameManagerTest;
using Strings = std::vector<std::string>;

bool Contains(const Strings& list, const std::string& prefix) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

bool HasRow(const Strings& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; });
}

class DamagedSaveFiles : public GameManagerTest {
 protected:
  // Two saves: the first with Anna, who found the key; the second with Boris
  // added and Anna's lamp found. So each backup copy holds the first save.
  void SaveTwice() {
    CGameManager& gm = Manager();
    ASSERT_TRUE(gm.AddPlayer("Anna"));
    ASSERT_TRUE(gm.SetCurrPlayer("Anna"));
    gm.GetPlayer("Anna")->gameState.AddState("Found", "key");
    ASSERT_TRUE(gm.SavePlayers());
    ASSERT_TRUE(gm.AddPlayer("Boris"));
    gm.GetPlayer("Anna")->gameState.AddState("Found", "lamp");
    ASSERT_TRUE(gm.SavePlayers());
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
  }

  Strings Found(const CGameManager& gm, const std::string& name) {
    const auto record = gm.GetPlayer(name)->gameState.GetState("Found");
    return record ? record->Values() : Strings{};
  }
};

using manager_test::ReadFile;
using manager_test::WriteFile;
using Damage = std::function<void(const std::string& path)>;

struct DamageCase {
  const char* what;
  Damage damage;
};

std::vector<DamageCase> Damages() {
  return {
      {"one byte changed",
       [](const std::string& path) {
         std::string text = ReadFile(path);
         const auto at = text.find("Name=\"") + 6;
         text[at] ^= 0x01;
         WriteFile(path, text);
       }},
      {"truncated", [](const std::string& path) { WriteFile(path, ReadFile(path).substr(0, 40)); }},
      {"empty", [](const std::string& path) { WriteFile(path, ""); }},
      {"checksum removed",
       [](const std::string& path) {
         std::string text = ReadFile(path);
         const auto at = text.find("    <Checksum");
         WriteFile(path, text.substr(0, at) + text.substr(text.find('\n', at) + 1));
       }},
  };
}

TEST_F(DamagedSaveFiles, ADamagedPlayersFileWithoutBackupLosesNoStateFile) {
  for (const DamageCase& c : Damages()) {
    SCOPED_TRACE(c.what);
    SaveTwice();
    port::os::paths::Remove(UsersPath() + ".bak");
    c.damage(UsersPath());
    const std::string damaged = Read(UsersPath());

    CGameManager& gm = Restart();
    EXPECT_EQ(gm.last_players_load_result_, "profiles list corrupted");
    EXPECT_EQ(gm.GetProfilesCount(), 0);
    EXPECT_EQ(gm.GetCurrPlayer(), nullptr);
    EXPECT_TRUE(Contains(ErrorRows(), "The save file \"" + saveFolder + "data/users.xml\" is damaged"));

    // The damaged file is kept aside; a new list is written at the next
    // save, and the players' state files are still there.
    ASSERT_TRUE(gm.SavePlayers());
    const Strings files = DataFiles();
    const auto aside = std::find_if(files.begin(), files.end(),
                                    [](const std::string& f) { return f.rfind("users.xml.corrupt-", 0) == 0; });
    ASSERT_NE(aside, files.end()) << ::testing::PrintToString(files);
    EXPECT_EQ(Read(saveFolder + "data/" + *aside), damaged);
    EXPECT_TRUE(Exists(StatePath("Anna")));
    EXPECT_TRUE(Exists(StatePath("Boris")));

    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    for (const std::string& f : files) port::os::paths::Remove(saveFolder + "data/" + f);
  }
}

TEST_F(DamagedSaveFiles, ADamagedPlayersFileIsReadFromItsBackup) {
  SaveTwice();
  Damages()[0].damage(UsersPath());
  CGameManager& gm = Restart();
  // The list of the save before; the scripts still hear of the damage.
  EXPECT_EQ(gm.last_players_load_result_, "profiles list corrupted");
  EXPECT_EQ(Names(gm), Strings{"Anna"});
  ASSERT_NE(gm.GetCurrPlayer(), nullptr);
  EXPECT_EQ(gm.GetCurrPlayer()->name, "Anna");
  EXPECT_EQ(Found(gm, "Anna"), (Strings{"key", "lamp"}));

  // The players file holds the good list again.
  EXPECT_EQ(Restart().last_players_load_result_, "");
}

TEST_F(DamagedSaveFiles, ADamagedStateFileWithoutBackupDropsOnlyThatPlayer) {
  for (const DamageCase& c : Damages()) {
    SCOPED_TRACE(c.what);
    SaveTwice();
    port::os::paths::Remove(StatePath("Anna") + ".bak");
    c.damage(StatePath("Anna"));

    CGameManager& gm = Restart();
    EXPECT_EQ(gm.last_players_load_result_, "profile corrupted:Anna");
    EXPECT_EQ(Names(gm), Strings{"Boris"});
    // Anna was current: nobody is now, and the defaults apply.
    EXPECT_EQ(gm.GetCurrPlayer(), nullptr);
    EXPECT_EQ(host->calls, (Strings{"voice 0.5", "music 0.5", "sound 0.5", "fullscreen 1", "widescreen 0"}));
    EXPECT_TRUE(Contains(DataFiles(), "Anna_state.xml.corrupt-"));

    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    for (const std::string& f : DataFiles()) port::os::paths::Remove(saveFolder + "data/" + f);
  }
}

TEST_F(DamagedSaveFiles, ADamagedOrMissingStateFileIsReadFromItsBackup) {
  Damage missing = [](const std::string& path) { port::os::paths::Remove(path); };
  std::vector<DamageCase> cases = Damages();
  cases.push_back({"missing", missing});
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    SaveTwice();
    c.damage(StatePath("Anna"));

    CGameManager& gm = Restart();
    EXPECT_EQ(gm.last_players_load_result_, "profile corrupted:Anna");
    EXPECT_EQ(Names(gm), (Strings{"Anna", "Boris"}));
    ASSERT_NE(gm.GetCurrPlayer(), nullptr);
    EXPECT_EQ(gm.GetCurrPlayer()->name, "Anna");
    EXPECT_EQ(Found(gm, "Anna"), Strings{"key"});

    // Restored in place: the next start is clean even without a save.
    EXPECT_EQ(Restart().last_players_load_result_, "");
    EXPECT_EQ(Found(Manager(), "Anna"), Strings{"key"});

    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    for (const std::string& f : DataFiles()) port::os::paths::Remove(saveFolder + "data/" + f);
  }
}

TEST_F(DamagedSaveFiles, AMissingStateFileWithoutBackupDropsThePlayer) {
  SaveTwice();
  port::os::paths::Remove(StatePath("Boris"));
  port::os::paths::Remove(StatePath("Boris") + ".bak");
  CGameManager& gm = Restart();
  EXPECT_EQ(gm.last_players_load_result_, "profile corrupted:Boris");
  EXPECT_EQ(Names(gm), Strings{"Anna"});
  EXPECT_EQ(gm.GetCurrPlayer()->name, "Anna");
  EXPECT_TRUE(Contains(WarningRows(), "The player \"Boris\" is not loaded: its state file \"" + StatePath("Boris") +
                                          "\" is missing"))
      << ::testing::PrintToString(WarningRows());
}

// A players file edited by hand, or written before case twins were refused,
// may list one player twice. Both would read and write the one state file,
// and the second's stale copy would be written over the first's progress.
TEST_F(DamagedSaveFiles, APlayerListedTwiceIsLoadedOnceAndKeepsItsProgress) {
  struct Case {
    const char* twin;
    const char* current;
  };
  for (const Case& c : {Case{"Anna", "Anna"}, Case{"anna", "Anna"}, Case{"ANNA", "ANNA"}}) {
    SCOPED_TRACE(c.twin);
    SaveTwice();
    Kestrum::XMLDocument users("Players");
    auto profiles = std::make_shared<Kestrum::XMLDocument::XMLElement>("Profiles");
    profiles->AddAttribute("CurrentPlayer", c.current);
    for (const char* name : {"Anna", "Boris", c.twin}) {
      auto player = std::make_shared<Kestrum::XMLDocument::XMLElement>("Player");
      player->AddAttribute("Name", name);
      profiles->AddElement(player);
    }
    users.GetRootElement()->AddElement(profiles);
    Kestrum::AppendXmlChecksum(users, "Profiles");
    ASSERT_TRUE(users.Save(UsersPath()));

    CGameManager& gm = Restart();
    EXPECT_EQ(Names(gm), (Strings{"Anna", "Boris"}));
    EXPECT_EQ(gm.last_players_load_result_, "");
    // A current player named by the twin that was left out is none.
    EXPECT_EQ(gm.GetCurrPlayer() != nullptr, std::string(c.current) == "Anna");
    EXPECT_TRUE(Contains(WarningRows(), std::string("The players file lists the player \"") + c.twin +
                                            "\" after \"Anna\""));
    gm.GetPlayer("Anna")->gameState.AddState("Found", "candle");
    ASSERT_TRUE(gm.SavePlayers());

    CGameManager& again = Restart();
    EXPECT_EQ(Names(again), (Strings{"Anna", "Boris"}));
    EXPECT_EQ(Found(again, "Anna"), (Strings{"key", "lamp", "candle"}));
    Kestrum::CSingleton<CGameManager>::DestroyInstance();
    for (const std::string& f : DataFiles()) port::os::paths::Remove(saveFolder + "data/" + f);
  }
}

TEST_F(DamagedSaveFiles, EditsThatKeepTheContentPassTheCheck) {
  SaveTwice();
  std::string crlf;
  for (char c : Read(StatePath("Anna"))) crlf += c == '\n' ? std::string("\r\n\t") : std::string(1, c);
  Write(StatePath("Anna"), crlf);
  // A first Checksum without Value is passed over.
  std::string users = Read(UsersPath());
  users.insert(users.find("    <Checksum"), "    <Checksum/>\n");
  Write(UsersPath(), users);

  CGameManager& gm = Restart();
  EXPECT_EQ(gm.last_players_load_result_, "");
  EXPECT_EQ(Names(gm), (Strings{"Anna", "Boris"}));
  EXPECT_EQ(Found(gm, "Anna"), (Strings{"key", "lamp"}));
}

// A save cut short after its temporary files were written but before they
// replaced the files: the next start reads the last complete save.
TEST_F(DamagedSaveFiles, ASaveInterruptedBeforeTheRenameLosesNothing) {
  SaveTwice();
  const std::string users = Read(UsersPath());
  const std::string anna = Read(StatePath("Anna"));
  Write(UsersPath() + ".tmp", users.substr(0, users.size() / 2));
  Write(StatePath("Anna") + ".tmp", anna + "<Extra/>");

  CGameManager& gm = Restart();
  EXPECT_EQ(gm.last_players_load_result_, "");
  EXPECT_EQ(Found(gm, "Anna"), (Strings{"key", "lamp"}));
  gm.GetPlayer("Anna")->gameState.AddState("Found", "map");
  ASSERT_TRUE(gm.SavePlayers());

  CGameManager& again = Restart();
  EXPECT_EQ(again.last_players_load_result_, "");
  EXPECT_EQ(Found(again, "Anna"), (Strings{"key", "lamp", "map"}));
  EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(DamagedSaveFiles, AFileDamagedDuringTheGameNeverBecomesTheBackup) {
  SaveTwice();
  CGameManager& gm = Restart();
  const std::string goodBackup = Read(StatePath("Anna") + ".bak");
  Damages()[0].damage(StatePath("Anna"));
  const std::string damaged = Read(StatePath("Anna"));
  gm.GetPlayer("Anna")->gameState.AddState("Found", "map");
  ASSERT_TRUE(gm.SavePlayers());

  EXPECT_EQ(Read(StatePath("Anna") + ".bak"), goodBackup);
  const Strings files = DataFiles();
  const auto aside = std::find_if(files.begin(), files.end(),
                                  [](const std::string& f) { return f.rfind("Anna_state.xml.corrupt-", 0) == 0; });
  ASSERT_NE(aside, files.end()) << ::testing::PrintToString(files);
  EXPECT_EQ(Read(saveFolder + "data/" + *aside), damaged);
  EXPECT_EQ(Found(Restart(), "Anna"), (Strings{"key", "lamp", "map"}));
}

// A file that exists but cannot be read (here: a folder in its place) is a
// passing fault, not damage: nothing is set aside or overwritten.
TEST_F(DamagedSaveFiles, APlayersFileThatCannotBeReadIsNotOverwritten) {
  SaveTwice();
  const std::string users = Read(UsersPath());
  ASSERT_TRUE(port::os::paths::Rename(UsersPath(), mFolder + "users.xml"));
  ASSERT_TRUE(port::os::paths::CreateFolder(UsersPath()));
  CGameManager& gm = Restart();
  EXPECT_EQ(gm.last_players_load_result_, "profiles list corrupted");
  EXPECT_EQ(gm.GetProfilesCount(), 0);
  EXPECT_FALSE(gm.SavePlayers());
  EXPECT_TRUE(port::os::paths::IsFolder(UsersPath()));
  EXPECT_TRUE(HasRow(ErrorRows(), "could not be read at start, so it is not overwritten"));

  ASSERT_TRUE(port::os::paths::Remove(UsersPath()));
  ASSERT_TRUE(port::os::paths::Rename(mFolder + "users.xml", UsersPath()));
  EXPECT_EQ(Names(Restart()), (Strings{"Anna", "Boris"}));
}

// A state file that cannot be opened when the game saves (a folder in its
// place since the game started) is no damaged file: it is neither set aside
// nor reported as damaged, and the save says it failed.
TEST_F(DamagedSaveFiles, AStateFileThatCannotBeOpenedWhenSavingIsLeftAlone) {
  SaveTwice();
  CGameManager& gm = Restart();
  ASSERT_TRUE(port::os::paths::Rename(StatePath("Boris"), mFolder + "Boris"));
  ASSERT_TRUE(port::os::paths::CreateFolder(StatePath("Boris")));
  EXPECT_FALSE(gm.SavePlayers());
  EXPECT_TRUE(port::os::paths::IsFolder(StatePath("Boris")));
  EXPECT_FALSE(HasRow(ErrorRows(), "was damaged before it was saved again"));
  EXPECT_TRUE(HasRow(ErrorRows(), "The players were not all saved"));
}

TEST_F(DamagedSaveFiles, APlayerWhoseStateFileCannotBeReadKeepsTheProfile) {
  SaveTwice();
  ASSERT_TRUE(port::os::paths::Rename(StatePath("Boris"), mFolder + "Boris"));
  ASSERT_TRUE(port::os::paths::CreateFolder(StatePath("Boris")));
  CGameManager& gm = Restart();
  EXPECT_EQ(gm.last_players_load_result_, "profile corrupted:Boris");
  EXPECT_EQ(Names(gm), Strings{"Anna"});
  ASSERT_TRUE(gm.SavePlayers());

  ASSERT_TRUE(port::os::paths::Remove(StatePath("Boris")));
  ASSERT_TRUE(port::os::paths::Rename(mFolder + "Boris", StatePath("Boris")));
  CGameManager& again = Restart();
  EXPECT_EQ(again.last_players_load_result_, "");
  EXPECT_EQ(Names(again), (Strings{"Anna", "Boris"}));
}

}  // namespace
