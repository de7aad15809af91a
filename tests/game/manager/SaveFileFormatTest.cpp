/*
 * Checks the on-disk form of the players file and the player state files: the checksum function
 * against fixed vectors and its stored decimal text, the exact bytes a save writes, and that files
 * in older forms still load. The expected files are built from the same text pieces as the
 * checksum vectors, so each checksum in a saved file can be matched to the text it covers, which
 * is the text inside the root at its own indentation. The preferences reader and writer are also
 * tested directly on a hand-built document, including how flags and unknown children are read.
 */
#include <cstdint>
#include <string>

#include "src/Base/GameManager/PlayerPreferencesXml.h"
#include "src/Base/GameManager/XmlChecksum.h"
#include "tests/game/manager/GameManagerTestSupport.h"

namespace {

using Kestrum::ComputeTextChecksum;
using Kestrum::ComputeXmlChecksum;
using Kestrum::XMLDocument;
using manager_test::GameManagerTest;

// The Profiles element at its own indentation, as it appears inside the players file once the
// root's indent is taken off; the save test expects its checksum vector's stored text in that
// file.
const char kProfilesText[] =
    "<Profiles CurrentPlayer=\"Anna\">\n"
    "    <Player Name=\"Anna\"/>\n"
    "    <Player Name=\"Boris\"/>\n"
    "</Profiles>";

// The Preferences block a player with default options gets, indented as a child of Data.
const char kDefaultPreferences[] =
    "    <Preferences>\n"
    "        <MusicVolume>0.5</MusicVolume>\n"
    "        <SoundVolume>0.5</SoundVolume>\n"
    "        <VoiceVolume>0.5</VoiceVolume>\n"
    "        <Fullscreen>1</Fullscreen>\n"
    "        <Widescreem>0</Widescreem>\n"
    "        <CustomCursor>1</CustomCursor>\n"
    "    </Preferences>\n";

// Anna's Data element as the save test writes it: the repeated Visited state stays two entries in
// the order added, and the default preferences follow the tags.
std::string AnnasData() {
  return std::string(
             "<Data>\n"
             "    <Tags>\n"
             "        <Tag Name=\"Default\">\n"
             "            <State Name=\"ChosedPlayMode\" Value=\"Regular\"/>\n"
             "            <State Name=\"Visited\" Value=\"Hall\"/>\n"
             "            <State Name=\"Visited\" Value=\"Menu\"/>\n"
             "        </Tag>\n"
             "    </Tags>\n") +
         kDefaultPreferences + "</Data>";
}

// Every line but the first indented once more, for the text inside a root.
std::string Indented(const std::string& text) {
  // Example: "<a>\n</a>" becomes "    <a>\n    </a>"; the texts here end without a newline, so no
  // blanks are left at the end.
  std::string out = "    ";
  for (char c : text) {
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

// Each case ties a text to its checksum and to the decimal text stored in a file, which is the
// checksum read as a signed 32-bit number: 0xFB515711 is stored as "-78555375", while 0x23659019
// stays "593858585". Checking both directions keeps writing and reading in step.
TEST(XmlChecksum, KnownVectorsAndTheirStoredText) {
  struct Case {
    std::string text;
    uint32_t checksum;
    const char* stored;
  } cases[] = {
      {"abc", 0xFB515711u, "-78555375"},
      // A byte above 0x7F counts as negative.
      {"\xe9", 0x9E3779A2u, "-1640531550"},
      {AnnasData(), 0x23659019u, "593858585"},
      {kProfilesText, 0xE70E02EEu, "-418512146"},
      {"<Profiles/>", 0xCE336600u, "-835492352"},
      {std::string("<Data>\n    <Tags/>\n") + kDefaultPreferences + "</Data>", 0xBFFA0C0Eu, "-1074131954"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComputeTextChecksum(c.text), c.checksum) << c.text;
    EXPECT_EQ(Kestrum::ChecksumToText(c.checksum), c.stored);
    EXPECT_EQ(Kestrum::ChecksumFromText(c.stored), c.checksum);
  }
  // A null document gives all bits set rather than the checksum of any text.
  EXPECT_EQ(ComputeXmlChecksum(nullptr), 0xFFFFFFFFu);
  // Text that is no 32-bit number.
  EXPECT_EQ(Kestrum::ChecksumFromText("4294967295"), 0u);
  EXPECT_EQ(Kestrum::ChecksumFromText("junk"), 0u);
}

TEST_F(GameManagerTest, FilesAreWrittenInTheStoredFormWithTheirChecksums) {
  CGameManager& gm = Manager();
  ASSERT_TRUE(gm.AddPlayer("Anna"));
  ASSERT_TRUE(gm.AddPlayer("Boris"));
  ASSERT_TRUE(gm.SetCurrPlayer("Anna"));
  Kestrum::CGameState& state = gm.GetPlayer("Anna")->gameState;
  state.AddState("Visited", "Hall");
  state.AddState("Visited", "Menu");
  state.SetState("ChosedPlayMode", "Regular");
  ASSERT_TRUE(gm.SavePlayers());

  // The Checksum element follows the indented Profiles text, yet its value is the one the table
  // gives for the unindented text: the checksum covers the element as written at its own level.
  EXPECT_EQ(Read(UsersPath()), "<Players>\n" + Indented(kProfilesText) +
                                   "\n    <Checksum Value=\"-418512146\"/>\n</Players>");
  EXPECT_EQ(Read(StatePath("Anna")), "<GameState>\n" + Indented(AnnasData()) +
                                          "\n    <Checksum Value=\"593858585\"/>\n</GameState>");
  // Boris has no states, so his Data holds an empty Tags element ahead of the default preferences.
  EXPECT_EQ(Read(StatePath("Boris")),
            "<GameState>\n" + Indented(std::string("<Data>\n    <Tags/>\n") + kDefaultPreferences + "</Data>") +
                "\n    <Checksum Value=\"-1074131954\"/>\n</GameState>");
}

// Files written before '<' and control characters in values were escaped
// hold them as they are, and their checksums were taken over that form.
TEST_F(GameManagerTest, FilesWrittenWithTheFormerEscapingStayGood) {
  // The value mixes '<', a tab, a line break and a control byte, all written raw in the hand-made
  // file below, as the former form held them.
  const std::string value = "<3\tone\ntwo\x01";
  const std::string data = "<Data>\n    <Tags>\n        <Tag Name=\"Default\">\n"
                           "            <State Name=\"Note\" Value=\"" + value + "\"/>\n"
                           "        </Tag>\n    </Tags>\n" + std::string(kDefaultPreferences) + "</Data>";
  const std::string profiles = "<Profiles>\n    <Player Name=\"Anna\"/>\n</Profiles>";
  port::os::paths::CreateFolders(saveFolder + "data/");
  Write(UsersPath(), "<Players>\n" + Indented(profiles) + "\n    <Checksum Value=\"" +
                         Kestrum::ChecksumToText(ComputeTextChecksum(profiles)) + "\"/>\n</Players>");
  // Not indented: that would put blanks into the value's line break.
  Write(StatePath("Anna"), "<GameState>\n" + data + "\n<Checksum Value=\"" +
                               Kestrum::ChecksumToText(ComputeTextChecksum(data)) + "\"/>\n</GameState>");

  CGameManager& gm = Restart();
  EXPECT_EQ(gm.last_players_load_result_, "");
  ASSERT_NE(gm.GetPlayer("Anna"), nullptr);
  // The raw value comes back byte for byte, and the checksum taken over the raw text is accepted.
  EXPECT_EQ(gm.GetPlayer("Anna")->gameState.GetState("Note")->Values(), std::vector<std::string>{value});
  EXPECT_TRUE(ErrorRows().empty()) << ::testing::PrintToString(ErrorRows());

  // Saved again (a change makes it written) in the current form, it still
  // reads back the same.
  gm.GetPlayer("Anna")->preferences.voiceVolume = 0.25f;
  // A save rewrites only the state files of players that changed, so the volume change above is
  // what puts Anna's file into the current escaped form.
  ASSERT_TRUE(gm.SavePlayers());
  // A control character other readers refuse even as a reference stands as
  // a private-use character of the UTF-8 file.
  EXPECT_NE(Read(StatePath("Anna")).find("Value=\"&lt;3&#9;one&#10;two\xEE\x80\x81\""), std::string::npos);
  // An empty complaint means the outside XML reader took the rewritten file as it is.
  EXPECT_EQ(XmlReaderComplaint(StatePath("Anna")), "");
  CGameManager& again = Restart();
  EXPECT_EQ(again.last_players_load_result_, "");
  // After a restart the escaped form reads back to the very same value.
  EXPECT_EQ(again.GetPlayer("Anna")->gameState.GetState("Note")->Values(), std::vector<std::string>{value});
}

// Names are code-page text. Written before, they stood in the files as
// code-page bytes, which other XML readers refuse; now they are written so
// that any reader takes them, and both kinds of file load with every name
// exact and every checksum good. A player's state file is named by the
// name's UTF-8 form: a script's UTF-8 emoji is four code-page characters,
// and so four characters in the file's name.
TEST_F(GameManagerTest, NamesBeyondAsciiAreWrittenForEveryReaderAndReadBackExactly) {
  // The game holds these names as code-page bytes; cafeFile and emojiFile are the UTF-8 forms of
  // the same names, which name the state files and are what an outside reader sees.
  const std::string cafe = "caf\xE9", emoji = "\xF0\x9F\x98\x80";
  const std::string cafeFile = "caf\xC3\xA9", emojiFile = "\xC3\xB0\xC5\xB8\xCB\x9C\xE2\x82\xAC";
  const std::string profiles = "<Profiles CurrentPlayer=\"" + cafe + "\">\n    <Player Name=\"" + cafe + "\"/>\n</Profiles>";
  const std::string data = "<Data>\n    <Tags>\n        <Tag Name=\"Default\">\n"
                           "            <State Name=\"Visited\" Value=\"Caf\xE9 hall\"/>\n"
                           "        </Tag>\n    </Tags>\n" + std::string(kDefaultPreferences) + "</Data>";
  port::os::paths::CreateFolders(saveFolder + "data/");
  Write(UsersPath(), "<Players>\n" + Indented(profiles) + "\n    <Checksum Value=\"" +
                         Kestrum::ChecksumToText(ComputeTextChecksum(profiles)) + "\"/>\n</Players>");
  // The hand-written state file is put under the UTF-8 form of the name, where the load looks for
  // it.
  Write(StatePath(cafeFile), "<GameState>\n" + Indented(data) + "\n    <Checksum Value=\"" +
                                 Kestrum::ChecksumToText(ComputeTextChecksum(data)) + "\"/>\n</GameState>");

  CGameManager& gm = Restart();
  EXPECT_EQ(gm.last_players_load_result_, "");
  EXPECT_EQ(Names(gm), std::vector<std::string>{cafe});
  // Adding the emoji player makes the save write a second state file under its UTF-8 name, and the
  // new state makes the cafe file be rewritten in the current form.
  ASSERT_TRUE(gm.AddPlayer(emoji));
  gm.GetPlayer(cafe)->gameState.AddState("Visited", "Menu");
  ASSERT_TRUE(gm.SavePlayers());
  for (const std::string& path : {UsersPath(), StatePath(cafeFile), StatePath(emojiFile)}) {
    EXPECT_EQ(XmlReaderComplaint(path), "") << path;
  }
  // Attributes read by the outside reader come out in UTF-8, while the game itself reads back the
  // code-page bytes checked after the restart.
  EXPECT_EQ(XmlReaderValue(UsersPath(), "string(/Players/Profiles/@CurrentPlayer)"), "caf\xC3\xA9");
  EXPECT_EQ(XmlReaderValue(UsersPath(), "string(/Players/Profiles/Player[2]/@Name)"), emojiFile);
  EXPECT_EQ(XmlReaderValue(StatePath(cafeFile), "string(//State[1]/@Value)"), "Caf\xC3\xA9 hall");

  CGameManager& again = Restart();
  EXPECT_EQ(again.last_players_load_result_, "");
  // The loaded player keeps its place ahead of the one added since.
  EXPECT_EQ(Names(again), (std::vector<std::string>{cafe, emoji}));
  ASSERT_NE(again.GetCurrPlayer(), nullptr);
  EXPECT_EQ(again.GetCurrPlayer()->name, cafe);
  // The visit from the hand-written file comes first, then the one added before the save.
  EXPECT_EQ(again.GetPlayer(cafe)->gameState.GetState("Visited")->Values(),
            (std::vector<std::string>{"Caf\xE9 hall", "Menu"}));
  EXPECT_TRUE(ErrorRows().empty()) << ::testing::PrintToString(ErrorRows());
}

// With no players, the Profiles element is empty and has no CurrentPlayer attribute; its checksum
// matches the "<Profiles/>" vector in the table above.
TEST_F(GameManagerTest, NoPlayersGiveAnEmptyProfilesElement) {
  ASSERT_TRUE(Manager().SavePlayers());
  EXPECT_EQ(Read(UsersPath()),
            "<Players>\n    <Profiles/>\n    <Checksum Value=\"-835492352\"/>\n</Players>");
}

TEST(PlayerPreferencesXml, ValuesReadAndWritten) {
  XMLDocument document("GameState");
  auto data = std::make_shared<XMLDocument::XMLElement>("Data");
  document.GetRootElement()->AddElement(data);
  Kestrum::PlayerPreferences written;
  written.musicVolume = 0.8f;
  written.soundVolume = 1.0f;
  written.voiceVolume = 0.0f;
  written.fullScreen = false;
  written.widescreen = true;
  Kestrum::WritePlayerPreferences(document, written);
  // Floats are written with enough digits (0.800000012) for reading to give back exactly 0.8f,
  // whole values lose their fraction, and CustomCursor is written at its default of 1 although it
  // was never set.
  EXPECT_EQ(data->GetString(""),
            "<Data>\n    <Preferences>\n        <MusicVolume>0.800000012</MusicVolume>\n"
            "        <SoundVolume>1</SoundVolume>\n        <VoiceVolume>0</VoiceVolume>\n"
            "        <Fullscreen>0</Fullscreen>\n        <Widescreem>1</Widescreem>\n"
            "        <CustomCursor>1</CustomCursor>\n    </Preferences>\n</Data>");

  Kestrum::PlayerPreferences read;
  Kestrum::ReadPlayerPreferences(document, read);
  EXPECT_EQ(read.musicVolume, 0.8f);
  EXPECT_EQ(read.soundVolume, 1.0f);
  EXPECT_EQ(read.voiceVolume, 0.0f);
  EXPECT_FALSE(read.fullScreen);
  EXPECT_TRUE(read.widescreen);
  EXPECT_TRUE(read.customCursor);

  // Flags as words or numbers; unknown and missing children leave the value.
  struct Case {
    const char* text;
    bool flag;
  } flags[] = {{"true", true}, {"false", false}, {"2", true}, {"0", false}, {"0.5", true}, {"yes", false}};
  for (const Case& c : flags) {
    XMLDocument hand("GameState");
    auto handData = std::make_shared<XMLDocument::XMLElement>("Data");
    auto prefs = std::make_shared<XMLDocument::XMLElement>("Preferences");
    auto widescreen = std::make_shared<XMLDocument::XMLElement>("Widescreem");
    widescreen->SetText(c.text);
    auto unknown = std::make_shared<XMLDocument::XMLElement>("Brightness");
    unknown->SetText("7");
    prefs->AddElement(widescreen);
    prefs->AddElement(unknown);
    handData->AddElement(prefs);
    hand.GetRootElement()->AddElement(handData);
    Kestrum::PlayerPreferences p;
    // Starting from the opposite value shows that each case is read, not left as it was.
    p.widescreen = !c.flag;
    Kestrum::ReadPlayerPreferences(hand, p);
    EXPECT_EQ(p.widescreen, c.flag) << c.text;
    // The missing MusicVolume keeps its default of 0.5, and the unknown Brightness child changes
    // nothing.
    EXPECT_EQ(p.musicVolume, 0.5f);
  }
}

}  // namespace
