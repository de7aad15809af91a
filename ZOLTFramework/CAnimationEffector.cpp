/*
 * Drives the parent entity from seven keyed tracks on the effector's own clock. SetKeys stores
 * keys as given, replacing keys of the same time, and only PrepareKeys sorts them; Play and Resume
 * call it before running. SetToStart and SetToFinish put each track's index and value at one end.
 * Update then moves the clock by the frame time, forward or backward, moves each track's index at
 * most one key and applies a stepped or interpolated value through that track's setter. At the end
 * of the time line the mode bits choose ping-pong, loop or stop.
 */
#include "ZOLTFramework/CAnimationEffector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "platform/GameLog.h"

namespace ZOLTFramework {

namespace {

// Accepts 1 to kTrackCount; any other number writes a Warning naming the operation and returns
// false.
bool IsTrackNumber(int track, const char* operation) {
  if (track >= 1 && track <= CAnimationEffector::kTrackCount) return true;
  GameLog::Instance().Warning(std::string("CAnimationEffector::") + operation + ": there is no track " +
                              std::to_string(track) + "; tracks are numbered 1 to 7.");
  return false;
}

// The value between two keys at time t, computed in double precision.
float Interpolate(const CAnimationEffector::SKey& from, const CAnimationEffector::SKey& to, float t) {
  // Example: keys (1, 10) and (3, 30) at t = 2 give 10 + 20 * 1 / 2 = 20; a t past the later key
  // extrapolates along the same line.
  const double span = static_cast<double>(to.time) - from.time;
  const double change = static_cast<double>(to.value) - from.value;
  return static_cast<float>(from.value + change * (static_cast<double>(t) - from.time) / span);
}

}  // namespace

// The setters follow the ETrack order, so track n uses setters[n - 1]: 1 sets x, 4 the opacity, 7
// the y scale.
CAnimationEffector::CAnimationEffector() {
  const Setter setters[kTrackCount] = {&CAnimationEffector::ApplyX,       &CAnimationEffector::ApplyY,
                                       &CAnimationEffector::ApplyAngle,   &CAnimationEffector::ApplyOpacity,
                                       &CAnimationEffector::ApplyScale,   &CAnimationEffector::ApplyScaleX,
                                       &CAnimationEffector::ApplyScaleY};
  mTracks.resize(kTrackCount);
  for (int i = 0; i < kTrackCount; ++i) mTracks[i].setter = setters[i];
  mPaused = true;
}

CAnimationEffector::~CAnimationEffector() = default;

// Turns the one-based script number into a zero-based slot; a bad number gives null after its
// Warning.
CAnimationEffector::STrack* CAnimationEffector::FindTrack(int track, const char* operation) {
  return IsTrackNumber(track, operation) ? &mTracks[track - 1] : nullptr;
}

// A single key goes through the array form, with the same replacement and Warning rules.
void CAnimationEffector::SetKey(int track, float time, float value) {
  const SKey key{time, value};
  SetKeys(track, &key, 1);
}

void CAnimationEffector::SetKeys(int track, const std::vector<SKey>& keys) {
  SetKeys(track, keys.data(), keys.size());
}

// A track holds one key of a time at most: a key replaces the key of its
// time, wherever it stands, and goes to the end. Done for many keys at once,
// the keys replaced are found in one pass.
void CAnimationEffector::SetKeys(int track, const SKey* keys, size_t count) {
  STrack* found = FindTrack(track, "SetKey");
  if (!found) return;
  std::vector<SKey>& stored = found->keys;
  // The new key of each time that stays: the last one given.
  std::unordered_map<float, size_t> lastOfTime;
  // NaN-time keys are counted so that the Warning below is written once per call, not once per
  // key.
  size_t timeless = 0;
  for (size_t i = 0; i < count; ++i) {
    const float time = keys[i].time;
    // A key without a time could not be put in order.
    if (std::isnan(time)) {
      ++timeless;
      continue;
    }
    // A key enters the map when it is not later than every stored key, or once an earlier key of
    // this call has entered it; from then on every key waits for the rebuild below, which keeps
    // the given order.
    if (!(time > found->latestKeyTime) || !lastOfTime.empty()) lastOfTime[time] = i;
    // Keys later than every key so far replace none: they are appended at once.
    if (lastOfTime.empty()) stored.push_back(keys[i]);
    // The latest time also rises for keys that wait for the rebuild, so it stays an upper bound
    // for later calls.
    found->latestKeyTime = std::max(found->latestKeyTime, time);
    // Only SetAnimationTime can shorten the time line; removing keys leaves it as long as it was.
    mAnimationTime = std::max(mAnimationTime, time);
  }
  if (timeless == 1) {
    GameLog::Instance().Warning("CAnimationEffector::SetKey: a key needs a time; the key is ignored.");
  } else if (timeless > 1) {
    GameLog::Instance().Warning("CAnimationEffector::SetKey: " + std::to_string(timeless) +
                                " keys have no time; they are ignored.");
  }
  // Every key was appended at once, so nothing is replaced.
  if (lastOfTime.empty()) return;
  // Example: latest time 4 and keys (5, a), (3, b), (5, c). The first key is appended, (3, b)
  // starts the map and (5, c) joins it. This erase then removes (5, a) and any stored key at 3.
  stored.erase(std::remove_if(stored.begin(), stored.end(),
                              [&lastOfTime](const SKey& key) { return lastOfTime.count(key.time) != 0; }),
               stored.end());
  // Appends in the given order only the key whose index the map kept for its time, so (3, b) then
  // (5, c); NaN-time keys never match.
  for (size_t i = 0; i < count; ++i) {
    const auto last = lastOfTime.find(keys[i].time);
    if (last != lastOfTime.end() && last->second == i) stored.push_back(keys[i]);
  }
}

// Removes only the first key of exactly that time; latestKeyTime and the time line are left as
// they are.
void CAnimationEffector::RemoveKeyAt(int track, float time) {
  STrack* found = FindTrack(track, "RemoveKeyAt");
  if (!found) return;
  std::vector<SKey>& keys = found->keys;
  auto same = std::find_if(keys.begin(), keys.end(), [time](const SKey& key) { return key.time == time; });
  if (same != keys.end()) keys.erase(same);
}

// Resetting latestKeyTime sends the next keys down the append path again; smooth flags and the
// clock are kept.
void CAnimationEffector::EraseAllKeys() {
  for (STrack& track : mTracks) {
    track.keys.clear();
    track.latestKeyTime = -std::numeric_limits<float>::infinity();
    track.index = -1;
  }
}

// False for a bad number, after its Warning.
bool CAnimationEffector::IsSmoothMode(int track) const {
  return IsTrackNumber(track, "IsSmoothMode") && mTracks[track - 1].smooth;
}

void CAnimationEffector::SetSmoothMode(int track, bool smooth) {
  if (STrack* found = FindTrack(track, "SetSmoothMode")) found->smooth = smooth;
}

const std::vector<CAnimationEffector::SKey>& CAnimationEffector::GetKeys(int track) const {
  // A shared empty vector lets a bad number return a reference, without a Warning.
  static const std::vector<SKey> kNone;
  return (track >= 1 && track <= kTrackCount) ? mTracks[track - 1].keys : kNone;
}

void CAnimationEffector::PrepareKeys() {
  for (STrack& track : mTracks) {
    std::vector<SKey>& keys = track.keys;
    if (keys.empty()) continue;
    // Equal times are ordered by value, so the result does not depend on the stored order.
    std::sort(keys.begin(), keys.end(), [](const SKey& a, const SKey& b) {
      return a.time != b.time ? a.time < b.time : a.value < b.value;
    });
    if (keys.front().time >= 0) continue;
    auto next = std::find_if(keys.begin(), keys.end(), [](const SKey& key) { return key.time >= 0; });
    // A track whose keys all lie before 0 is left as it is.
    if (next == keys.end()) continue;
    // A key exactly at 0 already gives the start value, so the earlier keys are simply dropped.
    if (next->time == 0) {
      keys.erase(keys.begin(), next);
      continue;
    }
    // Otherwise the last key before 0 becomes a key at 0 with the value on the line to the next
    // key, and the keys before it are dropped. Example: (-2, 0) and (2, 40) become (0, 20).
    auto before = next - 1;
    *before = {0.0f, Interpolate(*before, *next, 0.0f)};
    keys.erase(keys.begin(), before);
  }
}

void CAnimationEffector::SetToStart() {
  for (STrack& track : mTracks) {
    // Index -1 makes UpdateForward enter key 0 once the clock reaches that key's time.
    track.index = -1;
    if (!track.keys.empty()) Apply(track, track.keys.front().value);
  }
  mCurrentTime = 0;
  Stop();
}

void CAnimationEffector::SetToFinish() {
  for (STrack& track : mTracks) {
    // An index equal to the key count is where UpdateBackward starts looking for the last key.
    track.index = static_cast<int>(track.keys.size());
    if (!track.keys.empty()) Apply(track, track.keys.back().value);
  }
  mCurrentTime = mAnimationTime;
  Stop();
}

void CAnimationEffector::Play() {
  if (!GetParent()) return;
  // Keys set since the last run are sorted and folded before the indices are rebuilt.
  PrepareKeys();
  if (IsReverse()) {
    SetToFinish();
  } else {
    SetToStart();
  }
  Go();
}

void CAnimationEffector::Resume() {
  if (!GetParent()) return;
  PrepareKeys();
  // Unlike Play, the clock and the track indices are kept.
  Go();
}

void CAnimationEffector::Update(float dt) {
  if (!GetParent()) return;
  if (IsReverse()) {
    UpdateBackward(dt);
  } else {
    UpdateForward(dt);
  }
}

// At most one key is passed per track and frame: a frame time that spans
// several keys catches up over the following frames.
void CAnimationEffector::UpdateForward(float dt) {
  mCurrentTime += dt;
  const float t = mCurrentTime;
  if (!(t > mAnimationTime)) {
    for (STrack& track : mTracks) {
      // A track enters its first key once the clock reaches that key's time; until then it keeps
      // whatever value the parent had.
      if (track.index == -1 && !track.keys.empty() && track.keys.front().time <= t) track.index = 0;
    }
    for (STrack& track : mTracks) {
      const int i = track.index;
      const std::vector<SKey>& keys = track.keys;
      // Tracks before their first key or on their last key change nothing.
      if (i < 0 || i >= static_cast<int>(keys.size()) - 1) continue;
      // Example: keys (0, 0) and (2, 100) at t = 0.5 give 25 on a smooth track and 0 on a stepped
      // one.
      Apply(track, track.smooth ? Interpolate(keys[i], keys[i + 1], t) : keys[i].value);
      // Passing the next key's time applies that key's value exactly, so an extrapolated value
      // from a long frame is overwritten.
      if (keys[i + 1].time <= t) {
        track.index = i + 1;
        Apply(track, keys[i + 1].value);
      }
    }
    return;
  }
  if (mMode & MODE_PINGPONG) {
    // The reverse bit is set and every other bit except ping-pong, loop included, is dropped.
    mMode = MODE_REVERSE | MODE_PINGPONG;
    SetToFinish();
    Go();
  } else if (mMode & MODE_LOOP) {
    SetToStart();
    Go();
  } else {
    // Every track takes its last value, whatever index it had reached, and the clock is clamped to
    // the end.
    for (STrack& track : mTracks) {
      if (!track.keys.empty()) Apply(track, track.keys.back().value);
    }
    mCurrentTime = mAnimationTime;
    Stop();
    // The effector is destroyed only after the final values are applied.
    if (mDestroysOnEnd) Destroy();
  }
}

void CAnimationEffector::UpdateBackward(float dt) {
  mCurrentTime -= dt;
  const float t = mCurrentTime;
  if (!(t < 0)) {
    for (STrack& track : mTracks) {
      const int count = static_cast<int>(track.keys.size());
      // A track re-enters its last key once the clock is back at or before that key's time.
      if (count > 0 && track.index == count && track.keys.back().time >= t) track.index = count - 1;
    }
    for (STrack& track : mTracks) {
      const int i = track.index;
      const std::vector<SKey>& keys = track.keys;
      // Index 0 is the first key: there is no earlier key to move towards.
      if (i <= 0 || i >= static_cast<int>(keys.size())) continue;
      // The pair is passed in reverse order but the line is the same: t = 1.5 between (1, 10) and
      // (2, 20) still gives 15.
      Apply(track, track.smooth ? Interpolate(keys[i], keys[i - 1], t) : keys[i].value);
      if (keys[i - 1].time >= t) {
        track.index = i - 1;
        Apply(track, keys[i - 1].value);
      }
    }
    return;
  }
  if (mMode & MODE_PINGPONG) {
    // Every bit except ping-pong is cleared, so the next run goes forward from the start.
    mMode = MODE_PINGPONG;
    SetToStart();
    Go();
  } else if (mMode & MODE_LOOP) {
    SetToFinish();
    Go();
  } else {
    // Every track takes its first value and the clock rests at 0.
    for (STrack& track : mTracks) {
      if (!track.keys.empty()) Apply(track, track.keys.front().value);
    }
    mCurrentTime = 0;
    Stop();
    if (mDestroysOnEnd) Destroy();
  }
}

// Without a target there is nothing to change.
void CAnimationEffector::Apply(STrack& track, float value) {
  if (GetParent()) (this->*track.setter)(value);
}

void CAnimationEffector::ApplyX(float value) {
  CEntity* target = GetParent();
  // With the screen-coordinates bit, x goes through SetScrXY together with the parent's current
  // screen y; otherwise SetX sets the parent's own x.
  if (mKeysMode & KEYS_SCREEN_COORDINATES) {
    target->SetScrXY(value, target->GetScrY());
  } else {
    target->SetX(value);
  }
}

void CAnimationEffector::ApplyY(float value) {
  CEntity* target = GetParent();
  if (mKeysMode & KEYS_SCREEN_COORDINATES) {
    target->SetScrXY(target->GetScrX(), value);
  } else {
    target->SetY(value);
  }
}

// These setters are reached only through Apply, which has already checked the parent.
void CAnimationEffector::ApplyAngle(float value) { GetParent()->SetAngle(value); }
void CAnimationEffector::ApplyOpacity(float value) { GetParent()->SetOpacity(value); }
void CAnimationEffector::ApplyScale(float value) { GetParent()->SetScale(value); }
void CAnimationEffector::ApplyScaleX(float value) { GetParent()->SetScaleX(value); }
void CAnimationEffector::ApplyScaleY(float value) { GetParent()->SetScaleY(value); }

}  // namespace ZOLTFramework
