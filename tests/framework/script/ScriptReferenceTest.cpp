// A script's reference to an engine object that is deleted afterwards: every
// later use of it is the script error "the object was deleted", whichever
// way the script uses it, and never a read of the freed object.
#include <new>

#include <luabind/luabind.hpp>

#include "Kestrum/Core/ScriptReference.h"
#include "tests/framework/script/ScriptTestSupport.h"

namespace {

using Kestrum::CScriptManager;
using script_test::ScriptHostTest;

// A second base of a tracked class, which scripts reach on its own.
class Face : public Kestrum::LifeTrackedPart {
 public:
  virtual ~Face() = default;
  int Look() const { return 7; }
};

class Probe : public Kestrum::LifeTracked, public Face {
 public:
  explicit Probe(int start) : value(start) {}
  int Get() const { return value; }
  void SetNumber(int number) { value = number; }
  void SetText(const std::string& text) { value = static_cast<int>(text.size()); }
  int Sum(const Probe& other) const { return value + other.value; }
  Probe* Self() { return this; }

  int value;
};

bool BindProbe() {
  luabind::module(CScriptManager::Instance().GetState())
      [luabind::class_<Face>("Face").def("Look", &Face::Look),
       luabind::class_<Probe, Face>("Probe")
           .def(luabind::constructor<int>())
           .def("Get", &Probe::Get)
           .def("Set", &Probe::SetNumber)
           .def("Set", &Probe::SetText)
           .def("Sum", &Probe::Sum)
           .def("Self", &Probe::Self)
           .def_readwrite("value", &Probe::value)];
  return true;
}

class ScriptReferenceTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    ScriptRegistrars::Instance().Add(&BindProbe);
  }
  void TearDown() override {
    if (mLive) mLive->~Probe();
    ScriptHostTest::TearDown();
  }

  // The probe lives in storage of the test's own, so that the next one can
  // be made at the very same address.
  Probe* MakeProbe(int value) {
    if (mLive) mLive->~Probe();
    mLive = new (&mStorage) Probe(value);
    return mLive;
  }
  void DeleteProbe() {
    mLive->~Probe();
    mLive = nullptr;
  }
  void SetGlobal(const char* name, Probe* probe) { luabind::globals(State())[name] = probe; }

  alignas(Probe) unsigned char mStorage[sizeof(Probe)];
  Probe* mLive = nullptr;
};

TEST_F(ScriptReferenceTest, EveryUseOfADeletedObjectIsAScriptError) {
  SetGlobal("KEPT", MakeProbe(5));
  auto* other = new Probe(1);
  SetGlobal("OTHER", other);
  CScriptManager::Instance().DoString(
      "seen = KEPT:Get() .. KEPT:Look() .. KEPT:Sum(OTHER) .. OTHER:Sum(KEPT) .. KEPT.value .. KEPT:Self():Get()");
  ASSERT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  EXPECT_EQ(GlobalText("seen"), "576655");

  DeleteProbe();
  const char* const uses[] = {
      "KEPT:Get()",          // a method
      "KEPT:Set(1)",         // either of two overloads
      "KEPT:Set('text')",
      "KEPT:Look()",         // a method of another base
      "OTHER:Sum(KEPT)",     // an argument
      "KEPT:Sum(OTHER)",
      "local v = KEPT.value",  // a field
      "KEPT.value = 3",
  };
  for (const char* use : uses) {
    const size_t before = ErrorRows().size();
    CScriptManager::Instance().DoString(use);
    ASSERT_EQ(ErrorRows().size(), before + 1) << use;
    EXPECT_NE(ErrorRows().back().find(std::string("[string \"") + use + "\"]:1: the object was deleted"),
              std::string::npos)
        << ErrorRows().back();
  }
  // The script goes on, and the live object is untouched.
  CScriptManager::Instance().DoString("after = OTHER:Get()");
  EXPECT_EQ(GlobalText("after"), "1");
  delete other;
}

// A new object made where the deleted one was is not reached through the old
// reference: the old one's life ended, whatever lives at its address now.
TEST_F(ScriptReferenceTest, ANewObjectAtTheSameAddressIsNotTheOldOne) {
  Probe* first = MakeProbe(5);
  SetGlobal("OLD", first);
  DeleteProbe();
  Probe* second = MakeProbe(9);
  ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
  SetGlobal("NEW", second);
  CScriptManager::Instance().DoString("seen = NEW:Get()");
  EXPECT_EQ(GlobalText("seen"), "9");
  CScriptManager::Instance().DoString("OLD:Set(1)");
  ASSERT_EQ(ErrorRows().size(), 1u);
  EXPECT_NE(ErrorRows()[0].find("the object was deleted"), std::string::npos);
  EXPECT_EQ(second->Get(), 9);
}

// Engine code that reads a script's value as an object gets the same error,
// which it must catch; a value the scripts made themselves is theirs as
// before, and their collector frees it.
TEST_F(ScriptReferenceTest, EngineCastsAndScriptOwnedValues) {
  SetGlobal("KEPT", MakeProbe(5));
  const luabind::object kept = luabind::globals(State())["KEPT"];
  EXPECT_EQ(luabind::object_cast<Probe*>(kept)->Get(), 5);
  DeleteProbe();
  EXPECT_THROW(luabind::object_cast<Probe*>(kept), Kestrum::DeletedObjectError);
  EXPECT_THROW(luabind::object_cast_nothrow<Face*>(kept), Kestrum::DeletedObjectError);

  CScriptManager::Instance().DoString(
      "local own = Probe(3) own:Set('four') seen = own:Get() .. own:Self():Get() own = nil collectgarbage()");
  EXPECT_TRUE(ErrorRows().empty()) << ErrorRows().front();
  EXPECT_EQ(GlobalText("seen"), "44");
}

// A reference whose finalizer Lua never runs: collected where the scripts'
// calls nest as deep as Lua allows, the finalizer meets "C stack overflow"
// before it starts. What the reference kept is freed with the host.
TEST_F(ScriptReferenceTest, AReferenceWhoseFinalizerLuaSkipsIsFreedWithTheHost) {
  const std::size_t before = Kestrum::script_ref::RecordBase::Count();
  SetGlobal("KEPT", MakeProbe(5));
  CScriptManager::Instance().DoString(
      "local function DropAt(depth) if depth == 0 then REF = nil collectgarbage() else pcall(DropAt, depth - 1) end end"
      " for depth = 150, 230 do REF = KEPT:Self() DropAt(depth) end"
      " KEPT = nil collectgarbage() collectgarbage()");
  // Every reference is garbage now; those whose finalizer ran are gone.
  EXPECT_GT(Kestrum::script_ref::RecordBase::Count(), before) << "no finalizer was skipped";
  CScriptManager::DestroyInstance();
  EXPECT_EQ(Kestrum::script_ref::RecordBase::Count(), 0u);
}

}  // namespace
