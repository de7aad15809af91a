#pragma once
// Files for the XML and game-state tests, on top of the script-host fixture
// (a temporary folder that also holds the game log).
#include <fstream>
#include <sstream>
#include <string>

#include "port/os/Paths.h"
#include "tests/framework/script/ScriptTestSupport.h"

namespace runtime_test {

class FileTest : public script_test::ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    mSavedApplicationFolder = port::os::paths::ApplicationFolder();
  }
  void TearDown() override {
    port::os::paths::SetApplicationFolder(mSavedApplicationFolder);
    ScriptHostTest::TearDown();
  }

  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  }
  void Write(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& path) const { return std::ifstream(path).good(); }

  std::string mSavedApplicationFolder;
};

}  // namespace runtime_test
