/*
 * Tests how the script host reports failures and runs its calls into Lua. Every failing operation
 * must leave exactly one Error row, must send identical console lines and reveal the console, and
 * must leave the Lua stack empty so that later script work still runs. The operations covered are
 * running a file, running a string, calling a global function, calling a method and looking up a
 * method. Other tests check that successful calls run the script and leave the stack as found, and
 * that methods take arguments and are found through metatables. They also check that the standard
 * libraries are open and that lines reported with no console are handed to the first console
 * installed, once.
 */
#include <functional>

#include "tests/framework/script/ScriptTestSupport.h"

namespace {

using Kestrum::CScriptManager;
using script_test::ScriptHostTest;

// Has no luabind binding, so passing one as a script argument fails in luabind's conversion and
// the row is expected to contain "unregistered class".
struct Unregistered {};

// Registered as a Lua global by the last error case, it runs the file named by its first argument
// through the host while a script is already running, so that file's report nests inside a script
// call and gains a "stack:" section.
int RunFileFromNative(lua_State* L) {
  CScriptManager::Instance().RunFile(lua_tostring(L, 1));
  return 0;
}

// One case of the table-driven error test: a script run beforehand, an action that fails, and what
// the console and the single Error row must show.
struct ErrorCase {
  const char* name;
  const char* setup;  // run first, must not fail
  std::function<void(ScriptHostTest&, CScriptManager&)> action;
  // Exact number of console lines the action must produce; the loop also requires every line to
  // equal the first one.
  size_t consoleLines;
  std::string rowStart;  // the row begins with this (after "{file}" is replaced)
  std::string rowHas;    // and contains this ("" = no check)
  bool wholeRow;         // rowStart is the whole row
};

TEST_F(ScriptHostTest, EveryScriptErrorGivesOneReportAndTheCallerGoesOn) {
  // Reported text is HTML: a bold prefix, line breaks as "<br />", and '<' and '>' in messages
  // escaped, so "near '<'" is expected as "near '&lt;'".
  const std::string kError = "<strong>Lua error:</strong> ";
  const std::string kTrace = "<br />\n<strong>stack traceback:</strong>";
  const std::string broken = WriteScript("broken.lua", "x = <\n");
  const std::string failing = WriteScript("failing.lua", "error('boom in file')\n");
  // Never written, so RunFile must report "cannot open" with this path.
  const std::string missing = mFolder + "none.lua";

  const ErrorCase cases[] = {
      {"syntax error in a file", "",
       [&](ScriptHostTest&, CScriptManager& host) { host.RunFile(broken); }, 2,
       kError + broken + ":1: unexpected symbol near '&lt;'" + kTrace, "", false},
      {"missing file", "", [&](ScriptHostTest&, CScriptManager& host) { host.RunFile(missing); }, 2,
       kError + "cannot open " + missing, "", false},
      {"runtime error in a file", "", [&](ScriptHostTest&, CScriptManager& host) { host.RunFile(failing); }, 2,
       kError + failing + ":1: boom in file" + kTrace, "", false},
      {"runtime error in a string", "",
       [](ScriptHostTest&, CScriptManager& host) { host.DoString("error('boom in string', 0)"); }, 2,
       kError + "boom in string" + kTrace, "", false},
      {"syntax error in a string", "", [](ScriptHostTest&, CScriptManager& host) { host.DoString("if"); }, 2,
       kError + "[string \"if\"]:1: unexpected symbol near &lt;eof&gt;" + kTrace, "", false},
      {"runtime error in a function",
       "function deepest() error('boom in function') end function outer() deepest() end",
       [](ScriptHostTest&, CScriptManager& host) { host.CallFunction("outer"); }, 1, kError + "[string",
       "boom in function" + kTrace, false},
      {"missing function", "", [](ScriptHostTest&, CScriptManager& host) { host.CallFunction("nosuch"); }, 1,
       kError + "attempt to call global 'nosuch' (a nil value)", "", false},
      {"function asked for a result that is not one", "make = 7",
       [](ScriptHostTest&, CScriptManager& host) { EXPECT_FALSE(host.CallFunctionForResult("make", 1).is_valid()); },
       1, kError + "attempt to call global 'make' (a number value)", "", false},
      {"function with arguments", "function join(a, b) error(a .. b, 0) end",
       [](ScriptHostTest&, CScriptManager& host) { host.CallFunction("join", "left", 7); }, 1,
       kError + "left7" + kTrace, "", false},
      {"argument luabind cannot convert", "function take(x) end",
       [](ScriptHostTest&, CScriptManager& host) {
         // Lives on the C++ stack only for the call; the failure must come from conversion, not
         // from the script.
         Unregistered value;
         host.CallFunction("take", value);
       },
       1, kError, "unregistered class", false},
      {"method on an empty object", "",
       [](ScriptHostTest&, CScriptManager& host) { host.CallMethod(luabind::object(), "Update"); }, 1,
       kError + "attempt to call method 'Update' on a nil value", "", false},
      {"method on a number", "",
       [](ScriptHostTest& t, CScriptManager& host) { host.CallMethod(luabind::object(t.State(), 5), "Update"); },
       1, kError + "attempt to call method 'Update' on a number value", "", false},
      {"missing method", "screen = {}",
       [](ScriptHostTest& t, CScriptManager& host) {
         host.CallMethod(luabind::globals(t.State())["screen"], "Update");
       },
       1, kError + "attempt to call method 'Update' (a nil value)", "", false},
      {"runtime error in a method", "screen = {} function screen:Update() error('boom in ' .. self.name, 0) end "
                                    "screen.name = 'method'",
       [](ScriptHostTest& t, CScriptManager& host) {
         host.CallMethod(luabind::globals(t.State())["screen"], "Update");
       },
       1, kError + "boom in method" + kTrace, "", false},
      {"method with arguments", "screen = {} function screen:Press(name, n) error(name .. n, 0) end",
       [](ScriptHostTest& t, CScriptManager& host) {
         host.CallMethod(luabind::globals(t.State())["screen"], "Press", "ok", 2);
       },
       1, kError + "ok2" + kTrace, "", false},
      {"method argument luabind cannot convert", "screen = {} function screen:Take(x) end",
       [](ScriptHostTest& t, CScriptManager& host) {
         Unregistered value;
         host.CallMethod(luabind::globals(t.State())["screen"], "Take", value);
       },
       1, kError, "unregistered class", false},
      {"method with arguments on a nil object", "",
       [](ScriptHostTest&, CScriptManager& host) { host.CallMethod(luabind::object(), "Press", "ok"); }, 1,
       kError + "attempt to call method 'Press' on a nil value", "", false},
      {"function asked for a result", "function make() error('no result', 0) end",
       [](ScriptHostTest&, CScriptManager& host) {
         EXPECT_FALSE(host.CallFunctionForResult("make", 1).is_valid());
       },
       1, kError + "no result" + kTrace, "", false},
      {"look-up of a method through a failing index",
       "screen = setmetatable({}, {__index = function() error('no index', 0) end})",
       [](ScriptHostTest& t, CScriptManager& host) {
         EXPECT_FALSE(host.HasMethod(luabind::globals(t.State())["screen"], "Press"));
       },
       1, kError + "no index" + kTrace, "", false},
      {"error value without text", "function fails() error({}) end",
       [](ScriptHostTest&, CScriptManager& host) { host.CallFunction("fails"); }, 1, kError, "", true},
      {"traceback removed by a script", "debug.traceback = nil function fails() error('plain', 0) end",
       [](ScriptHostTest&, CScriptManager& host) { host.CallFunction("fails"); }, 1, kError + "plain", "", true},
      {"traceback that fails itself", "debug.traceback = function() error('no trace') end",
       [](ScriptHostTest&, CScriptManager& host) { host.DoString("error('plain', 0)"); }, 2, kError + "plain", "",
       true},
      {"file run by a native called from a script", "",
       [&](ScriptHostTest& t, CScriptManager& host) {
         lua_register(t.State(), "run_level", &RunFileFromNative);
         host.DoString("run_level('" + broken + "')");
       },
       2,
       kError + broken + ":1: unexpected symbol near '&lt;'<br />\n<strong>stack:</strong><br />\n" + broken +
           kTrace,
       "", false},
  };

  // Each case rebuilds the fixture itself with SetUp and TearDown, so rows, console lines and
  // globals from earlier cases do not count toward this one.
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CScriptManager& host = CScriptManager::Instance();
    // Cases with an empty setup run an empty chunk; the following assertion ensures any row seen
    // later came from the action.
    host.DoString(c.setup);
    ASSERT_TRUE(ErrorRows().empty());

    c.action(*this, host);

    // After a failure the host must have popped the error value and anything it pushed, so the
    // stack is back to empty.
    EXPECT_EQ(lua_gettop(State()), 0);
    ASSERT_EQ(console.lines.size(), c.consoleLines);
    for (const std::string& line : console.lines) EXPECT_EQ(line, console.lines.front());
    EXPECT_GE(console.reveals, 1);
    const std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), 1u);
    if (c.wholeRow) {
      EXPECT_EQ(rows[0], c.rowStart);
    } else {
      // Compares only the row's first rowStart.size() characters; a row shorter than rowStart
      // yields a shorter substring and fails.
      EXPECT_EQ(rows[0].substr(0, c.rowStart.size()), c.rowStart) << rows[0];
    }
    if (!c.rowHas.empty()) {
      EXPECT_NE(rows[0].find(c.rowHas), std::string::npos) << rows[0];
    }

    // Proves the state is still usable after the error: a plain assignment must run and be
    // readable.
    host.DoString("after = 'still running'");
    EXPECT_EQ(GlobalText("after"), "still running");
    TearDown();
  }
}

// The traceback must be built at the point of the raise, not after unwinding, so the frames of
// 'error' and 'deepest' appear after the "stack traceback:" header. The searches start at that
// header.
TEST_F(ScriptHostTest, TracebackIsTakenWhereTheErrorWasRaised) {
  CScriptManager& host = CScriptManager::Instance();
  host.DoString("function deepest() error('deep') end function middle() deepest() end");
  host.CallFunction("middle");
  const std::vector<std::string> rows = ErrorRows();
  ASSERT_EQ(rows.size(), 1u);
  const auto trace = rows[0].find("stack traceback:");
  ASSERT_NE(trace, std::string::npos);
  EXPECT_NE(rows[0].find("in function 'error'", trace), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find("in function 'deepest'", trace), std::string::npos) << rows[0];
}

TEST_F(ScriptHostTest, SuccessfulOperationsRunTheScriptAndLeaveTheStackAsFound) {
  CScriptManager& host = CScriptManager::Instance();
  // The file begins with leading bytes and a '#' first line, which the loader must skip. Its
  // trailing "return 1, 2" values must not stay on the stack.
  const std::string script = WriteScript("ok.lua", "\xEF\xBB\xBF#!shebang line\nlog = 'file' return 1, 2\n");
  lua_State* L = State();
  // A value below everything the host does: if any operation popped too much or left extras, the
  // top would no longer be 1 with this string.
  lua_pushliteral(L, "sentinel");

  host.RunFile(script);
  host.DoString("log = log .. ' string' return 3");
  host.DoString("function f(a, b) log = log .. ' ' .. a .. b return 4 end");
  host.CallFunction("f");  // fails: a is nil
  host.CallFunction("f", "function", 1.5);
  host.DoString("obj = { name = 'method' } function obj:m() log = log .. ' ' .. self.name return 5 end");
  host.CallMethod(luabind::globals(L)["obj"], "m");

  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_STREQ(lua_tostring(L, 1), "sentinel");
  // Built as "file", then " string", then " function1.5" and " method". The call of f without
  // arguments fails on concatenating nil before assigning, so it adds nothing.
  EXPECT_EQ(GlobalText("log"), "file string function1.5 method");
  // The single row is the failed call of f without arguments.
  EXPECT_EQ(ErrorRows().size(), 1u);
}

TEST_F(ScriptHostTest, MethodsWithArgumentsResultsAndMethodLookUps) {
  CScriptManager& host = CScriptManager::Instance();
  lua_State* L = State();
  host.DoString(
      "Base = {} Base.__index = Base function Base:Say(a, b) said = self.name .. a .. tostring(b) end\n"
      "obj = setmetatable({ name = 'obj', field = 5 }, Base)\n"
      "function Make(name, n) return { name = name .. n } end");
  const luabind::object obj = luabind::globals(L)["obj"];

  // Say is not on obj but on Base, reached through the metatable's __index. tostring(2.5) gives
  // "2.5", so said is "obj-2.5".
  host.CallMethod(obj, "Say", "-", 2.5);
  EXPECT_EQ(GlobalText("said"), "obj-2.5");
  // A std::string and a bool convert as well; tostring(true) gives "true".
  host.CallMethod(obj, "Say", std::string("+"), true);
  EXPECT_EQ(GlobalText("said"), "obj+true");

  EXPECT_TRUE(host.HasMethod(obj, "Say")) << "found through the metatable";
  EXPECT_FALSE(host.HasMethod(obj, "field")) << "a number is no method";
  EXPECT_FALSE(host.HasMethod(obj, "Missing"));
  EXPECT_FALSE(host.HasMethod(luabind::object(), "Say"));
  // An object holding the number 3 has no methods and must not raise.
  EXPECT_FALSE(host.HasMethod(luabind::object(L, 3), "Say"));

  // Make builds a table whose name is "made" .. 1, so the result's name is "made1".
  const luabind::object made = host.CallFunctionForResult("Make", "made", 1);
  ASSERT_TRUE(made.is_valid());
  EXPECT_EQ(luabind::object_cast<std::string>(made["name"]), "made1");
  // A function that returns nothing yields a valid object of type nil, unlike a failed call, which
  // yields an invalid object.
  EXPECT_EQ(luabind::type(host.CallFunctionForResult("print")), LUA_TNIL) << "no result is nil";
  // Calling a missing global fails and returns an invalid object; this is the one Error row
  // counted below.
  EXPECT_FALSE(host.CallFunctionForResult("NoSuchClass").is_valid());

  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(ErrorRows().size(), 1u) << "only the missing global";
}

TEST_F(ScriptHostTest, StandardLibrariesAreOpen) {
  CScriptManager::Instance().DoString(
      "libs = type(string) .. type(table) .. type(math) .. type(io) .. type(os) .. type(debug) .."
      " type(package) .. type(coroutine) .. type(debug.traceback)");
  // Eight library tables, then debug.traceback as a function, which the error reports rely on.
  EXPECT_EQ(GlobalText("libs"), "tabletabletabletabletabletabletabletablefunction");
  EXPECT_TRUE(ErrorRows().empty());
}

// With no console installed, a report is held back. Installing a console delivers it as one line
// with one reveal, and installing again later does not deliver it a second time.
TEST_F(ScriptHostTest, LinesReportedBeforeAConsoleExistsReachTheFirstOne) {
  Kestrum::InstallScriptConsole(nullptr);
  CScriptManager::Instance().CallFunction("nosuch");
  EXPECT_TRUE(console.lines.empty());

  Kestrum::InstallScriptConsole(&console);
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find("attempt to call global 'nosuch' (a nil value)"), std::string::npos);
  EXPECT_EQ(console.reveals, 1);

  Kestrum::InstallScriptConsole(nullptr);
  Kestrum::InstallScriptConsole(&console);
  EXPECT_EQ(console.lines.size(), 1u) << "handed over once only";
}

}  // namespace
