#include "platform/GameLog.h"

#include <sys/types.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#include "platform/SystemInfo.h"
#include "port/os/AtomicFile.h"
#include "port/os/Clock.h"
#include "port/os/Paths.h"
#include "port/services.h"

namespace {

#define DASHES                                                                              \
  "----------------------------------------------------------------------------------------" \
  "----------------------------------------------------------------------------------------" \
  "------------------------------------------------"

const char kFooter[] = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";

const char kHeader[] =
    "<html>\n<head>\n<title>Game log</title></head>\n<body>\n\t\t<P><FONT face=\"Arial\" "
    "color=\"#999999\">\n\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" "
    "border=\"0\">\n\t\t\t\t<TBODY>\n";

const char kStartHeadA[] =
    "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" DASHES
    "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P>"
    "<STRONG><FONT color=\"black\" size=\"2\">";

const char kStartHeadB[] =
    "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" "
    "height=\"19\"><FONT color=\"#999999\" size=\"2\">" DASHES
    "</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n\t\t\t\t\t<P>"
    "<FONT color=\"black\" size=\"2\">";

const char kComputerName[] = "Computername: ";
const char kOs[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">OS: ";
const char kLanguage[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Language: ";
const char kProcessor[] =
    "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Processor: ";
const char kVideo[] =
    "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Video: ";
const char kMemory[] =
    "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
    "height=\"1\">\n\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">Memory status: ";
const char kStartClose[] =
    "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" "
    "height=\"17\"><FONT color=\"#999999\" size=\"2\">" DASHES "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";

const char kRowA[] = "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n";
const char kRowB[] =
    "\t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT color=\"black\" size=\"2\">\n";
const char kRowC[] = "\t</FONT></TD>\n</TR>\n";

const char kInfo[] = "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>";
const char kDebug[] = "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>";
const char kError[] = "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
const char kWarning[] = "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>";

#undef DASHES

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

// Where the part of an old log carried over into the new one lies: from the
// fourth start block from the end (or the first one) up to the footer found
// from the start. Found while reading the file in blocks, so that a large
// log costs neither a byte-at-a-time scan nor its size in memory. A start
// block is a start head followed by the computer name; a "Computername:"
// anywhere else (a damaged file, a message quoting it) is not one, so that
// what is carried over starts on a whole row.
struct CarriedRange {
  off_t begin = 0, end = 0;
};

CarriedRange FindCarriedRange(std::FILE* file, size_t headSize, const std::string& footer) {
  static const std::string key = "Computername:";
  const std::string partA = kStartHeadA, partB = kStartHeadB;
  const size_t keep = std::max(headSize + key.size(), footer.size());
  std::string buffer;  // the file from offset `base` on
  off_t base = 0, nextKey = 0, nextFooter = 0, footerAt = -1, first = -1;
  std::deque<off_t> lastFour;
  char block[65536];
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
    buffer.append(block, n);
    for (size_t at = buffer.find(key, static_cast<size_t>(nextKey - base)); at != std::string::npos;
         at = buffer.find(key, at + 1)) {
      if (base + static_cast<off_t>(at) < static_cast<off_t>(headSize)) continue;
      const size_t start = at - headSize;
      if (buffer.compare(start, partA.size(), partA) != 0 ||
          buffer.compare(at - partB.size(), partB.size(), partB) != 0) {
        continue;
      }
      if (first < 0) first = base + static_cast<off_t>(start);
      lastFour.push_back(base + static_cast<off_t>(start));
      if (lastFour.size() > 4) lastFour.pop_front();
    }
    const off_t end = base + static_cast<off_t>(buffer.size());
    nextKey = std::max(nextKey, end - static_cast<off_t>(key.size()) + 1);
    if (footerAt < 0) {
      const size_t at = buffer.find(footer, static_cast<size_t>(nextFooter - base));
      if (at != std::string::npos) footerAt = base + static_cast<off_t>(at);
      nextFooter = std::max(nextFooter, end - static_cast<off_t>(footer.size()) + 1);
    }
    if (buffer.size() > keep) {
      const size_t drop = buffer.size() - keep;
      buffer.erase(0, drop);
      base += static_cast<off_t>(drop);
    }
  }
  CarriedRange range;
  if (lastFour.empty() || footerAt < 0) return range;
  const off_t begin = lastFour.size() >= 4 ? lastFour.front() : first;
  if (footerAt >= begin) range = CarriedRange{begin, footerAt};
  return range;
}

bool CopyRange(std::FILE* from, const CarriedRange& range, std::FILE* to) {
  if (range.end <= range.begin) return true;
  if (fseeko(from, range.begin, SEEK_SET) != 0) return false;
  char block[65536];
  for (off_t left = range.end - range.begin; left > 0;) {
    const size_t want = static_cast<size_t>(std::min<off_t>(left, sizeof block));
    if (std::fread(block, 1, want, from) != want || std::fwrite(block, 1, want, to) != want) return false;
    left -= static_cast<off_t>(want);
  }
  return true;
}

bool Put(std::FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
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

void GameLog::Info(const std::string& text) { WriteRow(kInfo, "Info", text); }
void GameLog::Debug(const std::string& text) { WriteRow(kDebug, "Debug", text); }
void GameLog::Error(const std::string& text) { WriteRow(kError, "Error", text); }
void GameLog::Warning(const std::string& text) { WriteRow(kWarning, "Warning", text); }

bool GameLog::TryError(const std::string& text, std::chrono::milliseconds wait) {
  std::unique_lock<std::timed_mutex> lock(mMutex, wait);
  if (!lock.owns_lock()) return false;
  WriteAllRepeatsLocked();
  WriteRowLocked(kError, "Error", text);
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
  WriteAllRepeatsLocked();
  ForgetRecentLocked();
  mLeft = true;
}

void GameLog::MoveToLocked(const std::string& path) {
  mLeft = false;
  if (path != mPath) {
    // The counts belong with the rows they follow.
    WriteAllRepeatsLocked();
    ForgetRecentLocked();
    mSessionStarted = false;
  }
  mPath = path;
}

std::string GameLog::Folder() const {
  const size_t name = mPath.rfind("Log.html");
  return name == std::string::npos ? std::string() : mPath.substr(0, name);
}

std::string GameLog::MakeHeader() const { return kHeader; }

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
  if (mSessionStarted || mPath.empty()) WriteAllRepeatsLocked();
  ForgetRecentLocked();
  if (!StartSessionLocked()) RowsToStderr();
}

void GameLog::WriteCounts() {
  std::lock_guard<std::timed_mutex> lock(mMutex);
  WriteAllRepeatsLocked();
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
  const CarriedRange carried = old ? FindCarriedRange(old, headSize, mFooter) : CarriedRange{};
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
  if (RecentRow* recent = FindRecentLocked(levelName, text, now)) {
    ++recent->repeats;
    recent->seenMs = now;
    WriteDueRepeatsLocked(now);
    return;
  }
  WriteAllRepeatsLocked();
  WriteRowLocked(levelPrefix, levelName, text);
  RememberLocked(levelPrefix, levelName, text, now);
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
  std::string count = "The same " + noun + " " + std::to_string(repeats) + (repeats == 1 ? " more time" : " more times");
  if (mLastWrittenId != row.id) count += ": " + row.text;
  WriteRowLocked(row.levelPrefix, row.levelName, count);
  mLastWrittenId = row.id;
}

void GameLog::WriteRowLocked(const char* levelPrefix, const char* levelName, const std::string& text) {
  const port::os::LocalTime t = Now();
  Row row;
  row.html = kRowA + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second) + ":  " + kRowB +
             levelPrefix + text + kRowC;
  row.plain = std::string(levelName) + ": " + text;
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

// The row goes where the footer is; a file that does not end with it (cut
// short, or changed by hand) keeps what it has and gets the row at its end.
bool GameLog::AppendRow(const std::string& row) {
  port::os::WriteLock lock(mPath);
  std::FILE* file = port::os::paths::OpenFile(mPath, "r+b");
  if (!file) return false;
  fseeko(file, 0, SEEK_END);
  const off_t size = ftello(file);
  const off_t footerSize = static_cast<off_t>(mFooter.size());
  off_t at = size;
  if (size >= footerSize) {
    std::string tail(mFooter.size(), '\0');
    fseeko(file, size - footerSize, SEEK_SET);
    if (std::fread(&tail[0], 1, tail.size(), file) == tail.size() && tail == mFooter) at = size - footerSize;
  }
  const bool written = fseeko(file, at, SEEK_SET) == 0 && Put(file, row + mFooter);
  return std::fclose(file) == 0 && written;
}
