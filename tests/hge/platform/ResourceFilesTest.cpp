/*
 * Tests how the engine resolves application paths, reads and writes ini values, loads resources
 * from attached zip packs or the disk, and lists folders. Each test gets a fresh temporary
 * application folder, set before the engine is created and restored after it is released. The
 * engine's log goes to app.log in that folder, so tests can read it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlatformFixtures.h"
#include "hge/HGE.h"
#include "hge/HGE_Impl.h"
#include "port/os/Paths.h"
#include "port/testing/Headless.h"

namespace {

namespace fs = std::filesystem;
using platform_test::ReadFile;
using platform_test::WriteFile;

class ResourceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedApp_ = port::os::paths::ApplicationFolder();
    app_ = port::testing::MakeTempFolder("resources-app");
    port::os::paths::SetApplicationFolder(app_);
    hge_ = static_cast<HGE_Impl*>(CreateEngine(ENGINE_VERSION));
    ASSERT_TRUE(hge_);
    hge_->SetStringState(LogFile, "app.log");
  }
  void TearDown() override {
    if (hge_) hge_->Release();
    port::os::paths::SetApplicationFolder(savedApp_);
  }

  // Loads a resource as text; "<null>" when it fails.
  std::string Load(const char* name) {
    // The size is seeded with a nonzero value so that a failed load can be checked to reset it to
    // 0.
    uint32_t size = 12345;
    void* data = hge_->LoadResourceFile(name, &size);
    if (!data) {
      EXPECT_EQ(0u, size);
      return "<null>";
    }
    // The buffer holds exactly size bytes with no terminator, so the string is built with an
    // explicit length.
    std::string text(static_cast<const char*>(data), size);
    hge_->FreeResourceFile(data);
    return text;
  }

  // MakeAppPath returns backslash separators, so expected paths built from app_ are converted the
  // same way.
  std::string Backslashed(std::string path) {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }

  HGE_Impl* hge_ = nullptr;
  std::string savedApp_, app_;
};

TEST_F(ResourceFilesTest, MakeAppPath) {
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"data/Font/main.fnt", Backslashed(app_) + "data\\Font\\main.fnt"},
      {"/abs/x", "\\abs\\x"},
      {"\\abs\\x", "\\abs\\x"},
      {"C:/x/y", "C:\\x\\y"},
  };
  // Relative names are joined to the application folder. Names starting with a slash, a backslash
  // or a drive letter are kept as they are and only have their separators converted.
  for (const Case& c : cases) EXPECT_EQ(c.path, hge_->MakeAppPath(c.name)) << c.name;
  // A null name gives the application folder itself.
  EXPECT_EQ(Backslashed(app_), hge_->MakeAppPath(nullptr));
}

TEST_F(ResourceFilesTest, IniValuesAndDefaults) {
  // Without an ini file: defaults, and nothing is written anywhere.
  hge_->WriteIniInt("SYSTEM", "Windowed", 1);
  EXPECT_EQ(7, hge_->ReadIniInt("SYSTEM", "Windowed", 7));
  EXPECT_STREQ("dflt", hge_->ReadIniString("SYSTEM", "Windowed", "dflt"));

  WriteFile(app_ + "App.INI",
            "[SYSTEM]\r\nText=abc\r\nEmpty=\r\nLead=12abc\r\nComma=1,5\r\nLong=" + std::string(300, 'L') + "\r\n");
  // The file on disk is App.INI. The last check confirms that no second, lower-case file was
  // created.
  hge_->SetStringState(IniFile, "app.ini");  // found whatever its case
  hge_->WriteIniInt("SYSTEM", "Windowed", -3);
  hge_->WriteIniFloat("SYSTEM", "MusicVolume", 0.8f);
  hge_->WriteIniString("SYSTEM", "Name", "Ada Lovelace");
  struct IntCase {
    const char* key;
    int value;
  } ints[] = {{"Windowed", -3}, {"Text", 0}, {"Empty", 5}, {"Lead", 12}, {"Missing", 5}};
  // The section is asked for in lower case and still found. "12abc" reads as its leading 12, "abc"
  // as 0, and an empty value as the default.
  for (const IntCase& c : ints) EXPECT_EQ(c.value, hge_->ReadIniInt("system", c.key, 5)) << c.key;
  EXPECT_FLOAT_EQ(0.8f, hge_->ReadIniFloat("SYSTEM", "MusicVolume", 1.0f));
  // "1,5" is read only up to the comma, giving 1.0.
  EXPECT_FLOAT_EQ(1.0f, hge_->ReadIniFloat("SYSTEM", "Comma", 2.0f));
  EXPECT_FLOAT_EQ(2.0f, hge_->ReadIniFloat("SYSTEM", "Missing", 2.0f));
  EXPECT_STREQ("Ada Lovelace", hge_->ReadIniString("SYSTEM", "Name", "x"));
  EXPECT_STREQ("", hge_->ReadIniString("SYSTEM", "Empty", "x"));
  EXPECT_STREQ("x", hge_->ReadIniString("SYSTEM", "Missing", "x"));
  // A 300-character value comes back cut to 255.
  EXPECT_EQ(std::string(255, 'L'), hge_->ReadIniString("SYSTEM", "Long", ""));
  const std::string text = ReadFile(app_ + "App.INI");
  // New keys are appended in the order they were written, with CRLF line ends, and the float is
  // written with six decimals.
  EXPECT_NE(std::string::npos, text.find("Windowed=-3\r\nMusicVolume=0.800000\r\nName=Ada Lovelace\r\n"));
  EXPECT_FALSE(fs::exists(app_ + "app.ini"));
}

TEST_F(ResourceFilesTest, PacksComeBeforeTheDiskNewestFirst) {
  fs::create_directories(app_ + "data");
  WriteFile(app_ + "data/x.png", "disk x");
  WriteFile(app_ + "data/secret.txt", "disk secret");
  WriteFile(app_ + "data/only.txt", "disk only");
  WriteFile(app_ + "notazip.zip", "PK but not really");
  // The older pack names its entry in upper case, and it still serves the lower-case request once
  // newer.zip is detached.
  ASSERT_TRUE(platform_test::WriteZip(app_ + "older.zip", {{"DATA/X.PNG", "older x"}, {"data/old.txt", "old"}}));
  ASSERT_TRUE(platform_test::WriteZip(
      app_ + "newer.zip", {{"data/x.png", "newer x"}, {"data/secret.txt", "packed secret", "Pa55word"}}));

  EXPECT_TRUE(hge_->AttachPack("older.zip"));
  // A wrong password does not stop the attach; it only makes that pack's encrypted entries fail to
  // load.
  EXPECT_TRUE(hge_->AttachPack("newer.zip", "wrong"));
  EXPECT_FALSE(hge_->AttachPack("NEWER.ZIP"));  // the same pack, by its upper-cased path
  EXPECT_FALSE(hge_->AttachPack("notazip.zip"));
  EXPECT_FALSE(hge_->AttachPack("missing.zip"));

  struct Case {
    const char* name;
    std::string content;
  } attached[] = {
      {"data/x.png", "newer x"},
      {"DATA/X.png", "newer x"},
      {"data\\x.png", "disk x"},  // no entry is named with a backslash
      {"data/old.txt", "old"},
      {"data/only.txt", "disk only"},
      {"data/secret.txt", "<null>"},  // found, but the password is wrong: the disk is not asked
      {"data/missing.txt", "<null>"},
  };
  // The pack attached last is searched first, then earlier packs, then the disk.
  for (const Case& c : attached) EXPECT_EQ(c.content, Load(c.name)) << c.name;
  // The error text names the most recent failed load.
  EXPECT_STREQ("Can't load resource: data/missing.txt", hge_->GetErrorText());
  EXPECT_EQ("disk x", Load((app_ + "data/x.png").c_str()));  // absolute names skip the packs

  // After detaching, the same pack can be attached again with the right password.
  hge_->DetachPack("newer.zip");
  EXPECT_TRUE(hge_->AttachPack("newer.zip", "Pa55word"));
  EXPECT_EQ("packed secret", Load("data/secret.txt"));
  // Detaching matches the pack's path regardless of case.
  hge_->DetachPack("NEWER.zip");
  EXPECT_EQ("older x", Load("data/x.png"));
  hge_->DetachAllPacks();
  EXPECT_EQ("disk x", Load("data/x.png"));

  const std::string log = ReadFile(app_ + "app.log");
  // The failed encrypted load is logged, but neither password ever appears in the log.
  EXPECT_NE(std::string::npos, log.find("Can't load resource: data/secret.txt"));
  EXPECT_EQ(std::string::npos, log.find("Pa55word"));
  EXPECT_EQ(std::string::npos, log.find("wrong"));
}

// A name that leads to a folder (an empty name is the application folder)
// is not a file: the load fails like any other.
TEST_F(ResourceFilesTest, FoldersAreNotResources) {
  fs::create_directories(app_ + "data");
  // An empty name, a folder name with or without a trailing slash, and an upper-cased folder name
  // all fail.
  for (const char* name : {"", "data", "data/", "DATA"}) {
    EXPECT_EQ("<null>", Load(name)) << "'" << name << "'";
  }
}

TEST_F(ResourceFilesTest, Listings) {
  for (const char* folder : {"Data/Sub", "Data/Other"}) fs::create_directories(app_ + folder);
  for (const char* file : {"Data/b.png", "Data/A.PNG", "Data/c.txt", "Data/noext"}) WriteFile(app_ + file, "x");

  std::vector<std::string> files;
  // A call with a pattern starts a listing and each call without one returns the next name, until
  // nullptr. "data" finds the "Data" folder and "*.png" matches "A.PNG".
  for (char* name = hge_->ListFiles("data\\*.png"); name; name = hge_->ListFiles()) files.push_back(name);
  EXPECT_EQ((std::vector<std::string>{"A.PNG", "b.png"}), files);
  // Once a listing is used up, further calls keep returning nullptr.
  EXPECT_EQ(nullptr, hge_->ListFiles());

  files.clear();
  // "*.*" also matches "noext", which has no dot.
  for (char* name = hge_->ListFiles("data/*.*"); name; name = hge_->ListFiles()) files.push_back(name);
  EXPECT_EQ((std::vector<std::string>{"A.PNG", "b.png", "c.txt", "noext"}), files);

  std::vector<std::string> folders;
  for (char* name = hge_->ListFolders("data/*"); name; name = hge_->ListFolders()) folders.push_back(name);
  EXPECT_EQ((std::vector<std::string>{"Other", "Sub"}), folders);
  // A pattern in a missing folder returns nullptr on the first call.
  EXPECT_EQ(nullptr, hge_->ListFolders("nowhere/*"));
}

}  // namespace
