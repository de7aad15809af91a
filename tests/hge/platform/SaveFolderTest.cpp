#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "PlatformFixtures.h"
#include "platform/GameLog.h"
#include "platform/SaveFolder.h"
#include "platform/SaveProblemNotice.h"
#include "port/os/fake/RecordingMessageBox.h"
#include "port/os/fake/TempSpecialFolders.h"
#include "port/testing/FileSizeLimit.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"

namespace {

namespace fs = std::filesystem;
using port::os::SpecialFolder;

const std::string kSub = "Narvelo Game Studios\\Ombrisca - Teralune\\CE\\";
const std::string kSubNative = "Narvelo Game Studios/Ombrisca - Teralune/CE/";

class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_->folders = &folders_;
    logFolder_ = port::testing::MakeTempFolder("savefolder-log");
    GameLog::Instance().SetFolder(logFolder_);
  }

  // A folder no one can create, not even root: its parent is a regular file.
  std::string Unwritable() {
    const std::string root = port::testing::MakeTempFolder("blocked");
    platform_test::WriteFile(root + "file", "x");
    return root + "file/appdata/";
  }

  int WarningRows() {
    return platform_test::CountOf(platform_test::ReadFile(logFolder_ + "Log.html"),
                                  "Warning:</FONT>\n\t\t</STRONG></FONT>Unable to find suitable folder to save data.");
  }

  port::testing::ScopedServices services_;
  port::os::fake::TempSpecialFolders folders_;
  std::string logFolder_;
};

TEST_F(SaveFolderTest, TakesTheFirstWritableCandidateInOrder) {
  struct Case {
    const char* what;
    bool roaming, common, local;
    SpecialFolder chosen;
  } cases[] = {
      {"all writable", true, true, true, SpecialFolder::AppData},
      {"roaming blocked", false, true, true, SpecialFolder::CommonAppData},
      {"roaming and common blocked", false, false, true, SpecialFolder::LocalAppData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port::os::fake::TempSpecialFolders fresh;
    if (!c.roaming) fresh.folders[SpecialFolder::AppData] = Unwritable();
    if (!c.common) fresh.folders[SpecialFolder::CommonAppData] = Unwritable();
    if (!c.local) fresh.folders[SpecialFolder::LocalAppData] = Unwritable();
    folders_ = fresh;
    const std::string found = FindSaveFolder(kSub, ".");
    EXPECT_EQ(folders_.folders[c.chosen] + kSubNative, found);
    EXPECT_TRUE(fs::is_directory(found));
    EXPECT_FALSE(fs::exists(found + "writetest.dat"));
    EXPECT_EQ(0, WarningRows());
  }
}

TEST_F(SaveFolderTest, NoneWritableGivesTheFallbackAsAFolderAndOneWarning) {
  for (SpecialFolder kind : {SpecialFolder::AppData, SpecialFolder::CommonAppData, SpecialFolder::LocalAppData}) {
    folders_.folders[kind] = Unwritable();
  }
  EXPECT_EQ("./", FindSaveFolder(kSub, "."));
  EXPECT_EQ(1, WarningRows());
  EXPECT_EQ("fallback/", FindSaveFolder(kSub, "fallback/"));
  EXPECT_EQ("", FindSaveFolder(kSub, ""));

  folders_.folders[SpecialFolder::CommonAppData] = "";  // no such folder on this system
  EXPECT_EQ("", GetSpecialFolderWithSubfolder(SpecialFolder::CommonAppData, kSub));
}

// A save folder that cannot be used moves the players' files elsewhere: the
// log says which folder was passed over and why.
TEST_F(SaveFolderTest, AFolderPassedOverLeavesARowSayingWhy) {
  folders_.folders[SpecialFolder::AppData] = Unwritable();
  const std::string refused = folders_.folders[SpecialFolder::AppData] + kSubNative;
  EXPECT_EQ(folders_.folders[SpecialFolder::CommonAppData] + kSubNative, FindSaveFolder(kSub, "."));
  const std::string log = platform_test::ReadFile(logFolder_ + "Log.html");
  EXPECT_EQ(1, platform_test::CountOf(log, "Warning:</FONT>\n\t\t</STRONG></FONT>The save folder \"" + refused +
                                               "\" cannot be used: it cannot be made: Not a directory"))
      << log;

  // A full disk: nothing more can be written, the log included, so its rows
  // go to stderr, here a pipe (no file could take them either).
  port::os::fake::TempSpecialFolders fresh;
  folders_ = fresh;
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const int savedStderr = dup(2);
  dup2(pipeEnds[1], 2);
  close(pipeEnds[1]);
  {
    port::testing::FileSizeLimit full(0);
    FindSaveFolder(kSub, ".");
    std::fflush(stderr);
  }
  dup2(savedStderr, 2);
  close(savedStderr);
  std::string rows;
  char block[4096];
  for (ssize_t n; (n = read(pipeEnds[0], block, sizeof block)) > 0;) rows.append(block, static_cast<size_t>(n));
  close(pipeEnds[0]);
  EXPECT_NE(rows.find("Warning: The save folder \"" + folders_.folders[SpecialFolder::AppData] + kSubNative +
                      "\" cannot be used: a file cannot be written in it: File too large"),
            std::string::npos)
      << rows;
  EXPECT_NE(rows.find("Warning: The save folder \"" + folders_.folders[SpecialFolder::LocalAppData] + kSubNative +
                      "\" cannot be used"),
            std::string::npos);
}

// The players' files stay where they are: a folder that holds them and
// cannot be written is kept, and the player is told that saves will fail;
// one passed over because they cannot be read is told too, with the folder
// used instead. A folder without them is passed over as before.
TEST_F(SaveFolderTest, AFolderHoldingThePlayersFilesIsNotPassedOverSilently) {
  struct Case {
    const char* what;
    bool holdsPlayers, playersReadable;
    SpecialFolder chosen;
    std::string box;  // "" for none; "<folder>" stands for the roaming one, "<used>" for the common one
  } cases[] = {
      {"players' files that can be read", true, true, SpecialFolder::AppData,
       "Saving/Your progress cannot be saved in the folder \"<folder>\": Is a directory.\nThe game goes on and "
       "saves again as soon as it can; what you do until then is lost if the game ends first."},
      {"players' files that cannot be read", true, false, SpecialFolder::CommonAppData,
       "Saving/The players' files in the folder \"<folder>\" cannot be read: Is a directory.\nThe game keeps its "
       "files in the folder \"<used>\" instead, apart from them."},
      {"no players' files", false, false, SpecialFolder::CommonAppData, ""},
  };
  port::os::fake::RecordingMessageBox boxes;
  services_->messageBox = &boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    port::os::fake::TempSpecialFolders fresh;
    folders_ = fresh;
    SaveProblemNotice::Instance().Reset();
    boxes.shown.clear();
    // The write probe's file cannot be made there: a folder is in its place.
    const std::string roaming = folders_.folders[SpecialFolder::AppData] + kSubNative;
    fs::create_directories(roaming + "writetest.dat");
    fs::create_directories(roaming + "data");
    if (c.holdsPlayers && c.playersReadable) platform_test::WriteFile(roaming + "data/users.xml", "<Players/>");
    if (c.holdsPlayers && !c.playersReadable) fs::create_directories(roaming + "data/users.xml");

    EXPECT_EQ(FindSaveFolder(kSub, ".", "data\\users.xml"), folders_.folders[c.chosen] + kSubNative);
    std::vector<std::string> shown;
    for (const auto& box : boxes.shown) shown.push_back(box.title + "/" + box.text);
    std::string box = c.box;
    for (const auto& [mark, folder] : {std::pair<std::string, std::string>{"<folder>", roaming},
                                       {"<used>", folders_.folders[SpecialFolder::CommonAppData] + kSubNative}}) {
      if (box.find(mark) != std::string::npos) box.replace(box.find(mark), mark.size(), folder);
    }
    EXPECT_EQ(shown, box.empty() ? std::vector<std::string>{} : std::vector<std::string>{box});
  }
  SaveProblemNotice::Instance().Reset();
}

TEST_F(SaveFolderTest, WriteProbe) {
  const std::string folder = port::testing::MakeTempFolder("probe");
  EXPECT_TRUE(IsFolderWritable(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_FALSE(IsFolderWritable(folder + "missing/"));
  EXPECT_TRUE(CreateDirectoryPath(folder + "a\\b/c"));
  EXPECT_TRUE(fs::is_directory(folder + "a/b/c"));
}

}  // namespace
