#pragma once
// How much of the calling thread's stack is in use.

namespace port::os {

// The share of the calling thread's stack in use, from 0 to 1; 0 when the
// system does not tell the stack's bounds.
double StackUsedShare();

}  // namespace port::os
