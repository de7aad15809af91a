#pragma once
// The engine object and the application over the real kernel on fake
// platform services: a manual clock, a recording window and graphics adapter,
// queued window messages, a keyboard table, a display the test shapes, and a
// message box that records. Each test gets its own application folder (where
// the shipped "app.ini" lies) and save folder.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Kestrum/Core/CApplication.h"
#include "Kestrum/Core/Constants.h"
#include "hge/HGE_Impl.h"
#include "tests/hge/KernelTeardown.h"
#include "platform/GameLog.h"
#include "platform/SaveProblemNotice.h"
#include "port/audio/fake/FakeFactory.h"
#include "port/gfx/fake/RecordingGraphics.h"
#include "port/os/Paths.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/KeyboardTable.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingMessageBox.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"
#include "resources/CStringTable.h"

namespace engine_test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A message box that writes into a journal shared with the application.
class JournalBox : public port::os::IMessageBox {
 public:
  explicit JournalBox(std::vector<std::string>& journal) : mJournal(journal) {}
  void Show(const std::string& title, const std::string& text,
            port::os::MessageBoxKind) override {
    mJournal.push_back("box " + title + "/" + text);
  }

 private:
  std::vector<std::string>& mJournal;
};

// An application that runs a set number of frames, calls the test back in
// each, and writes what it is told into a journal.
class TestApp : public Kestrum::CApplication {
 public:
  bool Frame(float dt) override {
    lastDt = dt;
    const bool result = Kestrum::CApplication::Frame(dt);
    ++frames;
    if (onFrame) onFrame(frames);
    if (frames >= quitAfter) mQuit = true;
    return result;
  }
  bool FocusLost() override {
    const bool result = Kestrum::CApplication::FocusLost();
    journal.push_back("focus lost");
    if (onFocusLost) onFocusLost();
    return result;
  }
  bool FocusGain() override {
    journal.push_back("focus gain");
    return Kestrum::CApplication::FocusGain();
  }
  bool PerformExit() override {
    journal.push_back("exit");
    mQuit = true;
    return true;
  }
  void DisplayMessage(const std::string& caption, const std::string& text) override {
    journal.push_back("message " + caption + "/" + text);
  }
  void FullScreenChange() override { journal.push_back("full screen change"); }

  int frames = 0;
  int quitAfter = 1;
  float lastDt = 0.0f;
  std::function<void(int frame)> onFrame;
  std::function<void()> onFocusLost;
  std::vector<std::string> journal;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    services->clock = &clock;
    services->window = &window;
    services->events = &events;
    services->keyboard = &keyboard;
    services->display = &display;
    services->system = &system;
    services->messageBox = &boxes;
    services->graphics = &graphics;
    services->audio = &audio;
    clock.autoAdvanceMs = 1;
    clock.tick = 1000;
    savedAppFolder = port::os::paths::ApplicationFolder();
    appFolder = port::testing::MakeTempFolder("app");
    saveFolder = port::testing::MakeTempFolder("save");
    port::os::paths::SetApplicationFolder(appFolder);
    // Every system message reads as its own key, so boxes show which one.
    // (A table read from a missing CSV file holds the built-in texts and no
    // kernel reference.)
    CStringTable::GetInstance().Load("no-such-table.csv");
    for (const auto& message : Kestrum::SYSTEM_MESSAGES) {
      CStringTable::GetInstance().SetString(message.key, message.key);
    }
    // Rows written before the start-up names the folder land here as well.
    GameLog::Instance().SetFolder(saveFolder);
    GameLog::Instance().StartSession();
    SaveProblemNotice::Instance().Reset();  // no failed save of another test is told here
  }
  ~EngineTest() override {
    EndTestKernel();
    CStringTable::GetInstance().Load("no-such-table.csv");  // the built-in texts
    port::os::paths::SetApplicationFolder(savedAppFolder);
  }

  // The application as the game configures it before its start-up.
  template <class App = Kestrum::CApplication>
  void Configure(App& app) {
    app.mSaveFolder = saveFolder;
    app.mScreenWidth = 1024.0f;
    app.mScreenHeight = 768.0f;
    app.mDeviceWidth = 1024.0f;
    app.mDeviceHeight = 768.0f;
    app.mTitle = "Teralune";
    app.mVersion = "7";
  }

  void ShipIni(const std::string& text) { WriteFile(appFolder + "app.ini", text); }

  // Lines of the text log with the engine's own prefixes.
  std::vector<std::string> EngineLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(saveFolder + "app.log"));
    for (std::string line; std::getline(in, line);) {
      for (const char* prefix : {"----HINT: ", "-WARNING: ", "ERORR: ", "Production name: "}) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
      }
    }
    return lines;
  }

  // Rows of the game log as "Level: text", in order.
  std::vector<std::string> Rows() const {
    static const std::regex row(
        "<FONT color=\"[a-z]+\">(Info|Debug|Error|Warning):</FONT>\n\t\t</STRONG></FONT>"
        "([^\t]*)\t</FONT></TD>");
    const std::string log = ReadFile(saveFolder + "Log.html");
    std::vector<std::string> rows;
    for (std::sregex_iterator it(log.begin(), log.end(), row), end; it != end; ++it) {
      rows.push_back((*it)[1].str() + ": " + (*it)[2].str());
    }
    return rows;
  }

  // Captions and texts of the boxes shown, as "caption/text".
  std::vector<std::string> Boxes() const {
    std::vector<std::string> shown;
    for (const auto& box : boxes.shown) shown.push_back(box.title + "/" + box.text);
    return shown;
  }

  HGE_Impl* Kernel() const { return pHGE; }

  // The display: its desktop (and screen) size, the work area for a
  // maximised window, and whether a 32-bit mode of the logical size exists.
  void ShapeDisplay(int width, int height, int workWidth, int workHeight, bool logicalMode) {
    using port::os::fake::FakeDisplayInfo;
    display.desktop = FakeDisplayInfo::Mode(width, height);
    display.workArea = port::os::IntRect{0, 0, workWidth, workHeight};
    display.modes = {FakeDisplayInfo::Mode(800, 600), display.desktop};
    if (logicalMode) display.modes.push_back(FakeDisplayInfo::Mode(1024, 768));
  }

  // Boxes go into the application's journal from here on.
  void JournalBoxes(TestApp& app) {
    journalBox = std::make_unique<JournalBox>(app.journal);
    services->messageBox = journalBox.get();
  }

  // Fakes and folders, open to the cases' own set-up functions.
 public:
  port::testing::ScopedServices services;
  port::os::fake::ManualClock clock;
  port::os::fake::RecordingWindow window;
  port::os::fake::EventQueue events;
  port::os::fake::KeyboardTable keyboard;
  port::os::fake::FakeDisplayInfo display;
  port::os::fake::FixedSystemInfo system;
  port::os::fake::RecordingMessageBox boxes;
  port::gfx::fake::RecordingGraphics graphics;
  port::audio::fake::Factory audio;
  std::unique_ptr<JournalBox> journalBox;
  std::string savedAppFolder, appFolder, saveFolder;
};

}  // namespace engine_test
