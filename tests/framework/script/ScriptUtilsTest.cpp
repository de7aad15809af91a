/*
 * Checks the engine's script utilities against fixed tables of inputs and expected results: path
 * splitting, string splitting with and without kept separators, spline position keys, folder and
 * tools-folder scans, and the build stamp. Table tests run every row under SCOPED_TRACE, so a
 * failure names its input. The spline tests pass small effector structs that supply only a nested
 * SKey type and SetKeys. The folder tests create files under a fresh temporary folder and compare
 * the results against paths written with backslashes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "Kestrum/Core/Constants.h"
#include "Kestrum/Core/ScriptSizeLimits.h"
#include "Kestrum/Core/ScriptUtils.h"
#include "port/os/Paths.h"
#include "port/testing/Headless.h"

namespace {

using Strings = std::vector<std::string>;

// One row gives a path and what each of five path functions returns for it. The lowercase key
// turns every slash into a backslash and lowercases the whole path, so "a//b.txt" keeps both
// separators as "a\\\\b.txt".
struct PathCase {
  const char* path;
  const char* extension;  // ExtractFileExtention
  const char* name;       // ExtractFileName
  const char* folder;     // ExtractFilePath
  const char* lowerKey;   // MakePathLowerCase
  const char* dotExtension;  // PathExtension
};

TEST(ScriptUtils, PathFunctions) {
  // Only the last dot of the last component splits off the extension, so "b.c.png" has the name
  // "b.c". ".hidden" has an empty name. ExtractFilePath keeps the path's own separators and keeps
  // "/" for a root file. A trailing slash leaves an empty name.
  const PathCase cases[] = {
      {"a/b.c.png", "png", "b.c", "a", "a\\b.c.png", ".png"},
      {"Data\\Tex\\Logo.PNG", "PNG", "Logo", "Data\\Tex", "data\\tex\\logo.png", ".PNG"},
      {"a\\b", "", "b", "a", "a\\b", ""},
      {"dir/x.", "", "x", "dir", "dir\\x.", "."},
      {"dir/.hidden", "hidden", "", "dir", "dir\\.hidden", ".hidden"},
      {"plain", "", "plain", "", "plain", ""},
      {"/root.lua", "lua", "root", "/", "\\root.lua", ".lua"},
      {"a//b.txt", "txt", "b", "a", "a\\\\b.txt", ".txt"},
      {"a/b/", "", "", "a/b", "a\\b\\", ""},
      {"", "", "", "", "", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Kestrum::ExtractFileExtention(c.path), c.extension);
    EXPECT_EQ(Kestrum::ExtractFileName(c.path), c.name);
    EXPECT_EQ(Kestrum::ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(Kestrum::MakePathLowerCase(c.path), c.lowerKey);
    EXPECT_EQ(Kestrum::PathExtension(c.path), c.dotExtension);
  }
}

// Empty pieces from adjacent delimiters or a leading delimiter are dropped, but a trailing one is
// kept: "a," gives "a" and "". Empty text gives one empty piece, and no delimiters gives the whole
// text.
TEST(ScriptUtils, ExplodeString) {
  const struct {
    const char* text;
    const char* delimiters;
    Strings pieces;
  } cases[] = {
      {"a,,b", ",", {"a", "b"}},
      {"a,", ",", {"a", ""}},
      {",a", ",", {"a"}},
      {"", ",", {""}},
      {"a b", "", {"a b"}},
      {"one two;three", " ;", {"one", "two", "three"}},
      {"  spaced  words ", " ", {"spaced", "words", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Kestrum::ExplodeString(c.text, c.delimiters), c.pieces);
  }
}

// Each piece keeps the separator that ends it and the space that begins the next. The whole text's
// outer spaces are trimmed, and "Wait..." stays one piece. With no separators, or with only
// spaces, there are no pieces.
TEST(ScriptUtils, SplitKeepingSeparators) {
  const Strings sentenceEnds = {".", "!", "?", "..."};
  const struct {
    const char* text;
    Strings separators;
    Strings pieces;
  } cases[] = {
      {"  Hello. World!  ", sentenceEnds, {"Hello.", " World!"}},
      {"Wait... What? Yes", sentenceEnds, {"Wait...", " What?", " Yes"}},
      {"No end", sentenceEnds, {"No end"}},
      {"a.b", {}, {}},
      {"   ", sentenceEnds, {}},
      {"x, y; z", {";", ","}, {"x,", " y;", " z"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Kestrum::SplitKeepingSeparators(c.text, c.separators), c.pieces);
  }
}

struct Point {
  float x, y;
};

struct RecordingEffector {
  struct Key {
    int track;
    float time, value;
  };
  struct SKey {
    float time, value;
  };
  void SetKeys(int track, const std::vector<SKey>& set) {
    for (const SKey& key : set) keys.push_back({track, key.time, key.value});
  }
  std::vector<Key> keys;
};

// The expected values follow a cubic Bézier that starts at the first point, ends at the third
// argument and uses the second and fourth as controls. At k = 1, t = 0.25, so x = 3·0.25²·0.75·100
// + 0.25³·100 = 15.625.
TEST(ScriptUtils, MakePositionKeysBySpline) {
  RecordingEffector effector;
  const Point p0{0, 0}, p1{0, 100}, p3{100, 100}, p2{100, 0};
  Kestrum::MakePositionKeysBySpline(&effector, p0, p1, p3, p2, 4, 2.0f, 0.5f);

  // There are steps + 1 keys per track, 5 here, with all the x keys (track 1) before all the y
  // keys (track 2).
  ASSERT_EQ(effector.keys.size(), 10u);
  const float expectedX[] = {0, 15.625f, 50, 84.375f, 100};
  const float expectedY[] = {0, 43.75f, 50, 56.25f, 100};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const auto& x = effector.keys[k];
    const auto& y = effector.keys[5 + k];
    EXPECT_EQ(x.track, 1);
    EXPECT_EQ(y.track, 2);
    // Times start at 0.5 and rise by 2.0 / 4 = 0.5 per step.
    EXPECT_FLOAT_EQ(x.time, 0.5f + 0.5f * k);
    EXPECT_FLOAT_EQ(y.time, x.time);
    EXPECT_NEAR(x.value, expectedX[k], 1e-3);
    EXPECT_NEAR(y.value, expectedY[k], 1e-3);
  }

}

// Counts keys in a place that outlives the effector, so that keys set
// through a null effector would show.
struct CountingEffector {
  struct SKey {
    float time, value;
  };
  // The counter is static, so it carries over between tests; the next test expects it to start at
  // zero.
  static int keys;
  void SetKeys(int, const std::vector<SKey>& set) { keys += static_cast<int>(set.size()); }
};
int CountingEffector::keys = 0;

TEST(ScriptUtils, MakePositionKeysBySplineOnNoEffectorSetsNothing) {
  const Point p{0, 0};
  CountingEffector effector;
  // Two steps give 3 keys on each of two tracks, 6 in all.
  Kestrum::MakePositionKeysBySpline(&effector, p, p, p, p, 2, 1.0f, 0.0f);
  EXPECT_EQ(CountingEffector::keys, 6);
  Kestrum::MakePositionKeysBySpline(static_cast<CountingEffector*>(nullptr), p, p, p, p, 2, 1.0f, 0.0f);
  EXPECT_EQ(CountingEffector::keys, 6);
}

TEST(ScriptUtils, MakePositionKeysBySplineRefusesMoreStepsThanAnEffectorCanUse) {
  const Point p{0, 0};
  CountingEffector effector;
  const int before = CountingEffector::keys;
  // One step past the limit, and INT_MAX, are both refused outright, so not even a partial set of
  // keys is added.
  Kestrum::MakePositionKeysBySpline(&effector, p, p, p, p, Kestrum::script_limits::kMaxSplineSteps + 1, 1.0f, 0.0f);
  Kestrum::MakePositionKeysBySpline(&effector, p, p, p, p, std::numeric_limits<int>::max(), 1.0f, 0.0f);
  EXPECT_EQ(CountingEffector::keys, before);
  Kestrum::MakePositionKeysBySpline(&effector, p, p, p, p, Kestrum::script_limits::kMaxSplineSteps, 1.0f, 0.0f);
  // Exactly the limit is accepted, giving kMaxSplineSteps + 1 keys on each of the two tracks.
  EXPECT_EQ(CountingEffector::keys, before + 2 * (Kestrum::script_limits::kMaxSplineSteps + 1));
}

// Each byte of the text is looked at a few times, however many delimiters or
// pieces there are.
TEST(ScriptUtils, SplittingIsLinearInTheText) {
  // The megabyte delimiter string shares no byte with the text, so the result is one piece. A cost
  // that grew with delimiters times text would show up here as a slow test.
  const std::string text(1 << 20, 'a');
  EXPECT_EQ(Kestrum::ExplodeString(text, std::string(1 << 20, 'b')), Strings{text});
  std::string sentences;
  for (int i = 0; i < 100000; ++i) sentences += "a.";
  EXPECT_EQ(Kestrum::SplitKeepingSeparators(sentences, {"!", ".", "?"}).size(), 100000u);
}

// Touch creates any missing folders and then the file, using forward slashes on disk; Windows
// gives the backslash form that the utilities return.
class ScriptUtilsFolders : public ::testing::Test {
 protected:
  void SetUp() override { root = port::testing::MakeTempFolder("utils"); }
  void Touch(const std::string& relative) {
    std::string native = root + relative;
    std::replace(native.begin(), native.end(), '\\', '/');
    port::os::paths::CreateFolders(native.substr(0, native.rfind('/')));
    std::ofstream(native) << "x";
  }
  std::string Windows(std::string path) const {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }
  std::string root;
};

TEST_F(ScriptUtilsFolders, ParseDirectoryListsFilesOrEverythingInNameOrder) {
  Touch("b.txt");
  Touch("A.png");
  Touch("sub/inner.txt");
  // Even without a trailing separator, ParseDirectory returns full paths and lists files only.
  // ParseDirectoryEx with true also lists the subfolder.
  const std::string folder = root.substr(0, root.size() - 1);  // without the trailing separator

  EXPECT_EQ(Kestrum::ParseDirectory(folder), (Strings{Windows(root + "A.png"), Windows(root + "b.txt")}));
  EXPECT_EQ(Kestrum::ParseDirectoryEx(root, true),
            (Strings{Windows(root + "A.png"), Windows(root + "b.txt"), Windows(root + "sub")}));
  EXPECT_TRUE(Kestrum::ParseDirectory(root + "missing").empty());
  // Folder and file checks ignore case: "SUB" and "Inner.TXT" both match.
  EXPECT_TRUE(Kestrum::IsDirectory(root + "SUB"));
  EXPECT_FALSE(Kestrum::IsDirectory(root + "b.txt"));
  EXPECT_TRUE(Kestrum::IsFileExists(root + "sub\\Inner.TXT"));
  EXPECT_FALSE(Kestrum::IsFileExists(root + "sub\\other.txt"));
}

TEST_F(ScriptUtilsFolders, ParseToolsDirectory) {
  Touch("tools/Key.item/invicon.png");
  Touch("tools/Key.item/WndIcon.png");
  Touch("tools/Key.item/EmptyIcon.png");
  Touch("tools/Lamp/InvIcon.png");
  Touch("tools/Lamp/WndIcon.jpg");
  Touch("tools/Lamp/InvGrayIcon.png");
  Touch("tools/Lamp/InvShadowIcon.png");
  Touch("tools/OnlyInventory/InvIcon.png");
  Touch("tools/Custom/Small.png");
  Touch("tools/Custom/Big.png");
  Touch("tools/loose.png");
  const std::string tools = root + "tools";
  const std::string win = Windows(tools);

  // Only folders holding both an inventory and a window icon count, so OnlyInventory, Custom and
  // the loose file are left out. A ".item" suffix is dropped from the tool name, and icon names
  // match regardless of case.
  const std::vector<Kestrum::SToolInfo> found = Kestrum::ParseToolsDirectory(tools);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].toolName, "Key");
  EXPECT_EQ(found[0].toolInvPath, win + "\\Key.item\\invicon.png");
  EXPECT_EQ(found[0].toolWindowPath, win + "\\Key.item\\WndIcon.png");
  EXPECT_EQ(found[0].toolEmptyPath, win + "\\Key.item\\EmptyIcon.png");
  EXPECT_EQ(found[0].toolInvGrayPath, found[0].toolInvPath) << "gray falls back to the inventory image";
  EXPECT_EQ(found[0].toolInvShadowPath, found[0].toolInvPath) << "shadow falls back to gray";
  EXPECT_EQ(found[1].toolName, "Lamp");
  EXPECT_EQ(found[1].toolWindowPath, win + "\\Lamp\\WndIcon.jpg");
  EXPECT_EQ(found[1].toolInvGrayPath, win + "\\Lamp\\InvGrayIcon.png");
  EXPECT_EQ(found[1].toolInvShadowPath, win + "\\Lamp\\InvShadowIcon.png");

  // Results are kept per exact folder text, so the custom icon names passed here have no effect.
  const auto again = Kestrum::ParseToolsDirectory(tools, "Small", "Big");
  ASSERT_EQ(again.size(), 2u) << "the first scan of a folder is kept";
  EXPECT_EQ(again[0].toolName, "Key");

  // The trailing backslash makes a different text, so the folder is scanned again with "Small" and
  // "Big" as the icon names.
  const std::string custom = root + "tools\\";  // another text: scanned anew
  const auto withKeys = Kestrum::ParseToolsDirectory(custom, "Small", "Big");
  ASSERT_EQ(withKeys.size(), 1u);
  EXPECT_EQ(withKeys[0].toolName, "Custom");
  EXPECT_TRUE(Kestrum::ParseToolsDirectory(root + "missing").empty());
}

TEST(GlobalConstants, BuildStampIsTheCompileTimeInTheLogForm) {
  // Day name, month name, day of month padded with a space, time, then a four-digit year.
  const std::regex form(R"((Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\d )"
                        R"(\d\d:\d\d:\d\d \d{4})");
  EXPECT_TRUE(std::regex_match(Kestrum::BuildStamp(), form)) << Kestrum::BuildStamp();
}

}  // namespace
