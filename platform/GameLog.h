#pragma once
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The HTML game log "Log.html" in the save folder: one start block of system
// information per game start (the latest few are kept) and one time-stamped,
// coloured row per message. The footer is rewritten after every row, so the
// file is valid HTML whenever the game stops.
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
  // An Error row from a thread that must not wait for ever: written only if
  // the log is free within `wait` (another thread, stuck, may hold it).
  bool TryError(const std::string& text, std::chrono::milliseconds wait);

  // Folder the log lives in (the save folder, ending in a separator). Rows
  // written before it was known are written into it at once.
  void SetFolder(const std::string& folder);
  // Rewrites the file: the kept earlier start blocks, then a new one.
  void StartSession();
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
  void WriteRow(const char* levelPrefix, const char* levelName, const std::string& text);
  void WriteRowLocked(const char* levelPrefix, const char* levelName, const std::string& text);
  void WriteRepeatsLocked();
  bool StartSessionLocked();
  bool AppendRow(const std::string& row);
  void RowsToStderr();
  std::string MakeStartBlock() const;

  std::string mPath;
  std::string mFooter;
  std::string mStartStamp;
  bool mSessionStarted = false;
  // Rows written before the folder is known; they follow the start block.
  std::vector<Row> mPendingRows;
  // A row that comes again with the same level and text is counted, not
  // written: the count is written once a second, or before the next other
  // row, so that an error repeated every frame cannot fill the disk.
  struct LastRow {
    const char* levelPrefix = nullptr;
    const char* levelName = nullptr;
    std::string text;
    int repeats = 0;
    uint32_t writtenMs = 0;  // when it, or its last count, was written
  };
  LastRow mLast;
  std::timed_mutex mMutex;
};
