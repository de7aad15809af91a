#include <algorithm>
#include <string>
#include <vector>

#include "src/Base/GameManager/PlayerName.h"
#include "src/Base/GameManager/XmlChecksum.h"
#include "tests/game/manager/GameManagerTestSupport.h"

namespace {

using manager_test::GameManagerTest;
using Strings = std::vector<std::string>;

bool AnyContains(const Strings& list, const std::string& part) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Names the player can type or a script can pass: those that name a file
// inside the save folder are kept exactly, the others are refused with a
// message and write nothing.
TEST_F(GameManagerTest, PlayerNames) {
  struct Case {
    std::string name;
    const char* fileName;  // null: refused
  } cases[] = {
      {"Anna \"Nan\" O'Hara", "Anna \"Nan\" O'Hara"},
      {"Tom & Jerry <3>", "Tom & Jerry <3>"},
      {"R\xE9mi", "R\xC3\xA9mi"},  // code-page letter, UTF-8 in the file name
      {"a..b", "a..b"},
      {Repeat("x", 160), nullptr},
      {Repeat("\xE9", 80), nullptr},
      {"", nullptr},
      {".", nullptr},
      {"..", nullptr},
      {"../Anna", nullptr},
      {"a/b", nullptr},
      {"a\\b", nullptr},
      {"tab\there", nullptr},
      {std::string("nul\0x", 5), nullptr},
      {"\x81", nullptr},  // a code-page byte that is a control character
      {Repeat("x", 161), nullptr},
      {Repeat("\xE9", 81), nullptr},
  };
  cases[4].fileName = cases[4].name.c_str();
  const std::string longUtf8 = Repeat("\xC3\xA9", 80);
  cases[5].fileName = longUtf8.c_str();

  CGameManager& gm = Manager();
  Strings accepted;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.name));
    const bool added = gm.AddPlayer(c.name);
    EXPECT_EQ(added, c.fileName != nullptr);
    if (added) {
      accepted.push_back(c.name);
    } else {
      EXPECT_TRUE(AnyContains(WarningRows(), "Cannot add the player")) << ::testing::PrintToString(WarningRows());
    }
  }
  ASSERT_TRUE(gm.SetCurrPlayer("R\xE9mi"));
  for (const std::string& name : accepted) gm.GetPlayer(name)->gameState.SetState("name", name);
  ASSERT_TRUE(gm.SavePlayers());

  Strings expectedFiles{"users.xml"};
  for (const Case& c : cases) {
    if (c.fileName != nullptr) expectedFiles.push_back(std::string(c.fileName) + "_state.xml");
  }
  Strings files = DataFiles();
  std::sort(files.begin(), files.end());
  std::sort(expectedFiles.begin(), expectedFiles.end());
  EXPECT_EQ(files, expectedFiles);
  // No file outside the data folder, no folder inside it.
  EXPECT_TRUE(port::os::paths::ListFolder(saveFolder + "*", port::os::paths::kFiles).empty());
  for (const auto& entry : port::os::paths::ListFolder(saveFolder + "data/*", port::os::paths::kFolders)) {
    EXPECT_TRUE(entry.name == "." || entry.name == "..") << entry.name;
  }

  CGameManager& again = Restart();
  EXPECT_EQ(again.last_players_load_result_, "");
  EXPECT_EQ(Names(again), accepted);
  EXPECT_EQ(again.GetCurrPlayer()->name, "R\xE9mi");
  for (const std::string& name : accepted) {
    EXPECT_EQ(again.GetPlayer(name)->gameState.GetState("name")->Values(), Strings{name});
  }
}

// The checksum is no protection against a deliberate edit: a players file
// naming a player outside the save folder can pass it. Such a player is
// dropped without its file being read.
TEST_F(GameManagerTest, APlayersFileCannotLeadOutOfTheSaveFolder) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("evil"));
  gm.GetPlayer("evil")->gameState.SetState("read", "yes");
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  ASSERT_TRUE(gm.SavePlayers());
  std::rename(StatePath("evil").c_str(), (saveFolder + "evil_state.xml").c_str());

  Kestrum::XMLDocument users("Players");
  auto profiles = std::make_shared<Kestrum::XMLDocument::XMLElement>("Profiles");
  profiles->AddAttribute("CurrentPlayer", "../evil");
  for (const char* name : {"../evil", "Anna"}) {
    auto player = std::make_shared<Kestrum::XMLDocument::XMLElement>("Player");
    player->AddAttribute("Name", name);
    profiles->AddElement(player);
  }
  users.GetRootElement()->AddElement(profiles);
  Kestrum::AppendXmlChecksum(users, "Profiles");
  ASSERT_TRUE(users.Save(UsersPath()));

  CGameManager& again = Restart();
  EXPECT_EQ(again.last_players_load_result_, "profile corrupted:../evil");
  EXPECT_EQ(Names(again), Strings{"Anna"});
  EXPECT_EQ(again.GetCurrPlayer(), nullptr);
  ASSERT_TRUE(again.SavePlayers());
  EXPECT_TRUE(Exists(saveFolder + "evil_state.xml"));
}

}  // namespace
