/*
 * Holds the game-state store as a map of tags to maps of state names to shared records, and reads
 * and writes it as the XML tree of Data, Tags, Tag and State elements. AddState creates a missing
 * record through RecordOf, while SetState and RemoveStateValue find one with GetState. Save points
 * the kept path at the target only while WriteXml runs, and WriteXml builds the tree through
 * FillXml. Load tries the backup file when the main one is damaged, and rebuilds the maps through
 * ReadDocument.
 */
#include "Kestrum/Saving/GameState.h"

#include <algorithm>
#include <memory>

#include "platform/GameLog.h"
#include "port/os/Paths.h"

namespace Kestrum {

namespace {

using Element = XMLDocument::XMLElement;

// FillXml writes these names and ReadDocument matches them exactly, so a file reads back only
// while both sides use the same names.
const char kRoot[] = "GameState";
const char kData[] = "Data";
const char kTags[] = "Tags";
const char kTag[] = "Tag";
const char kState[] = "State";
const char kName[] = "Name";
const char kValue[] = "Value";

// The line number the assertion row of SetState gives.
const char kSetStateAssertLine[] = "86";

}  // namespace

// Load's result is dropped. A missing or unreadable file leaves the store empty, while mPath is
// still kept for WriteXml.
CGameState::CGameState(const std::string& path) : mPath(path) { Load(path); }

CGameStateRecord& CGameState::RecordOf(States& states, const std::string& state) {
  // operator[] inserts a null pointer for a new name, so the check below covers both a new entry
  // and any null one.
  RecordPtr& record = states[state];
  if (!record) record = std::make_shared<CGameStateRecord>();
  return *record;
}

void CGameState::AddState(const std::string& state, const std::string& value, const std::string& tag) {
  // This appends: adding "open" twice leaves the record holding "open" twice. mTags[tag] creates
  // the tag when it is missing.
  RecordOf(mTags[tag], state).AddValue(value);
}

void CGameState::SetState(const std::string& state, const std::string& value, const std::string& tag) {
  const RecordPtr record = GetState(state, tag);
  if (record == nullptr) {
    AddState(state, value, tag);
    return;
  }
  // Example: a record holding {"a","b"} set to "c" logs the assertion text and carries on, leaving
  // {"c","b"}.
  if (record->GetSize() != 1) {
    GameLog::Instance().Error(LogMarkup{"Assertion failed: (rec.GetSize() == 1)<br>" + GameLog::Escape(__FILE__) +
                                        "(" + kSetStateAssertLine + ") " + GameLog::Escape(__PRETTY_FUNCTION__) +
                                        ": "});
  }
  record->Values().front() = value;
}

bool CGameState::HasState(const std::string& state, const std::string& tag) const {
  // find is used so that a query never creates the tag, unlike RemoveState and Clear.
  const auto states = mTags.find(tag);
  return states != mTags.end() && states->second.count(state) != 0;
}

CGameState::RecordPtr CGameState::GetState(const std::string& state, const std::string& tag) {
  const auto states = mTags.find(tag);
  if (states == mTags.end()) return nullptr;
  const auto record = states->second.find(state);
  return record == states->second.end() ? nullptr : record->second;
}

// Erasing an absent state does nothing but may add the tag entry.
void CGameState::RemoveState(const std::string& state, const std::string& tag) { mTags[tag].erase(state); }

int CGameState::RemoveStateValue(const std::string& state, const std::string& value, const std::string& tag) {
  const RecordPtr record = GetState(state, tag);
  if (record == nullptr) return 0;
  std::vector<std::string>& values = record->Values();
  // Example: values {"x","y","x"} without "x" leave {"y"} and return 1. Removing "y" then empties
  // the record, erases the state and returns 0.
  values.erase(std::remove(values.begin(), values.end(), value), values.end());
  if (values.empty()) {
    mTags[tag].erase(state);
    return 0;
  }
  return record->GetSize();
}

void CGameState::Clear(const std::string& tag) {
  // Because "" means every tag, a tag literally named "" cannot be emptied on its own.
  if (tag.empty()) {
    mTags.clear();
  } else {
    mTags[tag].clear();
  }
}

bool CGameState::Save(const std::string& path) {
  const std::string kept = mPath;
  mPath = path;
  const bool written = WriteXml();
  // The kept path is restored whether or not the write succeeded, so later WriteXml calls still
  // target the original file.
  mPath = kept;
  return written;
}

bool CGameState::WriteXml() {
  XMLDocument document(kRoot);
  FillXml(document.GetRootElement());
  return document.Save(mPath);
}

void CGameState::FillXml(Element* element) const {
  auto data = std::make_shared<Element>(kData);
  auto tags = std::make_shared<Element>(kTags);
  for (const auto& [tagName, states] : mTags) {
    // A tag with no states still writes an empty Tag element, which ReadDocument turns back into
    // an existing empty tag.
    auto tag = std::make_shared<Element>(kTag);
    tag->AddAttribute(kName, tagName);
    for (const auto& [stateName, record] : states) {
      for (const std::string& value : record->Values()) {
        auto state = std::make_shared<Element>(kState);
        state->AddAttribute(kName, stateName);
        state->AddAttribute(kValue, value);
        tag->AddElement(state);
      }
    }
    tags->AddElement(tag);
  }
  data->AddElement(tags);
  element->AddElement(data);
}

bool CGameState::Load(const std::string& path) {
  XMLDocument document(kRoot);
  if (!document.Load(path)) {
    // No file yet: a new player starts with an empty store.
    if (document.GetErrorId() == XMLDocument::ERROR_OPENING_FILE) return false;
    // Any load error other than failing to open counts as damage, and the backup path is tried
    // once. Reading from the backup leaves mPath unchanged.
    const std::string backup = XMLDocument::BackupPath(path);
    if (!document.Load(backup)) {
      GameLog::Instance().Error("The game state file \"" + port::os::paths::DisplayPath(path) + "\" is damaged (error " +
                                std::to_string(document.GetErrorId()) + ") and has no readable backup copy");
      return false;
    }
    GameLog::Instance().Warning("The game state file \"" + port::os::paths::DisplayPath(path) + "\" is damaged; read its backup copy \"" +
                                port::os::paths::DisplayPath(backup) + "\"");
  }
  // The file's tags replace the store's rather than merging with them.
  mTags.clear();
  const int faults = ReadDocument(document);
  if (faults > 0) {
    GameLog::Instance().Warning("The game state file \"" + port::os::paths::DisplayPath(path) + "\" has " + std::to_string(faults) +
                                " elements without their Name or Value; those without a Name were skipped, "
                                "a missing Value was read as empty");
  }
  return true;
}

// Unknown elements under the root or under Data are skipped without being counted. Every child of
// Tags is read as a tag, and every child of a tag as a state, whatever its element name.
int CGameState::ReadDocument(const XMLDocument& document) {
  int faults = 0;
  for (const auto& data : document.GetRootElement()->GetElements()) {
    if (data->GetName() != kData) continue;
    for (const auto& tags : data->GetElements()) {
      if (tags->GetName() != kTags) continue;
      for (const auto& tag : tags->GetElements()) {
        const XMLDocument::XMLAttribute* tagName = tag->GetAttribute(kName);
        if (tagName == nullptr) {
          ++faults;
          continue;
        }
        // An empty Tag element still makes its tag exist.
        States& states = mTags[tagName->GetValue()];
        for (const auto& state : tag->GetElements()) {
          const XMLDocument::XMLAttribute* stateName = state->GetAttribute(kName);
          const XMLDocument::XMLAttribute* value = state->GetAttribute(kValue);
          // A State lacking both attributes counts once and is skipped. One with a Name but no
          // Value counts once and stores "".
          if (stateName == nullptr || value == nullptr) ++faults;
          if (stateName == nullptr) continue;
          RecordOf(states, stateName->GetValue()).AddValue(value != nullptr ? value->GetValue() : std::string());
        }
      }
    }
  }
  return faults;
}

}  // namespace Kestrum
