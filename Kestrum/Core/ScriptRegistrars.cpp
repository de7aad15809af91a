/*
 * Keeps one registry on the heap, made on first use and freed at exit, that queues each binding
 * function once and runs the queue when asked, logging bindings that throw.
 */
#include "Kestrum/Core/ScriptRegistrars.h"

#include <cstdlib>
#include <exception>

#include "platform/GameLog.h"

namespace {

ScriptRegistrars* gInstance = nullptr;

// An empty name gives an empty suffix; "Timer" gives " (Timer)" for the log row.
std::string Named(const std::string& name) { return name.empty() ? std::string() : " (" + name + ")"; }

}  // namespace

ScriptRegistrars& ScriptRegistrars::Instance() {
  if (gInstance == nullptr) {
    gInstance = new ScriptRegistrars();
    // The static makes std::atexit register only once, even if the instance is made again after
    // DestroyInstance.
    static const bool atExit = (std::atexit(&ScriptRegistrars::DestroyInstance), true);
    (void)atExit;
  }
  return *gInstance;
}

void ScriptRegistrars::DestroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

bool ScriptRegistrars::Add(Binding binding, const std::string& name) {
  if (binding == nullptr) return false;
  // mSeen keeps every binding ever added and is never cleared, so a binding that has already run
  // is refused as well.
  if (!mSeen.insert(binding).second) {
    GameLog::Instance().Warning("A script binding was added twice" + Named(name) + "; it runs once only.");
    return false;
  }
  mPending.push_back({binding, name});
  return true;
}

void ScriptRegistrars::RunPending() {
  if (mPending.empty()) return;
  std::vector<Entry> running;
  // Swapping empties mPending before any binding runs, so bindings added during the run are left
  // for the next call.
  running.swap(mPending);
  for (const Entry& entry : running) {
    try {
      entry.binding();
    } catch (const std::exception& e) {
      GameLog::Instance().Error("Script binding failed" + Named(entry.name) + ": " + e.what());
    } catch (...) {
      GameLog::Instance().Error("Script binding failed" + Named(entry.name) + ".");
    }
  }
}

// The result of Add is dropped; the true only lets the call initialise a static.
bool RegisterScriptBinding(ScriptRegistrars::Binding binding) {
  ScriptRegistrars::Instance().Add(binding);
  return true;
}
