#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/LogFloodGate.h"

// A row the engine writes with markup of its own (a bold word, coloured
// parts, line breaks): written as it stands. Whatever it quotes from
// elsewhere (a name, a message) goes in through GameLog::Escape.
struct LogMarkup {
  std::string html;
};

// The HTML game log "Log.html" in the save folder: one start block of system
// information per game start (the latest few are kept) and one time-stamped,
// coloured row per message. The footer is rewritten after every row, so the
// file is valid HTML whenever the game stops. A row's text is text: a
// browser shows it as it was written, whatever '<' or '&' it holds, and the
// rows after it stay in sight.
class GameLog {
 public:
  static GameLog& Instance();

  // The process uses Instance(); a test may build its own log.
  GameLog();
  // Rows that never reached a file go to stderr.
  ~GameLog();

  void Info(const std::string& text);
  void Debug(const std::string& text);
  void Error(const std::string& text);
  void Warning(const std::string& text);
  void Info(const LogMarkup& row);
  void Error(const LogMarkup& row);
  // The text as HTML that reads as the text.
  static std::string Escape(const std::string& text);
  // An Error row from a thread that must not wait for ever: written only if
  // the log is free within `wait` (another thread, stuck, may hold it).
  bool TryError(const std::string& text, std::chrono::milliseconds wait);

  // Folder the log lives in (the save folder, ending in a separator). Rows
  // written before it was known are written into it at once.
  void SetFolder(const std::string& folder);
  // For a copy of the game that ends because another one runs on the same
  // save folder: the rows it writes next (why it ends) are added to the
  // running copy's log, whose session (and the earlier ones it keeps) stays
  // whole; rows it wrote before are its own start-up and go to stderr.
  // Where there is no log yet, a session is started as SetFolder does.
  void JoinRunningLog(const std::string& folder);
  // For that copy once it has said why it ends: what it writes afterwards
  // (its teardown) goes to stderr, so that the running copy's session never
  // reads as if that game had ended.
  void LeaveRunningLog();
  // Rewrites the file: the kept earlier start blocks, then a new one.
  void StartSession();
  // Writes the counts of repeated rows and the summaries of rows left out
  // still waiting, and forgets the rows that came: the next row is written
  // whole. The game does it as it ends,
  // so that no count is lost, and a new session starts with it.
  void WriteCounts();
  // Whether this process's start block is in the file.
  bool SessionStarted();
  std::string MakeHeader() const;

  const std::string& Path() const { return mPath; }
  // The folder of the log: the save folder the engine handed over.
  std::string Folder() const;

 private:
  struct Row {
    std::string html;
    std::string plain;  // "Level: text", for stderr
  };
  // Rows are HTML from here on.
  void WriteRow(const char* levelPrefix, const char* levelName, const std::string& html);
  void WriteRowLocked(const char* levelPrefix, const char* levelName, const std::string& text);
  bool StartSessionLocked();
  void MoveToLocked(const std::string& path);
  bool AppendRow(const std::string& row);
  void RowsToStderr();
  std::string MakeStartBlock() const;

  std::string mPath;
  std::string mFooter;
  std::string mStartStamp;
  bool mSessionStarted = false;
  bool mLeft = false;  // LeaveRunningLog: rows go to stderr
  // Rows written before the folder is known; they follow the start block.
  std::vector<Row> mPendingRows;
  // A row that comes again with the same level and text within a few
  // seconds is counted, not written, whatever rows came between: a script
  // error raised every frame, or several taking turns, cannot fill the disk.
  // Each count is written once a second while its row goes on, and every
  // count before the next row that is new, so that the rows stay in order.
  struct RecentRow {
    const char* levelPrefix = nullptr;
    const char* levelName = nullptr;
    std::string text;
    int repeats = 0;
    uint32_t seenMs = 0;     // when it last came
    uint32_t writtenMs = 0;  // when it, or its last count, was written
    unsigned long id = 0;
  };
  RecentRow* FindRecentLocked(const char* levelName, const std::string& text, uint32_t now);
  void RememberLocked(const char* levelPrefix, const char* levelName, const std::string& text, uint32_t now);
  void WriteDueRepeatsLocked(uint32_t now);
  void WriteAllRepeatsLocked();
  void ForgetRecentLocked();
  void WriteRepeatsLocked(RecentRow& row);
  void WriteHeldLocked(uint32_t now, bool all);
  // The counts of repeated rows and the summaries of rows left out, all of
  // them, before the log moves on or ends.
  void WriteEveryCountLocked();
  std::vector<RecentRow> mRecent;
  unsigned long mNextRecentId = 1;
  // The recent row whose text or count is the last row in the file; a count
  // written anywhere else says which row it counts.
  unsigned long mLastWrittenId = 0;
  // Past the repeat counter: however the rows differ, the log grows by a
  // bounded number of rows a second.
  LogFloodGate mFloodGate;
  std::timed_mutex mMutex;
};
