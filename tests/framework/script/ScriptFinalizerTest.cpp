// Lua runs finalizers from whatever allocation makes a collector step, and
// raises their errors from there. The engine's own work on the state (the
// name and the arguments of a call it is about to make) must never be that
// place: the error would meet no protected call and end the process. A
// finalizer's error is a script error like any other, and the game goes on.
#include "tests/framework/script/ScriptTestSupport.h"

#include <memory>

#include <luabind/luabind.hpp>

#include "hge/LifeTracked.h"

namespace {

using Kestrum::CScriptManager;
using script_test::ScriptHostTest;

class ScriptFinalizerTest : public ScriptHostTest {};

// The usual case: a wrapper table whose __gc tidies an entity that went
// with a screen meanwhile. The collector is set to finish a whole cycle, and
// so to run every pending finalizer, at the very next step, and the table
// becomes garbage as the chunk ends: the next allocation, whoever makes it,
// runs the failing finalizer.
TEST_F(ScriptFinalizerTest, AFinalizerFailingWhileTheEnginePreparesACallIsAScriptError) {
  CScriptManager& host = CScriptManager::Instance();
  host.DoString("function Receive(name, count) received = name .. count end");
  host.DoString(
      "collectgarbage('setstepmul', 1000000) collectgarbage('setpause', 0) collectgarbage()"
      " local function wrap() setmetatable({}, {__gc = function() error('tidying a deleted entity') end}) end"
      " wrap()");
  ASSERT_TRUE(ErrorRows().empty()) << ErrorRows().front();

  host.CallFunction("Receive", std::string(200, 'n'), 3);

  ASSERT_EQ(ErrorRows().size(), 1u);
  EXPECT_NE(ErrorRows()[0].find("tidying a deleted entity"), std::string::npos) << ErrorRows()[0];
  // The game goes on, its collector too.
  host.DoString("collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) collectgarbage()");
  host.CallFunction("Receive", std::string("n"), 4);
  EXPECT_EQ(GlobalText("received"), "n4");
  EXPECT_EQ(ErrorRows().size(), 1u);
  EXPECT_EQ(lua_gettop(State()), 0);
}

// The collector runs while the scripts run, and a script that stops it or
// starts it again is obeyed in its later calls. A wrong argument is refused
// in the name of collectgarbage, as Lua's own refuses it.
TEST_F(ScriptFinalizerTest, TheScriptsCollectorRunsAsTheyWant) {
  const char* const chunks[] = {
      "local before = collectgarbage('count') for i = 1, 200000 do local t = {i} end"
      " assert(collectgarbage('count') < before + 2000, 'garbage was not collected')",
      "collectgarbage('stop')",
      "assert(not collectgarbage('isrunning'))",
      "collectgarbage('restart')",
      "assert(collectgarbage('isrunning'))",
      "collectgarbage() collectgarbage('step', 1) collectgarbage('generational') collectgarbage('incremental')",
  };
  for (const char* chunk : chunks) CScriptManager::Instance().DoString(chunk);
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  CScriptManager::Instance().DoString(
      "local _, option = pcall(function() collectgarbage('everything') end)"
      " local _, size = pcall(function() collectgarbage('step', {}) end)"
      " said = option:match(':1: (.*)') .. '; ' .. size:match(':1: (.*)')");
  EXPECT_EQ(GlobalText("said"),
            "bad argument #1 to 'collectgarbage' (invalid option 'everything'); "
            "bad argument #2 to 'collectgarbage' (number expected, got table)");
}

// The script host's close runs the finalizers of everything left and then
// frees what they made without finalizing it, after the engine that would
// own a new object went. A finalizer then gets no new engine object (a
// script error) and may still use what it kept; the finalizers of what the
// scripts no longer reach run first, in protected calls, so that their
// errors are reported like any other.
struct Token : Kestrum::LifeTracked {
  std::string Name() const { return "kept"; }
};

std::vector<std::unique_ptr<Token>> gMadeTokens;
std::vector<std::string> gNotes;

Token* MakeToken() {
  gMadeTokens.push_back(std::make_unique<Token>());
  return gMadeTokens.back().get();
}
Token* FirstToken() { return gMadeTokens.empty() ? nullptr : gMadeTokens.front().get(); }
void Note(const std::string& text) { gNotes.push_back(text); }

bool BindTokens() {
  lua_State* L = CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<Token>("Token").def(luabind::constructor<>()).def("Name", &Token::Name),
                     luabind::def("MakeToken", &MakeToken), luabind::def("FirstToken", &FirstToken),
                     luabind::def("Note", &Note)];
  return true;
}

TEST_F(ScriptFinalizerTest, FinalizersAtTheCloseGetNoNewEngineObject) {
  gMadeTokens.clear();
  gNotes.clear();
  ScriptRegistrars::Instance().Add(&BindTokens);
  CScriptManager::Instance().DoString(
      // The garbage waits for the close.
      "collectgarbage('stop')"
      " local function try(what, make) local ok, result = pcall(make)"
      "  Note(what .. ': ' .. (ok and result:Name() or tostring(result):match('the scripts are closing$') or"
      "   tostring(result))) end"
      " KEPT = { token = MakeToken() }"
      " setmetatable(KEPT, { __gc = function(kept)"
      "   Note('kept: ' .. kept.token:Name())"
      "   try('made', MakeToken) try('constructed', Token) try('given', FirstToken) end })"
      " setmetatable({}, { __gc = function() try('garbage', MakeToken) error('tidying at the end') end })");
  ASSERT_TRUE(ErrorRows().empty()) << ErrorRows().front();

  CScriptManager::DestroyInstance();

  const std::vector<std::string> expected = {
      "garbage: the scripts are closing",
      "kept: kept",
      "made: the scripts are closing",
      "constructed: the scripts are closing",
      "given: the scripts are closing",
  };
  EXPECT_EQ(gNotes, expected);
  // Only the token made during play: nothing the close would have freed
  // unfinalized.
  EXPECT_EQ(gMadeTokens.size(), 1u);
  ASSERT_EQ(ErrorRows().size(), 1u);
  EXPECT_NE(ErrorRows()[0].find("tidying at the end"), std::string::npos) << ErrorRows()[0];
  EXPECT_FALSE(Kestrum::ScriptsClosing());
  gMadeTokens.clear();
}

// The close finalizes newest first, and luabind's own objects are among
// what it finalizes: a class a script defined, or a binding registered, after
// the table whose finalizer calls it would be gone by then. They are kept
// whole until every script finalizer has run (a collection the finalizer
// asks for would run the rest out of order, and does nothing then); what the
// finalizer would make and never have finalized (an object of a bound class,
// a value a native returns, a new class) is refused.
struct LateThing {
  int value = 0;
};
int LateNumber() { return 42; }
LateThing LateValue() { return LateThing(); }

bool BindLate() {
  lua_State* L = CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<LateThing>("LateThing").def(luabind::constructor<>()),
                     luabind::def("LateNumber", &LateNumber), luabind::def("LateValue", &LateValue)];
  return true;
}

TEST_F(ScriptFinalizerTest, FinalizersAtTheCloseFindWhatWasMadeAfterThemWhole) {
  gNotes.clear();
  ScriptRegistrars::Instance().Add(&BindTokens);
  CScriptManager& host = CScriptManager::Instance();
  host.DoString(
      "collectgarbage('stop')"
      " local function try(what, call) local ok, result = pcall(call)"
      "  Note(what .. ': ' .. (ok and tostring(result) or tostring(result):match('the scripts are closing$') or"
      "   tostring(result))) end"
      " KEPT = setmetatable({}, { __gc = function()"
      "   try('collection', collectgarbage)"
      "   try('script class', function() return Late().x end)"
      "   try('late function', LateNumber)"
      "   try('value', function() return LateValue() and 'made' end)"
      "   try('late bound class', function() return LateThing() and 'made' end)"
      "   try('class defined', function() class 'Later' return 'defined' end) end })"
      " class 'Late' function Late:__init() self.x = 7 end");
  ScriptRegistrars::Instance().Add(&BindLate);
  host.DoString("assert(LateNumber() == 42 and LateThing())");
  ASSERT_TRUE(ErrorRows().empty()) << ErrorRows().front();

  CScriptManager::DestroyInstance();

  const std::vector<std::string> expected = {
      "collection: 0",
      "script class: 7",
      "late function: 42",
      "value: the scripts are closing",
      "late bound class: the scripts are closing",
      "class defined: the scripts are closing",
  };
  EXPECT_EQ(gNotes, expected);
  EXPECT_FALSE(Kestrum::ScriptsClosing());
}

// A script class's __finalize runs before the object it holds ends; its
// error is a script error, and the object ends all the same.
struct Counted {
  static int ended;
  ~Counted() { ++ended; }
};
int Counted::ended = 0;

bool BindCounted() {
  lua_State* L = CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<Counted>("Counted").def(luabind::constructor<>())];
  return true;
}

TEST_F(ScriptFinalizerTest, AnObjectWhoseFinalizeFailsEndsAllTheSame) {
  Counted::ended = 0;
  ScriptRegistrars::Instance().Add(&BindCounted);
  CScriptManager& host = CScriptManager::Instance();
  host.DoString(
      "class 'Failing' (Counted)"
      " function Failing:__init() Counted.__init(self) end"
      " function Failing:__finalize() error('tidying a deleted entity') end"
      " KEPT = Failing() do local dropped = Failing() end collectgarbage()");
  EXPECT_EQ(Counted::ended, 1);
  ASSERT_EQ(ErrorRows().size(), 1u);
  EXPECT_NE(ErrorRows()[0].find("tidying a deleted entity"), std::string::npos) << ErrorRows()[0];

  // The one still kept ends as the scripts close.
  CScriptManager::DestroyInstance();
  EXPECT_EQ(Counted::ended, 2);
}

// Lua calls an object's finalizer once. A script that takes it through the
// debug library may call it again, from the object's own __finalize too, or
// on any value at all: luabind's own finalizer did nothing the second time,
// and the engine's does nothing then either. An object ends once.
TEST_F(ScriptFinalizerTest, AFinalizerCalledByHandEndsAnObjectOnceAndLeavesAnythingElse) {
  Counted::ended = 0;
  ScriptRegistrars::Instance().Add(&BindCounted);
  CScriptManager& host = CScriptManager::Instance();
  host.DoString(
      "KEPT = Counted() local gc = debug.getmetatable(KEPT).__gc"
      " local twice = Counted() gc(twice) gc(twice)"
      " class 'SelfEnding' (Counted) function SelfEnding:__init() Counted.__init(self) end"
      " function SelfEnding:__finalize() gc(self) end"
      " gc(SelfEnding())"
      " for _, other in ipairs({ {}, 1, 'text', io.stdout, coroutine.create(print), print, gc }) do gc(other) end"
      " gc() twice = nil collectgarbage() collectgarbage()");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  EXPECT_EQ(Counted::ended, 2);
  host.DoString("assert(debug.getmetatable(KEPT), 'the kept object lost its methods')");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();

  CScriptManager::DestroyInstance();
  EXPECT_EQ(Counted::ended, 3);
}

// luabind keeps the state a class was defined on in the class, and uses it
// as the class ends when the scripts close: a class a coroutine defined
// outlives the coroutine.
TEST_F(ScriptFinalizerTest, AClassACoroutineDefinedEndsAfterTheCoroutineWent) {
  CScriptManager::Instance().DoString(
      "local gone = setmetatable({}, {__mode = 'k'})"
      " local co = coroutine.create(function() class 'Drawn' function Drawn:__init() self.x = 1 end end)"
      " gone[co] = true assert(coroutine.resume(co)) co = nil collectgarbage() collectgarbage()"
      " assert(next(gone) == nil, 'the coroutine is still there') assert(Drawn().x == 1)");
  ASSERT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  CScriptManager::DestroyInstance();
}

}  // namespace
