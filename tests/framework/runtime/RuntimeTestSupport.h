#pragma once
// Files for the XML and game-state tests, on top of the script-host fixture
// (a temporary folder that also holds the game log).
#include <cstdio>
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

  // What a standard XML reader (xmllint, libxml2) says of the file: "" when
  // it takes it as well-formed.
  std::string XmlReaderComplaint(const std::string& path) const { return XmlLint("--noout '" + path + "'"); }
  // The XPath expression's value in the file as the standard reader reads it
  // (UTF-8).
  std::string XmlReaderValue(const std::string& path, const std::string& xpath) const {
    std::string value = XmlLint("--xpath '" + xpath + "' '" + path + "'");
    if (!value.empty() && value.back() == '\n') value.pop_back();  // the line end xmllint adds
    return value;
  }

  std::string mSavedApplicationFolder;

 private:
  static std::string XmlLint(const std::string& arguments) {
    std::string output;
    FILE* pipe = popen(("xmllint --nonet " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return "xmllint cannot be run";
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, n);
    if (pclose(pipe) != 0 && output.empty()) output = "xmllint failed";
    return output;
  }
};

}  // namespace runtime_test
