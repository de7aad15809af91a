// Start-up and teardown of the application, step by step, with the ways a
// start-up can end early.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ZOLTFramework/EntityManager.h"
#include "tests/framework/engine/EngineFixture.h"

namespace engine_test {
namespace {

using Lines = std::vector<std::string>;

// Position of the first line that starts with the text; npos when none.
size_t Find(const Lines& lines, const std::string& start) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(start, 0) == 0) return i;
  }
  return std::string::npos;
}

Lines AllLogLines(const std::string& folder) {
  Lines lines;
  std::istringstream in(ReadFile(folder + "app.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(EngineTest, StartUpAndTeardownWriteEveryStepInOrder) {
  ShipIni("[SYSTEM]\nWindowed=1\n");
  const Lines startUp = {"Production name: Teralune ( version: 7 )", "----HINT: HGE is created.",
                         "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
                         "-WARNING: Resource file is not used.", "----HINT: EntityManager is created."};
  {
    Kestrum::CApplication app;
    Configure(app);
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(EngineLines(), startUp);
    EXPECT_EQ(window.Count("Create"), 1);
  }
  Lines all = startUp;
  for (const char* line : {"----HINT: EntityManager is destroyed (0).",
                           "----HINT: AudioManager is destroyed (0).", "----HINT: HGE is destroyed."}) {
    all.push_back(line);
  }
  EXPECT_EQ(EngineLines(), all);

  // The kernel's own start lines come between the product line and the
  // kernel's creation; its shutdown comes before it is reported destroyed.
  const Lines log = AllLogLines(saveFolder);
  EXPECT_LT(Find(log, "Production name"), Find(log, "HGE Started.."));
  EXPECT_LT(Find(log, "Init done."), Find(log, "----HINT: HGE is created."));
  EXPECT_LT(Find(log, "The End."), Find(log, "----HINT: HGE is destroyed."));

  std::string exe;
  ASSERT_TRUE(port::os::paths::ExecutablePath(exe));
  const Lines rows = {"Info: Executable file path: " + exe,
                      "Info: Production name: Teralune ( version: 7 )",
                      "Info: HGE is created.",
                      "Info: AudioManager is created.",
                      "Info: Audio device is created.",
                      "Warning: Resource file is not used.",
                      "Info: EntityManager is created.",
                      "Debug: mDeviceWidth = 1024",
                      "Debug: mDeviceHeight = 768",
                      "Info: EntityManager is destroyed: 0",
                      "Info: AudioManager is destroyed: 0",
                      "Info: HGE is destroyed."};
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(ZOLTFramework::CEngine::GetInstance(), nullptr);
  EXPECT_EQ(pHGE, nullptr) << "the engine's kernel reference was the last";
}

TEST_F(EngineTest, TheResourceScriptLoadsItsFirstGroupAndGoesBeforeTheKernel) {
  struct Case {
    const char* script;
    const char* groupLine;
  };
  const Case cases[] = {
      {"StringTable \"texts\" { filename = \"texts.txt\" resgroup = 1 }\n",
       "----HINT: Init resource group is loaded."},
      {"Texture \"missing\" { filename = \"missing.png\" resgroup = 1 }\n",
       "-WARNING: Init resource group is NOT loaded."},
  };
  WriteFile(appFolder + "texts.txt", "[HGESTRINGTABLE]\nHELLO = \"world\"\n");
  for (const Case& c : cases) {
    WriteFile(appFolder + "main.res", c.script);
    {
      Kestrum::CApplication app;
      Configure(app);
      app.mResourceFile = "main.res";
      ASSERT_TRUE(app.Init()) << "a group that does not load leaves the start-up going";
      ASSERT_NE(app.GetResourceManager(), nullptr);
    }
    const Lines lines = EngineLines();
    const Lines expected = {"Production name: Teralune ( version: 7 )",
                            "----HINT: HGE is created.",
                            "----HINT: AudioManager is created.",
                            "----HINT: Audio device is created.",
                            "----HINT: ResourceManager is created. Resource file: main.res",
                            c.groupLine,
                            "----HINT: EntityManager is created.",
                            "----HINT: EntityManager is destroyed (0).",
                            "----HINT: AudioManager is destroyed (0).",
                            "----HINT: ResourceManager is destroyed.",
                            "----HINT: HGE is destroyed."};
    EXPECT_EQ(lines, expected) << c.script;
  }
}

// A start-up that ends early: Init is false, the main loop never runs, and the
// teardown still writes its lines.
TEST_F(EngineTest, FailedStartUpsEndCleanlyWithTheirMessage) {
  struct Case {
    const char* name;
    std::function<void(EngineTest&, Kestrum::CApplication&)> arrange;
    Lines startLines;  // the engine's start-up lines
    Lines boxes;
    std::string row;  // a row the failure writes
  };
  const Case cases[] = {
      {"screen too small",
       [](EngineTest& t, Kestrum::CApplication&) {
         t.display.workArea = port::os::IntRect{0, 0, 800, 570};
         t.display.modes = {port::os::fake::FakeDisplayInfo::Mode(800, 600)};
       },
       {},
       {"ERRORS/RESOLUTION_NOT_SUPPORTED"},
       "Error: Resolution is not supported."},
      {"no window",
       [](EngineTest& t, Kestrum::CApplication&) { t.window.createResult = false; },
       {"Production name: Teralune ( version: 7 )", "ERORR: Error HGE creating."},
       {},
       "Error: Error HGE creating."},
      {"no graphics device",
       [](EngineTest& t, Kestrum::CApplication&) { t.graphics.FailCreateDevice(true); },
       {"Production name: Teralune ( version: 7 )", "ERORR: Error HGE creating."},
       {},
       "Error: Error HGE creating."},
      {"pack that cannot be attached",
       [](EngineTest&, Kestrum::CApplication& app) { app.mPackFile = "missing.pak"; },
       {"Production name: Teralune ( version: 7 )", "----HINT: HGE is created.",
        "----HINT: AudioManager is created.", "----HINT: Audio device is created.",
        "ERORR: Error ResPack attaching."},
       {},
       "Error: Error ResPack attaching."},
  };
  ShipIni("[SYSTEM]\nWindowed=1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineTest& self = *this;
    boxes.shown.clear();
    port::os::paths::Remove(saveFolder + "Log.html");
    GameLog::Instance().StartSession();
    {
      Kestrum::CApplication app;
      Configure(app);
      c.arrange(self, app);
      EXPECT_FALSE(app.Init());
      EXPECT_EQ(EngineLines(), c.startLines);
    }
    Lines expected = c.startLines;
    for (const char* line : {"----HINT: EntityManager is destroyed (0).",
                             "----HINT: AudioManager is destroyed (0).", "----HINT: HGE is destroyed."}) {
      expected.push_back(line);
    }
    EXPECT_EQ(EngineLines(), expected);
    EXPECT_EQ(Boxes(), c.boxes);
    const Lines rows = Rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), c.row), rows.end());
    EXPECT_EQ(pHGE, nullptr);
    window = port::os::fake::RecordingWindow{};
    graphics.FailCreateDevice(false);
    display = port::os::fake::FakeDisplayInfo{};
  }
}

// A start-up refused before the engine starts still tells the player why, in
// the log of the save folder the application chose.
TEST_F(EngineTest, AStartUpRefusedEarlySaysWhyInTheSaveFoldersLog) {
  display.workArea = port::os::IntRect{0, 0, 800, 570};
  display.modes = {port::os::fake::FakeDisplayInfo::Mode(800, 600)};
  const std::string chosen = port::testing::MakeTempFolder("save-chosen");
  {
    Kestrum::CApplication app;
    Configure(app);
    app.mSaveFolder = chosen;
    EXPECT_FALSE(app.Init());
  }
  const std::string log = ReadFile(chosen + "Log.html");
  EXPECT_EQ(log.find("Computername:"), log.rfind("Computername:"));  // one start block
  EXPECT_NE(std::string::npos, log.find("Computername:"));
  EXPECT_NE(std::string::npos, log.find("Error:</FONT>\n\t\t</STRONG></FONT>Resolution is not supported."));
}

// A copy of the game killed while it saved leaves its temporary files; the
// next start removes them, and only them.
TEST_F(EngineTest, AStartUpRemovesTheTemporaryFilesOfKilledSaves) {
  const pid_t dead = fork();
  ASSERT_GE(dead, 0);
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  const std::string killed = "." + std::to_string(dead) + "-3.tmp";
  const std::string running = "." + std::to_string(getppid()) + "-1.tmp";
  // A process of an earlier boot may have had this one's number.
  const std::string ownEarlier = "." + std::to_string(getpid()) + "-999999.tmp";
  WriteFile(saveFolder + "Log.html" + ownEarlier, "x");
  std::filesystem::create_directories(saveFolder + "data");
  for (const std::string& name : {"app.ini" + killed, "data/users.xml" + killed, "data/Anna_state.xml" + running,
                                  std::string("data/notes.tmp"), std::string("data/x.12-ab.tmp")}) {
    WriteFile(saveFolder + name, "x");
  }
  {
    Kestrum::CApplication app;
    Configure(app);
    app.Init();
  }
  EXPECT_FALSE(std::filesystem::exists(saveFolder + "app.ini" + killed));
  EXPECT_FALSE(std::filesystem::exists(saveFolder + "data/users.xml" + killed));
  EXPECT_FALSE(std::filesystem::exists(saveFolder + "Log.html" + ownEarlier));
  for (const std::string& kept : {"data/Anna_state.xml" + running, std::string("data/notes.tmp"),
                                  std::string("data/x.12-ab.tmp")}) {
    EXPECT_TRUE(std::filesystem::exists(saveFolder + kept)) << kept;
  }
  const std::string log = ReadFile(saveFolder + "Log.html");
  EXPECT_NE(log.find("Removed \"data/users.xml" + killed + "\", left behind by a save that was cut short"),
            std::string::npos);
}

// The loop ends after the frame in which the quit flag was set; what Frame
// returns does not end it.
TEST_F(EngineTest, OnlyTheQuitFlagEndsTheLoop) {
  struct CountingApp : Kestrum::CApplication {
    bool Frame(float dt) override {
      Kestrum::CApplication::Frame(dt);
      ++frames;
      if (frames == 5) mQuit = true;
      return true;
    }
    bool Render() override {
      ++renders;
      return Kestrum::CApplication::Render();
    }
    int frames = 0, renders = 0;
  };
  ShipIni("[SYSTEM]\nWindowed=1\n");
  CountingApp app;
  Configure(app);
  ASSERT_TRUE(app.Init());
  EXPECT_TRUE(app.Run());
  EXPECT_EQ(app.frames, 5);
  EXPECT_EQ(app.renders, 4) << "the frame that sets the quit flag is not rendered";
}

// The entity manager is updated before the application's frame, drawn in
// every rendered frame, and deleted first at teardown with the entities it
// owns; an entity that outlives it is counted.
TEST_F(EngineTest, EntitiesLiveInTheFramesAndGoFirst) {
  struct Journaled : ZOLTFramework::CEntity {
    explicit Journaled(std::vector<std::string>& journal) : journal(journal) {}
    ~Journaled() override { journal.push_back("deleted"); }
    void Update(float) override { journal.push_back("update"); }
    void Render() override { journal.push_back("render"); }
    std::vector<std::string>& journal;
  };
  ShipIni("[SYSTEM]\nWindowed=1\n");
  std::vector<std::string> journal;
  ZOLTFramework::CEntity* stray = nullptr;
  {
    TestApp app;
    Configure(app);
    ASSERT_TRUE(app.Init());
    ASSERT_NE(app.GetEntityManager(), nullptr);
    app.GetEntityManager()->RegisterEntity(new Journaled(journal));
    stray = new ZOLTFramework::CEntity();  // nobody's: it outlives the manager
    app.quitAfter = 3;
    app.onFrame = [&](int) { journal.push_back("frame"); };
    app.Run();
    EXPECT_EQ(journal, (Lines{"frame", "render", "update", "frame", "render", "update", "frame"}));
  }
  EXPECT_EQ(journal.back(), "deleted");
  const Lines lines = EngineLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "----HINT: EntityManager is destroyed (1)."),
            lines.end());
  delete stray;
}

// Each frame sees the kernel's frame time times the time scale, and the mouse
// where the kernel last saw it, in logical points.
TEST_F(EngineTest, FramesGetScaledTimeAndTheMousePosition) {
  ShipIni("[SYSTEM]\nWindowed=1\n");
  TestApp app;
  Configure(app);
  ASSERT_TRUE(app.Init());
  app.mTimeScale = 0.5f;
  app.quitAfter = 2;
  std::vector<float> xs, ys;
  app.onFrame = [&](int frame) {
    EXPECT_GT(Kernel()->GetFrameDelta(), 0.0f);
    EXPECT_FLOAT_EQ(app.lastDt, Kernel()->GetFrameDelta() * 0.5f);
    xs.push_back(app.mMouseX);
    ys.push_back(app.mMouseY);
    if (frame == 1) events.PushMouse(port::os::PlatformMsg::MouseMove, 300, 200);
  };
  events.PushMouse(port::os::PlatformMsg::MouseMove, 10, 20);
  clock.autoAdvanceMs = 5;
  app.Run();
  EXPECT_EQ(xs, (std::vector<float>{10.0f, 300.0f}));
  EXPECT_EQ(ys, (std::vector<float>{20.0f, 200.0f}));
}

// Closing the window asks the engine; its answer keeps the window open or
// closes it and ends the loop.
TEST_F(EngineTest, TheCloseBoxAsksTheEngine) {
  struct ClosingApp : Kestrum::CApplication {
    bool Exit() override {
      ++asked;
      return asked > 1;
    }
    int asked = 0;
  };
  ShipIni("[SYSTEM]\nWindowed=1\n");
  ClosingApp app;
  Configure(app);
  ASSERT_TRUE(app.Init());
  events.Push(port::os::PlatformMsg::Close);
  events.Push(port::os::PlatformMsg::Close);
  EXPECT_TRUE(app.Run());
  EXPECT_EQ(app.asked, 2);
  EXPECT_FALSE(window.visible);
}

}  // namespace
}  // namespace engine_test
