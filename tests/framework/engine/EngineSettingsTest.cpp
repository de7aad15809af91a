// The settings the engine hands to the kernel, and the player's settings file
// made from the shipped one.
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

// A missing, empty or damaged file, or keys outside [SYSTEM], all leave the defaults: full screen,
// unscaled, cursor hidden. CRLF line endings read like LF, and UseSound stays off in every case.
TEST_F(EngineTest, SystemKeysOfTheSettingsFileBecomeKernelStates) {
  struct Case {
    const char* name;
    const char* shipped;  // null: no settings file beside the executable
    bool windowed, scaled, hideCursor;
  };
  const Case cases[] = {
      {"no settings file", nullptr, false, false, true},
      {"window", "[SYSTEM]\nWindowed=1\n", true, false, true},
      {"scaled full screen", "[SYSTEM]\r\nWidescreen=1\r\n", false, true, true},
      {"system cursor", "[SYSTEM]\nSysCursor=1\nWindowed=0\n", false, false, false},
      {"keys of another section", "[OTHER]\nWindowed=1\nSysCursor=1\n", false, false, true},
      {"damaged file", "\xff\xfe[SYS TEM\nWindowed=\n==1\n[SYSTEM\nSysCursor", false, false, true},
      {"empty file", "", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port::os::paths::Remove(appFolder + "app.ini");
    if (c.shipped) ShipIni(c.shipped);
    // A fresh save folder for each case, because an existing player's copy there would win over
    // the shipped file of this case.
    saveFolder = port::testing::MakeTempFolder("save");
    ZOLTFramework::CEngine engine;
    engine.mSaveFolder = saveFolder;
    engine.ApplySettings();
    HGE* hge = engine.GetHGE();
    EXPECT_EQ(hge->GetBoolState(Windowed), c.windowed);
    EXPECT_EQ(hge->GetBoolState(ScaledFullScreen), c.scaled);
    EXPECT_EQ(hge->GetBoolState(HideCursor), c.hideCursor);
    EXPECT_FALSE(hge->GetBoolState(UseSound));
  }
}

// Fractional sizes and rates are truncated toward zero: 1024.9 gives 1024, 768.5 gives 768,
// 1366.99 gives 1366, 59.9 gives 59.
TEST_F(EngineTest, ConfigurationReachesTheKernelTruncated) {
  ZOLTFramework::CEngine engine;
  engine.mSaveFolder = saveFolder;
  engine.mTitle = "Teralune";
  engine.mIcon = "101";
  engine.mScreenWidth = 1024.9f;
  engine.mScreenHeight = 768.5f;
  engine.mDeviceWidth = 1366.99f;
  engine.mDeviceHeight = 768.0f;
  engine.mFPS = 59.9f;
  engine.ApplySettings();
  HGE* hge = engine.GetHGE();
  // The kernel keeps its paths the Windows way.
  std::string folder = saveFolder;
  // Every '/' becomes '\\' before the comparison, and both the settings and log files are expected
  // in the save folder.
  for (char& c : folder) c = c == '/' ? '\\' : c;
  EXPECT_STREQ(hge->GetStringState(IniFile), (folder + "app.ini").c_str());
  EXPECT_STREQ(hge->GetStringState(LogFile), (folder + "app.log").c_str());
  EXPECT_STREQ(hge->GetStringState(Title), "Teralune");
  EXPECT_STREQ(hge->GetStringState(IconName), "101");
  EXPECT_EQ(hge->GetIntState(ScreenWidth), 1024);
  EXPECT_EQ(hge->GetIntState(ScreenHeight), 768);
  EXPECT_EQ(hge->GetIntState(DeviceWidth), 1366);
  EXPECT_EQ(hge->GetIntState(DeviceHeight), 768);
  EXPECT_EQ(hge->GetIntState(FrameRate), 59);
}

// The first run copies the shipped file byte for byte into the save folder. Later runs read only
// that copy, even when a different shipped file appears.
TEST_F(EngineTest, TheShippedSettingsAreCopiedOnceAndThePlayersCopyWins) {
  const std::string shipped = "[SYSTEM]\nWindowed=1\nSoundVolume=0.5\n";
  ShipIni(shipped);
  {
    ZOLTFramework::CEngine engine;
    engine.mSaveFolder = saveFolder;
    engine.ApplySettings();
    EXPECT_EQ(ReadFile(saveFolder + "app.ini"), shipped) << "copied on the first run";
    EXPECT_TRUE(engine.GetHGE()->GetBoolState(Windowed));
    // This goes into the save folder's copy, the kernel's IniFile, making it differ from the
    // shipped text.
    engine.GetHGE()->WriteIniInt("SYSTEM", "SysCursor", 1);  // the player's own setting
  }
  const std::string players = ReadFile(saveFolder + "app.ini");

  ShipIni("[SYSTEM]\nWindowed=0\nSysCursor=0\n");  // a newer shipped file
  ZOLTFramework::CEngine engine;
  engine.mSaveFolder = saveFolder;
  engine.ApplySettings();
  EXPECT_EQ(ReadFile(saveFolder + "app.ini"), players) << "never overwritten";
  EXPECT_TRUE(engine.GetHGE()->GetBoolState(Windowed));
  // SysCursor=1 comes from the player's copy; the newer shipped file's SysCursor=0 is never read.
  EXPECT_FALSE(engine.GetHGE()->GetBoolState(HideCursor));
  // The copy leaves no temporary file beside the settings file.
  EXPECT_FALSE(port::os::paths::Exists(saveFolder + "app.ini.tmp"));
}

}  // namespace
}  // namespace engine_test
