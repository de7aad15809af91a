#pragma once
#include "Kestrum/Core/ScriptRegistrars.h"

// One position of the start-up list of script bindings.
struct SStartupBinding {
  int position;
  const char* function;            // the binding function's name
  ScriptRegistrars::Binding bind;  // nullptr while that binding is not written yet
  const char* globals;             // the script globals it publishes, blank-separated
};

// Every start-up binding, in the order they must run (base classes before the
// classes derived from them).
const SStartupBinding* StartupBindingsBegin();
const SStartupBinding* StartupBindingsEnd();

// Queues every written start-up binding in that order. Runs before anything
// asks the script host for its state.
void RegisterStartupBindings();
