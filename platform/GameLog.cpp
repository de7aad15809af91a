// Placeholder until the HTML log is written: rows go nowhere.
#include "platform/GameLog.h"

GameLog& GameLog::Instance() {
  static GameLog log;
  return log;
}

GameLog::GameLog() = default;
void GameLog::Info(const std::string&) {}
void GameLog::Debug(const std::string&) {}
void GameLog::Error(const std::string&) {}
void GameLog::Warning(const std::string&) {}
void GameLog::SetFolder(const std::string& folder) { mPath = folder + "Log.html"; }
void GameLog::StartSession() {}
std::string GameLog::MakeHeader() const { return {}; }
void GameLog::WriteRow(const std::string&, const std::string&) {}
