/*
 * Lookup and bounded indexed reads over the record's ordered value list.
 */
#include "Kestrum/Saving/GameStateRecord.h"

#include <algorithm>

namespace Kestrum {

bool CGameStateRecord::HasValue(const std::string& value) const {
  return std::find(mValues.begin(), mValues.end(), value) != mValues.end();
}

std::string CGameStateRecord::Get(int index) const {
  // Index -1, or an index equal to GetSize(), yields "" rather than failing.
  if (index < 0 || index >= GetSize()) return std::string();
  return mValues[static_cast<std::size_t>(index)];
}

}  // namespace Kestrum
