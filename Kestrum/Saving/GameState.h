#pragma once
// Everything a player has done, as the scripts record it: tag (a group name)
// → state name → list of text values. A state exists only while it has a
// value; a tag may be empty. Saved as XML:
//
//   <GameState>
//       <Data>
//           <Tags>
//               <Tag Name="Default">
//                   <State Name="door" Value="open"/>
//               </Tag>
//           </Tags>
//       </Data>
//   </GameState>
//
// with tags and states in byte order of their names and one State element
// per value.
#include <map>
#include <memory>
#include <string>

#include "Kestrum/Core/Constants.h"
#include "Kestrum/Core/XMLDocument.h"
#include "Kestrum/Saving/GameStateRecord.h"
#include "hge/LifeTracked.h"

namespace Kestrum {

// A player's store is the player's: a script keeping it past the player
// gets "the object was deleted".
class CGameState : public LifeTracked {
 public:
  // Records are shared with whoever holds one (a script keeping the result
  // of GetState): removing a state drops the store's share, not theirs.
  using RecordPtr = std::shared_ptr<CGameStateRecord>;
  using States = std::map<std::string, RecordPtr>;
  using Tags = std::map<std::string, States>;

  // Keeps the path and reads the file when there is one.
  explicit CGameState(const std::string& path);

  // Every state operation comes with and without its tag; without it the
  // default tag is meant.
  void AddState(const std::string& state, const std::string& value, const std::string& tag);
  void AddState(const std::string& state, const std::string& value) { AddState(state, value, DEFAULT_TAG_NAME); }
  // Gives the state this one value. A state holding several values is a
  // script fault: it is logged, and only the first value is replaced.
  void SetState(const std::string& state, const std::string& value, const std::string& tag);
  void SetState(const std::string& state, const std::string& value) { SetState(state, value, DEFAULT_TAG_NAME); }
  bool HasState(const std::string& state, const std::string& tag) const;
  bool HasState(const std::string& state) const { return HasState(state, DEFAULT_TAG_NAME); }
  // The stored record itself (changes through it change the store while the
  // state exists), or null when there is no such state.
  RecordPtr GetState(const std::string& state, const std::string& tag);
  RecordPtr GetState(const std::string& state) { return GetState(state, DEFAULT_TAG_NAME); }
  // Creates the tag when it is missing, as Clear(tag) does.
  void RemoveState(const std::string& state, const std::string& tag);
  void RemoveState(const std::string& state) { RemoveState(state, DEFAULT_TAG_NAME); }
  // Removes every occurrence of the value and returns how many values are
  // left (0 when the state is gone or never was).
  int RemoveStateValue(const std::string& state, const std::string& value, const std::string& tag);
  int RemoveStateValue(const std::string& state, const std::string& value) {
    return RemoveStateValue(state, value, DEFAULT_TAG_NAME);
  }
  // Empties one tag (keeping it), or with "" removes every tag.
  void Clear(const std::string& tag);
  void Clear() { Clear(std::string()); }

  const std::string& GetPath() const { return mPath; }
  const Tags& GetTags() const { return mTags; }

  // Writes the store to `path`; the kept path does not change.
  bool Save(const std::string& path);
  // Replaces the store with the file's content. A damaged file is read from
  // its backup copy; when nothing can be read the store is unchanged and the
  // result is false.
  bool Load(const std::string& path);

  // Writes the store to the kept path.
  bool WriteXml();
  // Appends the Data element of the file form to `element`.
  void FillXml(XMLDocument::XMLElement* element) const;

 private:
  // Reads a loaded document into the emptied store; returns the number of
  // elements that lacked a name and were skipped or lacked a value.
  int ReadDocument(const XMLDocument& document);
  // The state's record, made empty when it is missing.
  static CGameStateRecord& RecordOf(States& states, const std::string& state);

  Tags mTags;
  std::string mPath;
};

}  // namespace Kestrum
