#pragma once
// A fresh script host per test, a console that counts what it is sent, and
// the Error rows of the game log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Kestrum/Core/ScriptConsole.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "platform/GameLog.h"
#include "platform/SaveProblemNotice.h"
#include "port/testing/Headless.h"

namespace script_test {

class CountingConsole : public Kestrum::IScriptConsole {
 public:
  void AddLine(const std::string& line) override { lines.push_back(line); }
  void Reveal() override { ++reveals; }
  std::vector<std::string> lines;
  int reveals = 0;
};

class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
    mFolder = port::testing::MakeTempFolder("script");
    GameLog::Instance().SetFolder(mFolder);
    SaveProblemNotice::Instance().Reset();  // no failed save of another test is told here
    Kestrum::InstallScriptConsole(&console);
    console.lines.clear();
    console.reveals = 0;
  }

  void TearDown() override {
    Kestrum::InstallScriptConsole(nullptr);
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
  }

  // Helpers the test bodies and their lambdas use.
 public:
  std::string WriteScript(const std::string& name, const std::string& text) {
    std::ofstream(mFolder + name, std::ios::binary) << text;
    return mFolder + name;
  }

  // The texts of the rows of one level, in order.
  std::vector<std::string> Rows(const std::string& level) const {
    std::ifstream in(mFolder + "Log.html", std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string log = buffer.str();
    const std::string head = level + ":</FONT>\n\t\t</STRONG></FONT>";
    const std::string tail = "\t</FONT></TD>\n</TR>\n";
    std::vector<std::string> rows;
    for (auto at = log.find(head); at != std::string::npos; at = log.find(head, at)) {
      at += head.size();
      rows.push_back(log.substr(at, log.find(tail, at) - at));
    }
    return rows;
  }
  std::vector<std::string> ErrorRows() const { return Rows("color=\"red\">Error"); }
  std::vector<std::string> WarningRows() const { return Rows("color=\"blue\">Warning"); }

  lua_State* State() { return Kestrum::CScriptManager::Instance().GetState(); }

  std::string GlobalText(const char* name) {
    lua_State* L = State();
    lua_getglobal(L, name);
    const char* text = lua_tostring(L, -1);
    std::string result = text ? text : "";
    lua_pop(L, 1);
    return result;
  }

  CountingConsole console;
  std::string mFolder;
};

}  // namespace script_test
