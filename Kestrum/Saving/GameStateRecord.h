#pragma once
#include <string>
#include <vector>

namespace Kestrum {

// The values of one game state, in the order they were added; a value may
// occur more than once.
class CGameStateRecord {
 public:
  void AddValue(const std::string& value) { mValues.push_back(value); }
  bool HasValue(const std::string& value) const;
  int GetSize() const { return static_cast<int>(mValues.size()); }
  // The value at `index` (from 0); "" for an index outside the record.
  std::string Get(int index) const;

  std::vector<std::string>& Values() { return mValues; }
  const std::vector<std::string>& Values() const { return mValues; }

  bool operator==(const CGameStateRecord& other) const { return mValues == other.mValues; }

 private:
  std::vector<std::string> mValues;
};

}  // namespace Kestrum
