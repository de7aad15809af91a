#include "platform/LogFloodGate.h"

#include <cctype>
#include <cstring>
#include <functional>

namespace {

// One kind: 20 rows at once, then one a second.
const uint32_t kKindRowMs = 1000;
const uint32_t kKindMost = 20 * kKindRowMs;
// All rows together: 100 at once (a start, a level being loaded), then two
// a second, far more than a game that runs well writes.
const uint32_t kAllRowMs = 500;
const uint32_t kAllMost = 100 * kAllRowMs;
// Errors of a kind never seen written past the limits, a second.
const int kNewErrorsPerSecond = 5;
// Kinds remembered; past that, those with their burst whole are forgotten.
const size_t kMaxKinds = 4096;
// Kinds told apart in the summary rows of one second; the others of a
// level share one row.
const size_t kMaxHeldKinds = 4;
const uint32_t kSecondMs = 1000;

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

const char* Noun(const char* levelName) {
  if (std::strcmp(levelName, "Error") == 0) return "error";
  if (std::strcmp(levelName, "Warning") == 0) return "warning";
  if (std::strcmp(levelName, "Info") == 0) return "info row";
  return "debug row";
}

}  // namespace

// A word that starts with a digit is a value ("17", "0x5581a3b0", "2nd"):
// it is left out of the kind. Names holding digits ("tex1") stay.
size_t LogFloodGate::KindOf(const std::string& levelName, const std::string& text) {
  std::string shape = levelName + "\n";
  shape.reserve(shape.size() + text.size());
  for (size_t i = 0; i < text.size();) {
    const bool startsWord = i == 0 || !IsWordChar(text[i - 1]);
    if (startsWord && std::isdigit(static_cast<unsigned char>(text[i]))) {
      while (i < text.size() && IsWordChar(text[i])) ++i;
      shape += '#';
    } else {
      shape += text[i++];
    }
  }
  return std::hash<std::string>{}(shape);
}

uint32_t LogFloodGate::Refill(uint32_t tokens, uint32_t& refilledMs, uint32_t nowMs, uint32_t most) {
  const uint32_t passed = nowMs - refilledMs;
  refilledMs = nowMs;
  return passed >= most - tokens ? most : tokens + passed;
}

LogFloodGate::Kind& LogFloodGate::KindFor(size_t kind, uint32_t nowMs, bool& isNew) {
  auto found = mKinds.find(kind);
  isNew = found == mKinds.end();
  if (!isNew) return found->second;
  if (mKinds.size() >= kMaxKinds) {
    for (auto it = mKinds.begin(); it != mKinds.end();) {
      const bool whole = nowMs - it->second.refilledMs >= kKindMost - it->second.tokens;
      it = whole ? mKinds.erase(it) : std::next(it);
    }
    if (mKinds.size() >= kMaxKinds) mKinds.clear();
  }
  Kind& made = mKinds[kind];
  made.tokens = kKindMost;
  made.refilledMs = nowMs;
  return made;
}

bool LogFloodGate::Admit(const char* levelPrefix, const char* levelName, const std::string& text, long times,
                         uint32_t nowMs) {
  if (!mStarted) {
    mStarted = true;
    mAllTokens = kAllMost;
    mAllRefilledMs = nowMs;
  }
  mAllTokens = Refill(mAllTokens, mAllRefilledMs, nowMs, kAllMost);
  const size_t kind = KindOf(levelName, text);
  bool isNew = false;
  Kind& k = KindFor(kind, nowMs, isNew);
  k.tokens = Refill(k.tokens, k.refilledMs, nowMs, kKindMost);
  // Once its rows are held, a kind waits for their summary: the rows stay in
  // the order they came.
  if (k.tokens >= kKindRowMs && mAllTokens >= kAllRowMs && !IsHeld(kind)) {
    k.tokens -= kKindRowMs;
    mAllTokens -= kAllRowMs;
    return true;
  }
  // An error unlike any before is news, however busy the log is.
  if (isNew && std::strcmp(levelName, "Error") == 0) {
    if (nowMs - mNewErrorsSecondMs >= kSecondMs) {
      mNewErrorsSecondMs = nowMs;
      mNewErrors = 0;
    }
    if (mNewErrors < kNewErrorsPerSecond) {
      ++mNewErrors;
      k.tokens -= kKindRowMs;
      return true;
    }
  }
  Hold(levelPrefix, levelName, kind, text, times, nowMs);
  return false;
}

bool LogFloodGate::IsHeld(size_t kind) const {
  for (size_t i = 0; i < mHeld.size(); ++i) {
    if (!mHeld[i].otherKinds && mHeldKinds[i] == kind) return true;
  }
  return false;
}

void LogFloodGate::Hold(const char* levelPrefix, const char* levelName, size_t kind, const std::string& text,
                        long times, uint32_t nowMs) {
  if (mHeld.empty()) mHeldSinceMs = nowMs;
  size_t kinds = 0;
  for (size_t i = 0; i < mHeld.size(); ++i) {
    if (!mHeld[i].otherKinds && mHeldKinds[i] == kind) {
      mHeld[i].times += times;
      return;
    }
    if (!mHeld[i].otherKinds) ++kinds;
  }
  const bool otherKinds = kinds >= kMaxHeldKinds;
  if (otherKinds) {
    for (Held& held : mHeld) {
      if (held.otherKinds && std::strcmp(held.levelName, levelName) == 0) {
        held.times += times;
        return;
      }
    }
  }
  mHeld.push_back(Held{levelPrefix, levelName, text, times, otherKinds});
  mHeldKinds.push_back(kind);
}

std::vector<LogFloodGate::Held> LogFloodGate::TakeHeld(uint32_t nowMs, bool all) {
  std::vector<Held> taken;
  if (mHeld.empty() || (!all && nowMs - mHeldSinceMs < kSecondMs)) return taken;
  taken.swap(mHeld);
  mHeldKinds.clear();
  return taken;
}

std::string LogFloodGate::Summary(const Held& held) {
  const bool one = held.times == 1;
  return "Too many rows: " + std::to_string(held.times) + " more " + Noun(held.levelName) + (one ? "" : "s") +
         (held.otherKinds ? " of other kinds" : " of this kind") + (one ? " was" : " were") +
         " left out in one second" + (one ? ": " : ", the first of them: ") + held.first;
}
