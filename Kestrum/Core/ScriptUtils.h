#pragma once
// Folder listings, text splitting, spline keys and tool folders for the
// scripts (and for the console and the text entity's word wrap). The path
// helpers are in PathUtils.h.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Kestrum/Core/Constants.h"
#include "Kestrum/Core/PathUtils.h"
#include "Kestrum/Core/ToolInfo.h"

namespace Kestrum {

// Paths of the folder's entries in Windows form ("folder\name"), sorted by
// name ignoring case: regular files only, or every entry when `all` is set.
// Sub-folders are not entered; a missing folder gives an empty list.
std::vector<std::string> ParseDirectoryEx(const std::string& folder, bool all);
std::vector<std::string> ParseDirectory(const std::string& folder);

// Every character of `delimiters` cuts the text. Empty pieces before a
// delimiter are dropped; the rest after the last delimiter is always kept.
std::vector<std::string> ExplodeString(const std::string& text, const std::string& delimiters);

// The text trimmed, then cut after each earliest separator (the longer one
// on a tie); every piece keeps its separator. No separators: no pieces.
std::vector<std::string> SplitKeepingSeparators(const std::string& text, const std::vector<std::string>& separators);

// The tools of a tools folder: every sub-folder holding both an inventory and
// a window image. Each folder is scanned once; later calls return the first
// result whatever keys they pass.
std::vector<SToolInfo> ParseToolsDirectory(const std::string& folder, const std::string& invKey,
                                           const std::string& wndKey);
std::vector<SToolInfo> ParseToolsDirectory(const std::string& folder);

// False, with a Warning row, for more spline steps than an effector can use.
bool AreSplineStepsUsable(int steps);

// Sets position keys along a cubic Bezier curve on a keyframe effector:
// steps + 1 keys on track 1 (x) and track 2 (y), numbered as the scripts
// number them, from `start` to
// `start + duration`. Note the order of the points: start, first control,
// end, second control.
// More steps than script_limits::kMaxSplineSteps are refused (a Warning row,
// no keys).
template <class Effector, class Point>
void MakePositionKeysBySpline(Effector* effector, const Point& p0, const Point& p1, const Point& p3, const Point& p2,
                              int steps, float duration, float start) {
  if (effector == nullptr || !AreSplineStepsUsable(steps)) return;
  const float step = steps > 0 ? 1.0f / static_cast<float>(steps) : 0.0f;
  // All keys of a track are set at once: keys set one by one would each
  // look for a key of their time among those before.
  std::vector<typename Effector::SKey> xs, ys;
  xs.reserve(static_cast<size_t>(std::max(steps, 0)) + 1);
  ys.reserve(xs.capacity());
  float t = 0.0f;
  for (int k = 0; k <= steps; ++k) {
    const float u = 1.0f - t;
    const float uuu = static_cast<float>(std::pow(static_cast<double>(u), 3.0));
    const float ttt = static_cast<float>(std::pow(static_cast<double>(t), 3.0));
    const float x = uuu * p0.x + 3.0f * u * u * t * p1.x + 3.0f * u * t * t * p2.x + ttt * p3.x;
    const float y = uuu * p0.y + 3.0f * u * u * t * p1.y + 3.0f * u * t * t * p2.y + ttt * p3.y;
    const float time = t * duration + start;
    xs.push_back({time, x});
    ys.push_back({time, y});
    t += step;
  }
  effector->SetKeys(1, xs);
  effector->SetKeys(2, ys);
}

}  // namespace Kestrum
