#include "platform/GameLog.h"

#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/GameLogFile.h"
#include "platform/GameLogTemplates.h"
#include "platform/ReplaceAll.h"
#include "platform/SystemInfo.h"
#include "port/os/AtomicFile.h"
#include "port/os/CodePage.h"
#include "port/os/Clock.h"
#include "port/os/Paths.h"
#include "port/services.h"

using namespace game_log;

namespace {

// Rows written before the log has a folder wait here, up to this many.
const size_t kMaxPendingRows = 256;

// How often the count of a repeated row is written while it goes on.
const uint32_t kRepeatsEveryMs = 1000;
// How long a row is remembered after it last came, so that its coming again
// is counted.
const uint32_t kRecentMs = 5000;
// How many different rows are remembered at once: far more than the errors
// a broken screen raises in turn each frame.
const size_t kMaxRecentRows = 64;

// A row's text is cut past this many bytes: one row cannot fill the disk.
const size_t kMaxRowText = 16384;
// Longer than any tag the engine writes in a row: a '<' further back than
// this from the cut opens no tag the cut would break (a script's "a < b").
const size_t kLongestTag = 256;

uint32_t TickMs() {
  if (auto* clock = port::Services().clock) return clock->TickMs();
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

port::os::LocalTime Now() {
  if (auto* clock = port::Services().clock) return clock->Now();
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return port::os::LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                             tm.tm_min,         tm.tm_sec,     0,          tm.tm_wday};
}

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

bool Put(std::FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// The text cut where it would not break a character of several bytes, most
// likely, nor, in markup, a tag.
std::string CutToRowLimit(const std::string& text, bool markup) {
  if (text.size() <= kMaxRowText) return text;
  size_t cut = kMaxRowText;
  const size_t tag = markup ? text.rfind('<', cut - 1) : std::string::npos;
  if (tag != std::string::npos && cut - tag <= kLongestTag && text.find('>', tag) >= cut) cut = tag;
  for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) --cut;
  return text.substr(0, cut) + " ... (" + std::to_string(text.size() - cut) + " more bytes left out)";
}

std::string RowOfText(const std::string& text) { return GameLog::Escape(CutToRowLimit(text, false)); }
std::string RowOfMarkup(const LogMarkup& row) { return CutToRowLimit(row.html, true); }

// A row as stderr shows it: what Escape made of a text reads as the text.
std::string PlainText(std::string html) {
  ReplaceAll(html, "&lt;", "<");
  ReplaceAll(html, "&gt;", ">");
  ReplaceAll(html, "&amp;", "&");
  return html;
}

// A row may quote the marks the next start reads the file by (a script logs
// any text; markup quotes names). Quoted, they are written with a character
// reference that reads the same, so that a quoted start head is not taken
// for a start, nor a quoted footer in markup for the end of the file: the
// rows after them, or the starts before them, were dropped.
std::string WithoutFileMarks(std::string text) {
  const std::string footer = kFooter;
  ReplaceAll(text, footer, "&lt;" + footer.substr(1));
  ReplaceAll(text, "Computername:", "Computername&#58;");
  return text;
}

}  // namespace

GameLog& GameLog::Instance() {
  static GameLog log;
  return log;
}

GameLog::GameLog() : mFooter(kFooter) {
  const port::os::LocalTime t = Now();
  mStartStamp = TwoDigits(t.day) + "." + TwoDigits(t.month) + "." + std::to_string(t.year) + ", " +
                TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
}

GameLog::~GameLog() { RowsToStderr(); }

void GameLog::Info(const std::string& text) { WriteRow(kInfo, "Info", RowOfText(text)); }
void GameLog::Debug(const std::string& text) { WriteRow(kDebug, "Debug", RowOfText(text)); }
void GameLog::Error(const std::string& text) { WriteRow(kError, "Error", RowOfText(text)); }
void GameLog::Warning(const std::string& text) { WriteRow(kWarning, "Warning", RowOfText(text)); }
void GameLog::Info(const LogMarkup& row) { WriteRow(kInfo, "Info", RowOfMarkup(row)); }
void GameLog::Error(const LogMarkup& row) { WriteRow(kError, "Error", RowOfMarkup(row)); }

std::string GameLog::Escape(const std::string& text) {
  std::string html;
  html.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      default: html += c;
    }
  }
  return html;
}

bool GameLog::TryError(const std::string& text, std::chrono::milliseconds wait) {
  std::unique_lock<std::timed_mutex> lock(mMutex, wait);
  if (!lock.owns_lock()) return false;
  WriteEveryCountLocked();
  WriteRowLocked(kError, "Error", RowOfText(text));
  ForgetRecentLocked();
  return true;
}

void GameLog::SetFolder(const std::string& folder) {
  std::lock_guard<std::timed_mutex> lock(mMutex);
  MoveToLocked(folder + "Log.html");
  // However the start-up goes on, what was written so far is in the file.
  if (!mPendingRows.empty() && !StartSessionLocked()) RowsToStderr();
}

void GameLog::JoinRunningLog(const std::string& folder) {
  std::lock_guard<std::timed_mutex> lock(mMutex);
  MoveToLocked(folder + "Log.html");
  if (!port::os::paths::Exists(mPath)) {
    if (!mPendingRows.empty() && !StartSessionLocked()) RowsToStderr();
    return;
  }
  mSessionStarted = true;
  RowsToStderr();
}

void GameLog::LeaveRunningLog() {
  std::lock_guard<std::timed_mutex> lock(mMutex);
  WriteEveryCountLocked();
  ForgetRecentLocked();
  mLeft = true;
}

void GameLog::MoveToLocked(const std::string& path) {
  mLeft = false;
  if (path != mPath) {
    // The counts belong with the rows they follow.
    WriteEveryCountLocked();
    ForgetRecentLocked();
    // Another file is another log: its rows are news.
    mFloodGate = LogFloodGate();
    mSessionStarted = false;
  }
  mPath = path;
}

std::string GameLog::Folder() const {
  const size_t name = mPath.rfind("Log.html");
  return name == std::string::npos ? std::string() : mPath.substr(0, name);
}

std::string GameLog::MakeHeader() const {
  return kHeaderA + std::string(port::os::CharsetName(port::os::CurrentCodePage())) + kHeaderB;
}

std::string GameLog::MakeStartBlock() const {
  std::string block = std::string(kStartHeadA) + mStartStamp + kStartHeadB;
  block += kComputerName + GetComputerNameText();
  block += kOs + GetWindowsVersionName();
  block += kLanguage + GetLocaleText();
  block += kProcessor + GetCpuDescription();
  block += kVideo + GetVideoDescription();
  block += kMemory + GetMemoryStatusText();
  block += kStartClose;
  return block;
}

void GameLog::StartSession() {
  std::lock_guard<std::timed_mutex> lock(mMutex);
  // The counts belong with the earlier rows; a row that started no session
  // yet would start one of its own.
  if (mSessionStarted || mPath.empty()) WriteEveryCountLocked();
  ForgetRecentLocked();
  // Every row of a new start is news again.
  mFloodGate = LogFloodGate();
  if (!StartSessionLocked()) RowsToStderr();
}

void GameLog::WriteCounts() {
  std::lock_guard<std::timed_mutex> lock(mMutex);
  WriteEveryCountLocked();
  ForgetRecentLocked();
}

void GameLog::ForgetRecentLocked() {
  mRecent.clear();
  mLastWrittenId = 0;
}

bool GameLog::SessionStarted() {
  std::lock_guard<std::timed_mutex> lock(mMutex);
  return mSessionStarted;
}

// Rewrites the file: the header, the kept earlier start blocks with their
// rows, the new start block, the rows that waited for it, the footer. Other
// copies of the game writing the same log wait meanwhile.
bool GameLog::StartSessionLocked() {
  if (mPath.empty()) return false;
  const std::string block = MakeStartBlock();
  const size_t headSize = std::strlen(kStartHeadA) + mStartStamp.size() + std::strlen(kStartHeadB);

  port::os::WriteLock lock(mPath);
  std::FILE* old = port::os::paths::OpenFile(mPath, "rb");
  const CarriedRange carried = old ? FindCarriedRange(old, headSize) : CarriedRange{};
  const bool written = port::os::ReplaceFile(mPath, [&](std::FILE* file) {
    if (!Put(file, MakeHeader()) || (old && !CopyRange(old, carried, file)) || !Put(file, block)) return false;
    for (const Row& row : mPendingRows) {
      if (!Put(file, row.html)) return false;
    }
    return Put(file, mFooter);
  });
  if (old) std::fclose(old);
  if (!written) return false;
  mSessionStarted = true;
  mPendingRows.clear();
  return true;
}

void GameLog::WriteRow(const char* levelPrefix, const char* levelName, const std::string& text) {
  std::lock_guard<std::timed_mutex> lock(mMutex);
  const uint32_t now = TickMs();
  WriteHeldLocked(now, false);
  if (RecentRow* recent = FindRecentLocked(levelName, text, now)) {
    ++recent->repeats;
    recent->seenMs = now;
    WriteDueRepeatsLocked(now);
    return;
  }
  if (!mFloodGate.Admit(levelPrefix, levelName, text, 1, now)) {
    WriteDueRepeatsLocked(now);
    return;
  }
  WriteAllRepeatsLocked();
  WriteRowLocked(levelPrefix, levelName, text);
  RememberLocked(levelPrefix, levelName, text, now);
}

// The summaries of rows left out in a second that is over (all of them with
// `all`).
void GameLog::WriteHeldLocked(uint32_t now, bool all) {
  for (const LogFloodGate::Held& held : mFloodGate.TakeHeld(now, all)) {
    WriteRowLocked(held.levelPrefix, held.levelName, LogFloodGate::Summary(held));
    mLastWrittenId = 0;
  }
}

void GameLog::WriteEveryCountLocked() {
  WriteAllRepeatsLocked();
  WriteHeldLocked(TickMs(), true);
}

GameLog::RecentRow* GameLog::FindRecentLocked(const char* levelName, const std::string& text, uint32_t now) {
  for (RecentRow& row : mRecent) {
    if (now - row.seenMs < kRecentMs && std::strcmp(row.levelName, levelName) == 0 && row.text == text) return &row;
  }
  return nullptr;
}

// Called once every count is written: the rows no longer recent are
// forgotten, and when too many remain, the one that came longest ago.
void GameLog::RememberLocked(const char* levelPrefix, const char* levelName, const std::string& text,
                             uint32_t now) {
  mRecent.erase(std::remove_if(mRecent.begin(), mRecent.end(),
                               [now](const RecentRow& row) { return now - row.seenMs >= kRecentMs; }),
                mRecent.end());
  if (mRecent.size() >= kMaxRecentRows) {
    mRecent.erase(std::min_element(mRecent.begin(), mRecent.end(), [now](const RecentRow& a, const RecentRow& b) {
      return now - a.seenMs > now - b.seenMs;
    }));
  }
  RecentRow row;
  row.levelPrefix = levelPrefix;
  row.levelName = levelName;
  row.text = text;
  row.seenMs = now;
  row.writtenMs = now;
  row.id = mNextRecentId++;
  mLastWrittenId = row.id;
  mRecent.push_back(std::move(row));
}

void GameLog::WriteDueRepeatsLocked(uint32_t now) {
  for (RecentRow& row : mRecent) {
    if (row.repeats > 0 && now - row.writtenMs >= kRepeatsEveryMs) WriteRepeatsLocked(row);
  }
}

void GameLog::WriteAllRepeatsLocked() {
  for (RecentRow& row : mRecent) WriteRepeatsLocked(row);
}

// "The same error 5 more times" right below its row or its last count;
// anywhere else followed by the row's text.
void GameLog::WriteRepeatsLocked(RecentRow& row) {
  if (row.repeats == 0) return;
  std::string noun = row.levelName;
  for (char& c : noun) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const int repeats = row.repeats;
  row.repeats = 0;
  row.writtenMs = TickMs();
  if (!mFloodGate.Admit(row.levelPrefix, row.levelName, row.text, repeats, row.writtenMs)) return;
  std::string count = "The same " + noun + " " + std::to_string(repeats) + (repeats == 1 ? " more time" : " more times");
  if (mLastWrittenId != row.id) count += ": " + row.text;
  WriteRowLocked(row.levelPrefix, row.levelName, count);
  mLastWrittenId = row.id;
}

void GameLog::WriteRowLocked(const char* levelPrefix, const char* levelName, const std::string& text) {
  const port::os::LocalTime t = Now();
  Row row;
  row.html = kRowA + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second) + ":  " + kRowB +
             levelPrefix + WithoutFileMarks(text) + kRowC;
  row.plain = std::string(levelName) + ": " + PlainText(text);
  if (mLeft) {
    std::fprintf(stderr, "%s\n", row.plain.c_str());
    return;
  }
  if (mPath.empty()) {
    if (mPendingRows.size() < kMaxPendingRows) mPendingRows.push_back(std::move(row));
    return;
  }
  // A row no file takes (no writable save folder) is not lost: it goes to
  // stderr.
  if (!mSessionStarted) {
    mPendingRows.push_back(std::move(row));  // it follows the start block
    if (!StartSessionLocked()) RowsToStderr();
  } else if (!AppendRow(row.html)) {
    std::fprintf(stderr, "%s\n", row.plain.c_str());
  }
}

void GameLog::RowsToStderr() {
  for (const Row& row : mPendingRows) std::fprintf(stderr, "%s\n", row.plain.c_str());
  mPendingRows.clear();
}

bool GameLog::AppendRow(const std::string& row) {
  port::os::WriteLock lock(mPath);
  std::FILE* file = port::os::paths::OpenFile(mPath, "r+b");
  if (!file) return false;
  const bool written = game_log::WriteRow(fileno(file), row);
  return std::fclose(file) == 0 && written;
}
