#pragma once
// The pending script bindings. Every binding function publishes some classes,
// functions or globals to the scripts; they are queued here and run, in the
// order they were added, the first time anything asks the script host for
// its Lua state (and again whenever more have been queued since).
//
// A binding function looks like this:
//
//   bool BindTimer() {
//     lua_State* L = Kestrum::CScriptManager::Instance().GetState();
//     luabind::module(L)[ luabind::class_<Kestrum::Timer>("Timer") ... ];
//     return true;
//   }
//
// GetState runs whatever is still pending first, so base classes queued
// earlier are registered before the classes derived from them. Inside one
// binding, register base classes first as well: luabind aborts the process
// on a class whose base it does not know yet.
#include <set>
#include <string>
#include <vector>

class ScriptRegistrars {
 public:
  using Binding = bool (*)();

  static ScriptRegistrars& Instance();
  // Frees the list; runs at process exit.
  static void DestroyInstance();

  // Queues a binding. A binding queued before (pending or already run) is
  // refused with a log row: running it twice would register its classes
  // twice, which luabind does not survive.
  bool Add(Binding binding, const std::string& name = std::string());

  // Runs and removes every pending binding. Bindings queued while these run
  // wait for the next call. A binding that throws is reported and skipped.
  void RunPending();

  bool HasPending() const { return !mPending.empty(); }

 private:
  ScriptRegistrars() = default;

  struct Entry {
    Binding binding;
    std::string name;
  };
  std::vector<Entry> mPending;
  std::set<Binding> mSeen;
};

// Queues a binding; returns true so that it can initialise a static.
bool RegisterScriptBinding(ScriptRegistrars::Binding binding);
