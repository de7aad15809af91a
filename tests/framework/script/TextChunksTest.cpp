// Lua does not check a precompiled chunk: a string.dump with a few bytes
// changed runs wild inside the interpreter. Every loader a script reaches,
// and the engine's own, loads text only; text loads as it always did.
#include "tests/framework/script/ScriptTestSupport.h"

namespace {

using Kestrum::CScriptManager;
using script_test::ScriptHostTest;

class TextChunksTest : public ScriptHostTest {
 protected:
  // Whether the chunk of `kind` ("text" or "binary") ran when `loader` (a
  // script function of the source, its file and its module name) was given
  // it; a loader either runs it itself or gives back the function to run.
  bool Ran(const std::string& loader, const std::string& kind) {
    CScriptManager::Instance().DoString(
        "ran = 'no' local ok, loaded = pcall(function(source, file, module) " + loader + " end, " + kind +
        ", FOLDER .. '" + kind + ".lua', 'chunk_" + kind + std::to_string(++mRuns) +
        "') if ok and type(loaded) == 'function' then loaded() end");
    return GlobalText("ran") == "yes";
  }

 public:
  int mRuns = 0;
};

TEST_F(TextChunksTest, EveryLoaderTakesTextAndRefusesABinaryChunk) {
  CScriptManager& host = CScriptManager::Instance();
  const std::string folder = WriteScript("text.lua", "ran = 'yes' return true");
  host.DoString("FOLDER = '" + folder.substr(0, folder.size() - 8) +
                "' text = \"ran = 'yes' return true\" binary = string.dump(load(text))"
                " local file = io.open(FOLDER .. 'binary.lua', 'wb') file:write(binary) file:close()");
  ASSERT_TRUE(ErrorRows().empty()) << ErrorRows().front();

  struct Case {
    const char* loader;
    bool textRuns;
  };
  const Case cases[] = {
      {"return load(source)", true},
      {"return load(source, 'chunk', 'bt')", true},
      {"return load(source, 'chunk', 'b')", false},
      {"local given return load(function() if not given then given = true return source end end)", true},
      {"return loadstring(source)", true},
      {"return loadfile(file)", true},
      {"return loadfile(file, 'bt')", true},
      {"return dofile(file)", true},
      {"package.path = FOLDER .. '?.lua'"
       " local copy = io.open(FOLDER .. module .. '.lua', 'wb') copy:write(source) copy:close()"
       " return require(module)",
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ran(c.loader, "text"), c.textRuns) << c.loader;
    EXPECT_FALSE(Ran(c.loader, "binary")) << c.loader;
  }

  // The engine's own: a chunk in a file and a chunk in a string.
  host.DoString("ran = 'no'");
  host.RunFile(folder.substr(0, folder.size() - 8) + "binary.lua");
  EXPECT_EQ(GlobalText("ran"), "no");
  lua_State* L = State();
  lua_getglobal(L, "binary");
  const std::string binary(lua_tostring(L, -1), lua_rawlen(L, -1));
  lua_pop(L, 1);
  host.DoString(binary);
  EXPECT_EQ(GlobalText("ran"), "no");
  // Both refusals are the same script error (the log counts a repeated row).
  ASSERT_FALSE(ErrorRows().empty());
  for (const std::string& row : ErrorRows()) EXPECT_NE(row.find("binary chunk"), std::string::npos) << row;
  host.RunFile(folder);
  EXPECT_EQ(GlobalText("ran"), "yes");
}

// A refusal says why: a binary chunk that the mode the game loads with,
// 't', refuses, whatever mode the script gave; a text chunk that the
// script's own mode refuses; an argument of the wrong kind, naming the
// loader the script called.
TEST_F(TextChunksTest, ARefusalSaysWhyAndNamesTheLoader) {
  CScriptManager& host = CScriptManager::Instance();
  const std::string folder = WriteScript("text.lua", "return true");
  host.DoString("FOLDER = '" + folder.substr(0, folder.size() - 8) +
                "' text = 'return true' binary = string.dump(load(text))"
                " local file = io.open(FOLDER .. 'binary.lua', 'wb') file:write(binary) file:close()");
  ASSERT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  const struct {
    const char* call;
    const char* said;
  } cases[] = {
      {"load(binary)", "attempt to load a binary chunk (mode is 't')"},
      {"load(binary, 'chunk', 'b')", "attempt to load a binary chunk (mode is 't')"},
      {"load(binary, 'chunk', 'bt')", "attempt to load a binary chunk (mode is 't')"},
      {"loadstring(binary, 'chunk', 'b')", "attempt to load a binary chunk (mode is 't')"},
      {"loadfile(FOLDER .. 'binary.lua', 'b')", "attempt to load a binary chunk (mode is 't')"},
      {"load(text, 'chunk', 'b')", "attempt to load a text chunk (mode is 'b')"},
      {"loadfile(FOLDER .. 'text.lua', 'b')", "attempt to load a text chunk (mode is 'b')"},
      {"load(text, 'chunk', {})", "bad argument #3 to 'load' (string expected, got table)"},
      {"loadstring(text, 'chunk', {})", "bad argument #3 to 'loadstring' (string expected, got table)"},
      {"load(text, {})", "bad argument #2 to 'load' (string expected, got table)"},
      {"load({})", "bad argument #1 to 'load' (function expected, got table)"},
      {"loadfile(FOLDER .. 'text.lua', {})", "bad argument #2 to 'loadfile' (string expected, got table)"},
      {"loadfile({})", "bad argument #1 to 'loadfile' (string expected, got table)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    host.DoString(std::string("local ok, first, second = pcall(function() return ") + c.call +
                  " end) said = ok and tostring(first) .. ', ' .. tostring(second) or tostring(first)");
    const std::string said = GlobalText("said");
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  host.DoString("loaded = tostring(load(text, 'chunk', 't')() and loadfile(FOLDER .. 'text.lua', 'tb')())");
  EXPECT_EQ(GlobalText("loaded"), "true");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
}

}  // namespace
