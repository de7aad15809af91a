#include "port/os/Paths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "port/os/AtomicFile.h"
#include "port/testing/Headless.h"

namespace port::os::paths {
namespace {

void Touch(const std::string& native, const std::string& content = "x") {
  std::ofstream(native) << content;
}

std::string ReadAll(FILE* f) {
  std::string s;
  if (!f) return s;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ApplicationFolder();
    app_ = testing::MakeTempFolder("app");
    SetApplicationFolder(app_);
  }
  void TearDown() override { SetApplicationFolder(saved_); }
  std::string app_;
  std::string saved_;
};

TEST_F(PathsTest, MatchesEveryComponentIgnoringCaseWithEitherSeparator) {
  ASSERT_TRUE(CreateFolders(app_ + "Data/Textures/UI"));
  Touch(app_ + "Data/Textures/UI/Button_Big.PNG", "png");
  const char* spellings[] = {
      "Data/Textures/UI/Button_Big.PNG",   // exact
      "data\\textures\\ui\\button_big.png",  // the texture cache's key
      "DATA/textures\\Ui/BUTTON_big.png",
      "./data/x/../textures/ui/button_big.png",
  };
  for (const char* s : spellings) {
    SCOPED_TRACE(s);
    EXPECT_EQ(NativePath(s), app_ + "Data/Textures/UI/Button_Big.PNG");
    EXPECT_TRUE(Exists(s));
    EXPECT_EQ(ReadAll(OpenFile(s, "rb")), "png");
  }
  EXPECT_TRUE(IsFolder("data\\TEXTURES"));
  EXPECT_FALSE(IsFolder("data\\textures\\ui\\button_big.png"));
  // Absolute paths start with '/'.
  EXPECT_EQ(NativePath(app_ + "data/textures"), app_ + "Data/Textures");
}

TEST_F(PathsTest, NewFilesKeepTheirSpellingUnderMatchedFolders) {
  ASSERT_TRUE(CreateFolder("Saves"));
  FILE* f = OpenFile("saves\\NewGame.XML", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("<x/>", f);
  std::fclose(f);
  EXPECT_EQ(ReadAll(std::fopen((app_ + "Saves/NewGame.XML").c_str(), "rb")), "<x/>");
  // The folder changed after its listing was cached; the new file is found.
  EXPECT_EQ(NativePath("SAVES/newgame.xml"), app_ + "Saves/NewGame.XML");
  EXPECT_EQ(NativePath("saves/missing/deeper.txt"), app_ + "Saves/missing/deeper.txt");
}

TEST_F(PathsTest, CaseTwinsResolveToTheFirstByBytes) {
  Touch(app_ + "readme.txt", "lower");
  Touch(app_ + "README.txt", "upper");
  Touch(app_ + "ReadMe.txt", "mixed");
  EXPECT_EQ(ReadAll(OpenFile("readme.txt", "rb")), "lower");  // exact wins
  EXPECT_EQ(ReadAll(OpenFile("Readme.TXT", "rb")), "upper");  // 'R' 'E' sorts first
}

// The listing kept for case-insensitive look-ups follows this process's own
// changes to a folder without reading it again; what it answers must still
// be what the folder holds.
TEST_F(PathsTest, LookUpsFollowOwnChangesToAFolder) {
  ASSERT_TRUE(CreateFolders(app_ + "Saves/"));
  EXPECT_EQ(NativePath("saves/none.xml"), app_ + "Saves/none.xml");  // the folder's listing is read
  FILE* made = OpenFile("Saves/Made.xml", "wb");
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  ASSERT_TRUE(ReplaceFile("Saves/Replaced.xml", std::string("r")));
  ASSERT_TRUE(CreateFolder("Saves/Sub"));
  Touch(app_ + "Saves/Moved.xml");
  ASSERT_TRUE(Rename("Saves/Moved.xml", "Saves/Renamed.xml"));
  Touch(app_ + "Saves/Gone.xml");
  ASSERT_TRUE(Remove("saves/gone.XML"));
  struct Case {
    const char* asked;
    const char* found;
  } cases[] = {
      {"saves/made.xml", "Saves/Made.xml"},   {"SAVES/REPLACED.XML", "Saves/Replaced.xml"},
      {"saves/sub/", "Saves/Sub/"},           {"saves/renamed.xml", "Saves/Renamed.xml"},
      {"saves/moved.xml", "Saves/moved.xml"}, {"saves/gone.xml", "Saves/gone.xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(NativePath(c.asked), app_ + c.found) << c.asked;

  // Of two case twins the first by bytes is found; removing it uncovers the
  // other.
  Touch(app_ + "Saves/twin.xml");
  Touch(app_ + "Saves/Twin.xml");
  EXPECT_EQ(NativePath("saves/TWIN.xml"), app_ + "Saves/Twin.xml");
  ASSERT_TRUE(Remove("Saves/Twin.xml"));
  EXPECT_EQ(NativePath("saves/TWIN.xml"), app_ + "Saves/twin.xml");
}

TEST_F(PathsTest, ListingsAreSortedAndFiltered) {
  for (const char* n : {"b.lua", "A.lua", "a.LUA", "c.txt", "noext", "_x.lua"}) Touch(app_ + n);
  ASSERT_TRUE(CreateFolder("Levels"));
  ASSERT_TRUE(CreateFolder("levels2.lua"));
  auto names = [](const std::vector<FolderEntry>& v) {
    std::vector<std::string> out;
    for (const auto& e : v) out.push_back(e.name + (e.isFolder ? "/" : ""));
    return out;
  };
  using V = std::vector<std::string>;
  // Folded to lower case '_' comes before the letters; "A.lua" and "a.LUA" tie
  // and go by bytes.
  EXPECT_EQ(names(ListFolder("*.lua", kFiles)), (V{"_x.lua", "A.lua", "a.LUA", "b.lua"}));
  EXPECT_EQ(names(ListFolder("?.lua", kFilesAndFolders)), (V{"A.lua", "a.LUA", "b.lua"}));
  EXPECT_EQ(names(ListFolder("*.*", kFolders)), (V{"./", "../", "Levels/", "levels2.lua/"}));
  EXPECT_EQ(names(ListFolder("*.*", kFiles)),
            (V{"_x.lua", "A.lua", "a.LUA", "b.lua", "c.txt", "noext"}));
  EXPECT_EQ(names(ListFolder("LEVELS*", kFolders)), (V{"Levels/", "levels2.lua/"}));
  errno = 0;
  EXPECT_TRUE(ListFolder("nowhere\\*.*").empty());
  EXPECT_EQ(errno, ENOENT);
}

TEST(WildcardTest, MatchesLikeWindows) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},          {"*.*", "dotless", true},
      {"*.*", "a.b.c", true},           {"*.txt", "A.TXT", true},
      {"*.txt", "a.txt.bak", false},    {"?", "ab", false},
      {"a?c", "abc", true},             {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},       {"name.*", "name", true},
      {"save??.xml", "save01.xml", true}, {"", "x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

TEST_F(PathsTest, ResolveUnderRefusesPathsLeavingTheRoot) {
  ASSERT_TRUE(CreateFolders("Save/Player"));
  const struct {
    const char* path;
    bool ok;
  } cases[] = {
      {"player\\state.xml", true}, {"a/../b.xml", true},     {"./x", true},
      {"..\\x", false},            {"a/../../x", false},     {"/etc/passwd", false},
      {"\\x", false},              {"", false},
  };
  for (const auto& c : cases) {
    std::string native;
    EXPECT_EQ(ResolveUnder("save", c.path, native), c.ok) << c.path;
  }
  std::string native;
  ASSERT_TRUE(ResolveUnder("save", "PLAYER/state.xml", native));
  EXPECT_EQ(native, app_ + "Save/Player/state.xml");
}

TEST_F(PathsTest, FileOperationsReportErrno) {
  ASSERT_TRUE(CreateFolders("One\\Two\\Three"));
  EXPECT_TRUE(IsFolder("one/two/three"));
  EXPECT_TRUE(CreateFolders("ONE/two"));  // existing levels are fine
  Touch(app_ + "One/file.txt", "abc");
  EXPECT_TRUE(Rename("one\\FILE.txt", "one\\Renamed.txt"));
  EXPECT_EQ(ReadAll(OpenFile("one/renamed.TXT", "rb")), "abc");
  EXPECT_TRUE(Remove("ONE/renamed.txt"));
  EXPECT_FALSE(Exists("one/renamed.txt"));
  errno = 0;
  EXPECT_FALSE(Remove("one/renamed.txt"));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(OpenFile("missing/file.txt", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  // A regular file in the way: ENOTDIR even for root.
  errno = 0;
  Touch(app_ + "blocker");
  EXPECT_FALSE(CreateFolders("blocker/sub"));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_FALSE(Remove("one"));  // not empty
}

TEST_F(PathsTest, NonUtf8AndOverLongPathsAreRefusedWhole) {
  const std::string longName(300, 'n');
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {"caf\xE9.txt", EILSEQ},                   // a code-page byte, not UTF-8
      {"dir/\xC3(.txt", EILSEQ},                  // a broken sequence
      {longName + ".txt", ENAMETOOLONG},         // one name longer than a folder entry
      {std::string(5000, 'a') + "/x", ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    errno = 0;
    EXPECT_EQ(OpenFile(c.path, "wb"), nullptr) << c.path.substr(0, 40);
    EXPECT_EQ(errno, c.error) << c.path.substr(0, 40);
    EXPECT_EQ(NativePath(c.path), "");
    EXPECT_FALSE(CreateFolders(c.path));
    EXPECT_TRUE(ListFolder(c.path + "/*").empty());
  }
  // Nothing was created under a shortened or re-coded name.
  for (const FolderEntry& entry : ListFolder("*")) {
    EXPECT_TRUE(entry.name == "." || entry.name == "..") << entry.name;
  }
  // UTF-8 names are fine.
  FILE* f = OpenFile("caf\xC3\xA9.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(Exists("CAF\xC3\xA9.TXT"));
}

// A path a message shows is in the game's code page, as every text of the
// game's is: the game log and the boxes hold no UTF-8 of their own.
TEST_F(PathsTest, APathForMessagesIsInTheGamesCodePage) {
  ASSERT_TRUE(CreateFolders(app_ + "Caf\xC3\xA9"));
  const struct {
    std::string path;
    std::string shown;
  } cases[] = {
      {"caf\xC3\xA9/x.xml", app_ + "Caf\xE9/x.xml"},              // resolved, as it is named
      {"/tmp/\xD0\x94\xD0\xBE\xD0\xBC\\x", "/tmp/???/x"},  // characters the code page lacks
      {"bad\xFF/x", "bad?/x"},                                    // a name that is not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayPath(c.path), c.shown) << c.path;
}

}  // namespace
}  // namespace port::os::paths
