#pragma once
// The largest counts and sizes one call of the script API takes. The time
// budget stops a script's own loop between two calls, never inside the native
// work of one call; so each call's work is linear in what it makes, and each
// limit keeps that work far inside the budget on a slow machine while staying
// well past anything the game can show. A call past a limit is refused with a
// Warning row and does nothing.
#include <cstddef>

namespace Kestrum::script_limits {

// Keys of one spline, per track: an effector moves on by at most one key a
// frame, so a million keys outlast four hours at 60 frames a second.
constexpr int kMaxSplineSteps = 1000000;

// Frames a video decodes ahead: two seconds at 30 frames a second. Frames
// decoded further ahead are never shown sooner; they only hold memory (a
// frame of 1024 x 768 is 3 MB).
constexpr int kMaxPrecachedFrames = 60;

// Text a text entity cuts into pages: the longest text the string table
// holds, where every text a player reads comes from.
constexpr std::size_t kMaxPagedTextLength = 8191;

}  // namespace Kestrum::script_limits
