#pragma once
// An engine object that has an entity manager without a window, entities
// that write every call they get into one shared list, and the Warning rows
// of a game log in a temporary folder.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"
#include "port/testing/Headless.h"

namespace entity_test {

using ZOLTFramework::CEntity;

class TestEngine : public ZOLTFramework::CEngine {
 public:
  TestEngine() { mEntityManager = new EntityManager(); }
  ~TestEngine() override { DeleteManager(); }
  EntityManager& Manager() { return *mEntityManager; }
  // An audio manager the test owns, or none.
  void SetAudioManager(AudioManager* audio) { mAudioManager = audio; }
  // Not owned: the test deletes it before its kernel goes.
  void SetResourceManager(ResourceScriptManager* resources) { mResourceManager = resources; }
  // Engine teardown: the manager goes first, with every entity.
  void DeleteManager() {
    delete mEntityManager;
    mEntityManager = nullptr;
  }
};

// Calls are written as "<name>.<call>", e.g. "a.Update", "a.LostFocus".
class RecordingEntity : public CEntity {
 public:
  RecordingEntity(const std::string& name, std::vector<std::string>& log) : mLog(log) { SetName(name); }
  // "delete" is noted as the memory is freed; onDelete runs as the end
  // begins, where the engine's entities call the scripts.
  ~RecordingEntity() override { Note("delete"); }

  void Update(float) override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void Render() override { Note("Render"); }
  void GainFocus() override {
    Note("GainFocus");
    if (onGainFocus) onGainFocus();
  }
  void LostFocus() override { Note("LostFocus"); }
  void OnRegistered() override { Note("OnRegistered"); }
  void OnAttached() override { Note("OnAttached"); }
  void OnTransformChanged() override {
    Note("OnTransformChanged");
    CEntity::OnTransformChanged();
  }
  void OnScaleChanged() override {
    Note("OnScaleChanged");
    CEntity::OnScaleChanged();
  }
  void OnChildDestroyed(CEntity* child) override {
    Note("OnChildDestroyed " + child->GetName());
    CEntity::OnChildDestroyed(child);
  }

  std::function<void()> onUpdate;
  std::function<void()> onDelete;
  std::function<void()> onGainFocus;

 protected:
  void BeforeDelete() override {
    if (onDelete) onDelete();
  }

 private:
  void Note(const std::string& call) { mLog.push_back(GetName() + "." + call); }
  std::vector<std::string>& mLog;
};

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mFolder = port::testing::MakeTempFolder("entities");
    GameLog::Instance().SetFolder(mFolder);
    engine.mSaveFolder = mFolder;
  }

  // A registered entity that has not joined yet.
  RecordingEntity* Make(const std::string& name, CEntity* parent = nullptr) {
    auto* entity = new RecordingEntity(name, log);
    if (parent) entity->AttachTo(parent);
    engine.Manager().RegisterEntity(entity);
    return entity;
  }

  // The lowest place of a tree: a registered entity with kMaxDepth - 1
  // ancestors, so that what is attached to it can take no child.
  CEntity* LowestPlace() {
    CEntity* place = Make("level0");
    for (int level = 1; level < CEntity::kMaxDepth; ++level)
      place = Make("level" + std::to_string(level), place);
    return place;
  }

  // The calls of one kind, in order, as the names that got them.
  std::vector<std::string> Calls(const std::string& call) const {
    std::vector<std::string> names;
    const std::string suffix = "." + call;
    for (const std::string& line : log) {
      if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
        names.push_back(line.substr(0, line.size() - suffix.size()));
    }
    return names;
  }

  std::vector<std::string> WarningRows() const { return Rows("color=\"blue\">Warning"); }

  // The texts of the game log's rows of one level, in order.
  std::vector<std::string> Rows(const std::string& level) const {
    std::ifstream in(mFolder + "Log.html", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const std::string head = level + ":</FONT>\n\t\t</STRONG></FONT>";
    const std::string tail = "\t</FONT></TD>\n</TR>\n";
    std::vector<std::string> rows;
    for (auto at = text.find(head); at != std::string::npos; at = text.find(head, at)) {
      at += head.size();
      rows.push_back(text.substr(at, text.find(tail, at) - at));
    }
    return rows;
  }

  std::vector<std::string> log;
  std::string mFolder;
  TestEngine engine;
  EntityManager& manager = engine.Manager();
};

}  // namespace entity_test
