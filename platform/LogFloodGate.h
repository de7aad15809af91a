#pragma once
// Bounds how fast the game log grows, whatever its rows say: an error whose
// text names a changing value, or a hundred rows taking turns, must not
// fill the disk. Rows are sorted into kinds: the level and the text with its
// numbers left out ("position out of range: 17" and "... : 18" are one
// kind). Each kind may write a burst of rows, then one a second, and all
// rows together a larger burst, then a few a second. A row past these is
// held: counted with the others of its kind, and once its second is over the
// log writes one summary row per kind saying how many were left out, with
// the first of them whole. An Error of a kind never seen before is written
// at once even past the limits, up to a number a second.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class LogFloodGate {
 public:
  // Rows of one kind left out in one second.
  struct Held {
    const char* levelPrefix = nullptr;
    const char* levelName = nullptr;
    std::string first;   // the text of the first of them
    long times = 0;      // how many
    bool otherKinds = false;  // several kinds, past the number of kinds told apart
  };

  // Whether the row may be written at `nowMs`; when not, it is held and
  // counted as `times` rows (a count of repeats counts as its repeats).
  bool Admit(const char* levelPrefix, const char* levelName, const std::string& text, long times, uint32_t nowMs);
  // The rows held in a second that is over by `nowMs` (all of them with
  // `all`), in the order their kinds were first held; they are forgotten.
  std::vector<Held> TakeHeld(uint32_t nowMs, bool all);

  // The text of the summary row of held rows.
  static std::string Summary(const Held& held);

 private:
  // The rows a kind may still write at once, as the milliseconds it took
  // them to come back: a row costs a row's worth.
  struct Kind {
    uint32_t tokens = 0;
    uint32_t refilledMs = 0;
  };
  static size_t KindOf(const std::string& levelName, const std::string& text);
  static uint32_t Refill(uint32_t tokens, uint32_t& refilledMs, uint32_t nowMs, uint32_t most);
  Kind& KindFor(size_t kind, uint32_t nowMs, bool& isNew);
  bool IsHeld(size_t kind) const;
  void Hold(const char* levelPrefix, const char* levelName, size_t kind, const std::string& text, long times,
            uint32_t nowMs);

  std::unordered_map<size_t, Kind> mKinds;
  // The same for all rows together.
  uint32_t mAllTokens = 0;
  uint32_t mAllRefilledMs = 0;
  bool mStarted = false;
  // The second in which new Errors were written past the limits.
  uint32_t mNewErrorsSecondMs = 0;
  int mNewErrors = 0;
  // Held rows of the second that started at mHeldSinceMs, and the kind of
  // each (unused for an "other kinds" entry).
  std::vector<Held> mHeld;
  std::vector<size_t> mHeldKinds;
  uint32_t mHeldSinceMs = 0;
};
