#pragma once
// Controls driven through the real kernel: the application's frames run one
// at a time, with mouse and key events queued for the kernel before each,
// and a fresh script host that knows the entity and control classes.
#include <luabind/luabind.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "Kestrum/Engine/CGUIControl.h"
#include "ZOLTFramework/EntityManager.h"
#include "tests/framework/engine/EngineFixture.h"

bool BindAnimation();
bool BindEntity();
bool BindMouseHolder();
bool BindGUIControl();
bool BindSlider();
bool BindCheckBox();
bool BindTextField();

namespace control_test {

using port::os::PlatformMsg;

// A plain control that writes what it is told as "<name> <call>".
class RecordingControl : public Kestrum::CGUIControl {
 public:
  RecordingControl(const std::string& name, std::vector<std::string>& journal) : mJournal(journal) { SetName(name); }
  void OnMouseOver(bool over) override { Note(over ? "over" : "leave"); }
  void OnLeftButton(bool down) override {
    Note(down ? "down" : "up");
    CGUIControl::OnLeftButton(down);
  }
  void OnRightButton(bool down) override { Note(down ? "right down" : "right up"); }

 private:
  void Note(const std::string& call) { mJournal.push_back(GetName() + " " + call); }
  std::vector<std::string>& mJournal;
};

class ControlTest : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
    for (ScriptRegistrars::Binding binding :
         {&BindAnimation, &BindEntity, &BindMouseHolder, &BindGUIControl, &BindSlider, &BindCheckBox, &BindTextField})
      ScriptRegistrars::Instance().Add(binding);
    ShipIni("[SYSTEM]\nWindowed=1\n");
    app = std::make_unique<engine_test::TestApp>();
    Configure(*app);
    app->mResourceFile = resourceFile;
    ASSERT_TRUE(app->Init());
  }
  void TearDown() override {
    app.reset();  // the entity manager with every control first: they hold script references
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
  }

  EntityManager& Manager() { return *app->GetEntityManager(); }

  // A registered control centred on (x, y); it joins at the next frame.
  RecordingControl* Make(const std::string& name, float x, float y, float width, float height, float layer = 0,
                         float z = 0) {
    auto* control = new RecordingControl(name, journal);
    control->SetRect(0, 0, width, height);
    control->SetXY(x, y);
    control->SetLayer(layer);
    control->SetZ(z);
    Manager().RegisterEntity(control);
    return control;
  }

  // One frame of the application with every event queued since the last.
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      app->quitAfter = app->frames + 1;
      app->mQuit = false;
      app->Run();
    }
  }

  void MoveTo(int x, int y) {
    mouseX = x;
    mouseY = y;
    events.PushMouse(PlatformMsg::MouseMove, x, y);
  }
  // Buttons as key codes: 1 left, 2 right. The held state follows.
  void Press(int button = 1) {
    events.PushMouse(PlatformMsg::ButtonDown, mouseX, mouseY, button);
    keyboard.buttons |= static_cast<unsigned>(button);
  }
  void Release(int button = 1) {
    events.PushMouse(PlatformMsg::ButtonUp, mouseX, mouseY, button);
    keyboard.buttons &= ~static_cast<unsigned>(button);
  }
  // A key going down with the character it types.
  void Key(int vkCode, uint8_t chr = 0) {
    events.PushKey(PlatformMsg::KeyDown, vkCode, chr);
    events.PushKey(PlatformMsg::KeyUp, vkCode, chr);
  }

  void Run(const std::string& code) { Kestrum::CScriptManager::Instance().DoString(code); }
  lua_State* State() { return Kestrum::CScriptManager::Instance().GetState(); }
  std::string Text(const char* name) {
    lua_getglobal(State(), name);
    const char* text = lua_tostring(State(), -1);
    std::string result = text ? text : "(nil)";
    lua_pop(State(), 1);
    return result;
  }
  template <class T>
  T Global(const char* name) {
    return luabind::object_cast<T>(luabind::globals(State())[name]);
  }
  // Rows of one level ("Error", "Warning", ...) that contain the text.
  int RowsWith(const std::string& level, const std::string& part) const {
    int count = 0;
    for (const std::string& row : Rows())
      count += row.rfind(level + ": ", 0) == 0 && row.find(part) != std::string::npos;
    return count;
  }
  // The journal since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(journal);
    return taken;
  }

  // The resource script the application loads at its start-up; none when empty.
  std::string resourceFile;
  std::unique_ptr<engine_test::TestApp> app;
  std::vector<std::string> journal;
  int mouseX = 0, mouseY = 0;
};

using Lines = std::vector<std::string>;

}  // namespace control_test
