/*
 * Tests the registry of binding functions that the script host runs before it first uses the Lua
 * state. Added functions run once, in the order added, when any host operation first needs the
 * state, and not when the host is created. A binding added while others run waits for the next
 * operation, unless the running binding itself asks for the state. Duplicate bindings and bindings
 * that already ran are refused with a warning, and a binding that throws gives one Error row while
 * the rest still run.
 */
#include <functional>
#include <stdexcept>
#include <utility>

#include <luabind/luabind.hpp>

#include "tests/framework/script/ScriptTestSupport.h"

namespace {

using Kestrum::CScriptManager;
using script_test::ScriptHostTest;

// Each Record<N> appends N here when it runs; SetUp clears it.
std::vector<int> gRan;

template <int N>
bool Record() {
  gRan.push_back(N);
  return true;
}

// The fold adds one Record per index, in order. make_integer_sequence<int, 42> gives indices 0 to
// 41, so Record<1> to Record<42> are added.
template <int... N>
void AddRecorders(std::integer_sequence<int, N...>) {
  (ScriptRegistrars::Instance().Add(&Record<N + 1>), ...);
}

class ScriptRegistrarsTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    gRan.clear();
  }
};

TEST_F(ScriptRegistrarsTest, BindingsRunOnceInOrderAtFirstUse) {
  AddRecorders(std::make_integer_sequence<int, 42>());
  CScriptManager& host = CScriptManager::Instance();
  EXPECT_TRUE(gRan.empty()) << "creating the host runs nothing";

  host.GetState();
  ASSERT_EQ(gRan.size(), 42u);
  for (int i = 0; i < 42; ++i) EXPECT_EQ(gRan[i], i + 1);

  // A later operation and a second GetState must not run the bindings again, so the count stays at
  // 42.
  host.DoString("x = 1");
  host.GetState();
  EXPECT_EQ(gRan.size(), 42u);
}

TEST_F(ScriptRegistrarsTest, EveryHostOperationRunsThePendingBindingsFirst) {
  const std::pair<const char*, std::function<void(CScriptManager&)>> operations[] = {
      {"GetState", [](CScriptManager& host) { host.GetState(); }},
      {"RunFile", [](CScriptManager& host) { host.RunFile("no such file.lua"); }},
      {"DoString", [](CScriptManager& host) { host.DoString("x = 1"); }},
      {"CallFunction", [](CScriptManager& host) { host.CallFunction("print"); }},
      {"CallFunction with arguments", [](CScriptManager& host) { host.CallFunction("tostring", 1); }},
      {"CallMethod", [](CScriptManager& host) { host.CallMethod(luabind::object(), "m"); }},
  };
  // Each operation starts from a fresh fixture. Even a RunFile of a missing file and a CallMethod
  // on a nil object must run the pending binding first.
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    SetUp();
    CScriptManager& host = CScriptManager::Instance();
    ScriptRegistrars::Instance().Add(&Record<1>);
    operation(host);
    EXPECT_EQ(gRan, std::vector<int>{1});
    TearDown();
  }
}

// Adds Record<2> while the registry is running. It is not run in the same pass, so the first
// GetState gives {1, 3}, and DoString("") then runs it, giving {1, 3, 2}.
bool AddsAnother() {
  gRan.push_back(1);
  ScriptRegistrars::Instance().Add(&Record<2>);
  return true;
}

// The nested GetState runs Record<5>, added just before it, ahead of pushing 4; Record<6>, added
// after this binding, runs next, giving {5, 4, 6}.
bool AddsAndBindsAtOnce() {
  ScriptRegistrars::Instance().Add(&Record<5>);
  CScriptManager::Instance().GetState();  // the binding pattern: runs what was added meanwhile
  gRan.push_back(4);
  return true;
}

TEST_F(ScriptRegistrarsTest, ABindingAddedWhileOthersRunWaitsForTheNextRun) {
  ScriptRegistrars::Instance().Add(&AddsAnother);
  ScriptRegistrars::Instance().Add(&Record<3>);
  CScriptManager& host = CScriptManager::Instance();

  host.GetState();
  EXPECT_EQ(gRan, (std::vector<int>{1, 3}));
  host.DoString("");
  EXPECT_EQ(gRan, (std::vector<int>{1, 3, 2}));

  gRan.clear();
  ScriptRegistrars::Instance().Add(&AddsAndBindsAtOnce);
  ScriptRegistrars::Instance().Add(&Record<6>);
  host.GetState();
  EXPECT_EQ(gRan, (std::vector<int>{5, 4, 6}));
}

bool Throws() { throw std::runtime_error("cannot bind"); }

TEST_F(ScriptRegistrarsTest, BadBindingsAreReportedAndTheOthersStillRun) {
  ScriptRegistrars& registrars = ScriptRegistrars::Instance();
  // Add returns true when it accepts a binding; the same function under the same name is refused
  // and gives the first warning.
  EXPECT_TRUE(registrars.Add(&Record<1>, "BindFirst"));
  EXPECT_FALSE(registrars.Add(&Record<1>, "BindFirst"));
  EXPECT_TRUE(registrars.Add(&Throws, "BindThrows"));
  EXPECT_TRUE(registrars.Add(&Record<2>));
  CScriptManager::Instance().GetState();
  // The second warning. The final GetState runs nothing new, so gRan stays {1, 2} and the throwing
  // binding gives the only Error row.
  EXPECT_FALSE(registrars.Add(&Record<2>)) << "a binding that already ran is refused too";
  CScriptManager::Instance().GetState();

  EXPECT_EQ(gRan, (std::vector<int>{1, 2}));
  const auto warnings = WarningRows();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("BindFirst"), std::string::npos) << warnings[0];
  const auto errors = ErrorRows();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("BindThrows"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("cannot bind"), std::string::npos) << errors[0];
}

struct Base {
  virtual ~Base() = default;
  int Answer() const { return 42; }
};
struct Derived : Base {};

bool BindBase() {
  lua_State* L = CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<Base>("Base").def("Answer", &Base::Answer)];
  return true;
}

bool BindDerived() {
  lua_State* L = CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<Derived, Base>("Derived").def(luabind::constructor<>())];
  return true;
}

// Derived is bound by a later binding than Base, yet a Derived made in a script must still answer
// Base's Answer with 42.
TEST_F(ScriptRegistrarsTest, ADerivedClassBoundLaterAnswersItsBaseMethods) {
  ScriptRegistrars::Instance().Add(&BindBase);
  ScriptRegistrars::Instance().Add(&BindDerived);
  CScriptManager::Instance().DoString("answer = Derived():Answer()");
  EXPECT_EQ(GlobalText("answer"), "42");
  EXPECT_TRUE(ErrorRows().empty());
}

}  // namespace
