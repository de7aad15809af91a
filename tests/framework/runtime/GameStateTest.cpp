/*
 * Tests the game-state store directly: named states hold lists of string values under tags, and
 * the store writes them to XML, reads them back and falls back to a backup copy. Contents and
 * Values flatten a store into plain containers, so two stores or one state can be compared by
 * value. FileTest supplies the temporary folder mFolder, file helpers and the error and warning
 * rows taken from the log.
 */
#include <map>
#include <string>
#include <vector>

#include "Kestrum/Saving/GameState.h"
#include "tests/framework/runtime/RuntimeTestSupport.h"

namespace {

using Kestrum::CGameState;
using Kestrum::CGameStateRecord;
using Kestrum::DEFAULT_TAG_NAME;
using runtime_test::FileTest;

// Tag → state → values, for comparing two stores by content.
std::map<std::string, std::map<std::string, std::vector<std::string>>> Contents(const CGameState& store) {
  std::map<std::string, std::map<std::string, std::vector<std::string>>> contents;
  for (const auto& [tag, states] : store.GetTags()) {
    auto& out = contents[tag];
    for (const auto& [state, record] : states) out[state] = record->Values();
  }
  return contents;
}

// A missing state or tag gives an empty list rather than null, so removed states compare cleanly.
std::vector<std::string> Values(CGameState& store, const std::string& state, const std::string& tag = DEFAULT_TAG_NAME) {
  const auto record = store.GetState(state, tag);
  return record ? record->Values() : std::vector<std::string>{};
}

TEST_F(FileTest, StatesHoldListsOfValues) {
  CGameState store("");
  store.AddState("door", "open");
  // An equal value is appended again: door holds open twice in the default tag and once under
  // Other.
  store.AddState("door", "open");
  store.AddState("door", "open", "Other");
  EXPECT_EQ(store.GetState("door")->GetSize(), 2);
  EXPECT_TRUE(ErrorRows().empty());

  // Setting a state of several values is a script fault: logged, and only
  // the first value is replaced.
  store.SetState("door", "shut");
  // Traced: {open, open} has its first entry replaced, giving {shut, open}.
  EXPECT_EQ(Values(store, "door"), (std::vector<std::string>{"shut", "open"}));
  const auto errors = ErrorRows();
  ASSERT_EQ(errors.size(), 1u);
  // The row must begin with the failed condition's text.
  EXPECT_EQ(errors[0].rfind("Assertion failed: (rec.GetSize() == 1)<br>", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("(86) "), std::string::npos) << errors[0];

  store.SetState("lamp", "on");
  // Setting a single-value state replaces that value and adds no error row, so the count stays at
  // 1.
  store.SetState("lamp", "off");
  EXPECT_EQ(Values(store, "lamp"), std::vector<std::string>{"off"});
  EXPECT_EQ(ErrorRows().size(), 1u);

  store.AddState("door", "open");
  // Door is {shut, open, open} here; every open goes, and the return value is the count left, 1.
  EXPECT_EQ(store.RemoveStateValue("door", "open"), 1);
  EXPECT_EQ(Values(store, "door"), std::vector<std::string>{"shut"});
  // Removing the last value drops the state from its tag, while the same name under Other stays.
  EXPECT_EQ(store.RemoveStateValue("door", "shut"), 0);
  EXPECT_FALSE(store.HasState("door"));
  EXPECT_TRUE(store.HasState("door", "Other"));

  // States that do not exist.
  EXPECT_EQ(store.GetState("door"), nullptr);
  // Unlike RemoveState, removing a value from an unknown tag does not create the tag.
  EXPECT_EQ(store.RemoveStateValue("none", "x", "NoTag"), 0);
  EXPECT_FALSE(store.HasState("none", "NoTag"));
  EXPECT_EQ(store.GetTags().count("NoTag"), 0u);
  // Indexes past either end read as an empty string.
  EXPECT_EQ(store.GetState("lamp")->Get(1), "");
  EXPECT_EQ(store.GetState("lamp")->Get(-1), "");
}

TEST(GameState, ClearAndRemoveStateKeepTheirTag) {
  CGameState store("");
  store.AddState("a", "1");
  store.AddState("b", "2", "Other");
  // Clearing one tag empties it but keeps its entry, while Clear() with no argument removes every
  // tag.
  store.Clear(DEFAULT_TAG_NAME);
  EXPECT_EQ(store.GetTags().count(DEFAULT_TAG_NAME), 1u);
  EXPECT_FALSE(store.HasState("a"));
  EXPECT_TRUE(store.HasState("b", "Other"));
  store.Clear();
  EXPECT_TRUE(store.GetTags().empty());
  // RemoveState of a missing state still creates its tag.
  store.RemoveState("missing", "Fresh");
  EXPECT_EQ(store.GetTags().count("Fresh"), 1u);
  // An empty tag name clears all tags, as Clear() does.
  store.Clear("");
  EXPECT_TRUE(store.GetTags().empty());
}

TEST_F(FileTest, SavedFilesAreInNameOrderWithOneElementPerValue) {
  CGameState store(mFolder + "kept.xml");
  store.AddState("zebra", "z", "b-tag");
  store.AddState("beta", "3");
  store.AddState("alpha", "1");
  store.AddState("beta", "1");
  store.AddState("beta", "2");
  store.AddState("x", "y", "a-tag");
  store.RemoveState("x", "a-tag");  // an empty tag
  // The file is read back at sub/state.xml, so Save takes the backslash as a separator and the sub
  // folder comes to exist.
  const std::string path = mFolder + "sub\\state.xml";
  ASSERT_TRUE(store.Save(path));
  // Saving elsewhere leaves the store's own path at kept.xml.
  EXPECT_EQ(store.GetPath(), mFolder + "kept.xml");
  // Tags come in name order (Default, a-tag, b-tag) and states by name within a tag. Each value is
  // its own State element, in the order it was added, and an empty tag is a self-closing element.
  EXPECT_EQ(Read(mFolder + "sub/state.xml"),
            "<GameState>\n"
            "    <Data>\n"
            "        <Tags>\n"
            "            <Tag Name=\"Default\">\n"
            "                <State Name=\"alpha\" Value=\"1\"/>\n"
            "                <State Name=\"beta\" Value=\"3\"/>\n"
            "                <State Name=\"beta\" Value=\"1\"/>\n"
            "                <State Name=\"beta\" Value=\"2\"/>\n"
            "            </Tag>\n"
            "            <Tag Name=\"a-tag\"/>\n"
            "            <Tag Name=\"b-tag\">\n"
            "                <State Name=\"zebra\" Value=\"z\"/>\n"
            "            </Tag>\n"
            "        </Tags>\n"
            "    </Data>\n"
            "</GameState>");

  // Loading keeps the empty tag and beta's value order, and the store's path is the one it was
  // built from.
  CGameState loaded(path);
  EXPECT_EQ(loaded.GetTags().size(), 3u);
  EXPECT_EQ(Values(loaded, "beta"), (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_EQ(loaded.GetTags().at("a-tag").size(), 0u);
  EXPECT_EQ(loaded.GetPath(), path);

  // WriteXml writes to the store's own path, kept.xml.
  ASSERT_TRUE(store.WriteXml());
  EXPECT_TRUE(Exists(mFolder + "kept.xml"));
}

TEST_F(FileTest, ValuesWithCharactersThatNeedEscapingReadBackUnchanged) {
  // Quotes, ampersand, angle brackets, apostrophe, edge spaces, a CRLF pair and a literal entity;
  // the empty text is filed under tag t instead of an empty tag name.
  const std::vector<std::string> awkward = {"say \"hi\"", "fish & chips", "<tag>", "it's", " padded ", "two\r\nlines",
                                            "&amp;", ""};
  CGameState store("");
  for (const std::string& text : awkward) store.AddState(text, text, text.empty() ? "t" : text);
  const std::string path = mFolder + "awkward.xml";
  ASSERT_TRUE(store.Save(path));
  CGameState loaded(path);
  // The round trip must match exactly, with no warning logged for any of the values.
  EXPECT_EQ(Contents(loaded), Contents(store));
  EXPECT_TRUE(WarningRows().empty());
}

TEST_F(FileTest, LoadReadsAnyTagElementAndSkipsWhatItCannotRead) {
  const std::string path = mFolder + "hand.xml";
  // Only the Data element with that exact case is read; the lower-case data and its Ignored tag
  // are passed over. Any child of Tags is read as a tag and any child of a tag as a state,
  // whatever its element name. A tag without Name is dropped with its states, and a state without
  // Name is dropped, while one without Value gets an empty value.
  Write(path,
        "<Anything><data><Tags><Tag Name=\"Ignored\"><State Name=\"a\" Value=\"1\"/></Tag></Tags></data>"
        "<Data><Other/><Tags>"
        "<Group Name=\"G\"><Entry Name=\"s\" Value=\"v\"/><State Name=\"s\" Value=\"w\"/></Group>"
        "<Tag Name=\"Empty\"/>"
        "<Tag><State Name=\"lost\" Value=\"with its tag\"/></Tag>"
        "<Tag Name=\"Partial\"><State Value=\"no name\"/><State Name=\"no value\"/></Tag>"
        "</Tags></Data></Anything>");
  CGameState store("");
  store.AddState("old", "gone");
  // Load replaces the whole content, so the earlier old state is gone.
  ASSERT_TRUE(store.Load(path));
  EXPECT_FALSE(store.HasState("old"));
  EXPECT_EQ(store.GetTags().count("Ignored"), 0u);
  EXPECT_EQ(Values(store, "s", "G"), (std::vector<std::string>{"v", "w"}));
  EXPECT_EQ(store.GetTags().at("Empty").size(), 0u);
  EXPECT_EQ(Values(store, "no value", "Partial"), std::vector<std::string>{""});
  EXPECT_EQ(store.GetTags().at("Partial").size(), 1u);
  EXPECT_EQ(store.GetTags().size(), 3u);
  const auto warnings = WarningRows();
  ASSERT_EQ(warnings.size(), 1u);
  // The skipped elements are reported together in one warning.
  EXPECT_NE(warnings[0].find("3 elements"), std::string::npos) << warnings[0];
}

TEST_F(FileTest, AFileThatCannotBeReadLeavesTheStoreAlone) {
  CGameState store("");
  store.AddState("kept", "yes");
  // A missing file fails quietly with no log row, while a damaged one fails with one error row;
  // both leave the content as it was.
  EXPECT_FALSE(store.Load(mFolder + "missing.xml"));
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_TRUE(WarningRows().empty());

  Write(mFolder + "damaged.xml", "<GameState><Data>");
  EXPECT_FALSE(store.Load(mFolder + "damaged.xml"));
  EXPECT_EQ(Values(store, "kept"), std::vector<std::string>{"yes"});
  EXPECT_EQ(ErrorRows().size(), 1u);
}

TEST_F(FileTest, ADamagedFileIsReadFromItsBackupCopy) {
  const std::string path = mFolder + "player_state.xml";
  CGameState store("");
  store.AddState("level", "1");
  ASSERT_TRUE(store.Save(path));
  store.SetState("level", "2");
  ASSERT_TRUE(store.Save(path));
  // Cut off inside an attribute value, the file no longer parses.
  Write(path, "<GameState><Data><Tags><Tag Name=\"Default\"><State Name=\"level\" Value=\"3");

  CGameState loaded(path);
  // The second save moved the first file's content into the backup, so the value read is 1, not 2,
  // with a warning and no error.
  EXPECT_EQ(Values(loaded, "level"), std::vector<std::string>{"1"});
  EXPECT_EQ(WarningRows().size(), 1u);
  EXPECT_TRUE(ErrorRows().empty());

  // Saving again keeps the good copy rather than the damaged file.
  loaded.SetState("level", "4");
  ASSERT_TRUE(loaded.WriteXml());
  CGameState again(path);
  EXPECT_EQ(Values(again, "level"), std::vector<std::string>{"4"});
  EXPECT_NE(Read(path + ".bak").find("Value=\"1\""), std::string::npos);
}

}  // namespace
