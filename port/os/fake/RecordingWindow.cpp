/*
 * Implements the recording window. Each call appends a text line to `calls` naming the call and
 * its arguments, then updates the matching state field, so a test can check both the order of
 * calls and the state that results. Create, SetMode and Capture log the attempt before they look
 * at their result flag, so a refused call is still recorded but changes nothing. Swap works
 * differently: it only counts into `swaps` and writes no line. Count matches prefixes of the
 * logged lines.
 */
#include "port/os/fake/RecordingWindow.h"

namespace port::os::fake {

namespace {
// Spells a mode the way it appears in SetMode's log line; "?" appears only for a value outside the
// three enumerators.
const char* ModeName(WindowMode m) {
  switch (m) {
    case WindowMode::Windowed: return "Windowed";
    case WindowMode::FullScreen: return "FullScreen";
    case WindowMode::ScaledFullScreen: return "ScaledFullScreen";
  }
  return "?";
}
}  // namespace

bool RecordingWindow::Create(const std::string& t, int w, int h) {
  calls.push_back("Create " + t + " " + std::to_string(w) + " " + std::to_string(h));
  // A failing Create leaves every field as it was, including the state of any earlier window.
  if (!createResult) return false;
  exists = true;
  // A new window starts hidden; Show must follow before it counts as visible.
  visible = false;
  title = t;
  clientSize = Point{w, h};
  return true;
}

void RecordingWindow::Destroy() {
  calls.push_back("Destroy");
  exists = false;
  visible = false;
}

bool RecordingWindow::SetMode(WindowMode m, const IntRect& r, bool top) {
  calls.push_back(std::string("SetMode ") + ModeName(m) + " " + std::to_string(r.left) + " " +
                  std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                  std::to_string(r.bottom) + " topmost=" + (top ? "1" : "0"));
  if (!setModeResult) return false;
  mode = m;
  modeRect = r;
  topmost = top;
  clientSize = Point{r.Width(), r.Height()};
  // Only the windowed mode puts the client area at the rectangle's corner. Full-screen modes put
  // it at the screen origin, and ClientToScreen then uses that as its offset.
  if (m == WindowMode::Windowed) position = Point{r.left, r.top};
  else position = Point{0, 0};
  return true;
}

void RecordingWindow::Show() {
  calls.push_back("Show");
  visible = true;
  // Showing also clears the minimised flag; Hide leaves that flag alone.
  minimised = false;
}

void RecordingWindow::Hide() {
  calls.push_back("Hide");
  visible = false;
}

void RecordingWindow::Minimise() {
  calls.push_back("Minimise");
  minimised = true;
}

void RecordingWindow::SetTitle(const std::string& t) {
  calls.push_back("SetTitle " + t);
  title = t;
}

void RecordingWindow::SetIcon(const std::string& name) {
  calls.push_back("SetIcon " + name);
  icon = name;
}

void RecordingWindow::ShowCursor(bool show) {
  calls.push_back(show ? "ShowCursor 1" : "ShowCursor 0");
  cursorShown = show;
}

CursorHandle RecordingWindow::LoadCursorResource(int id) {
  calls.push_back("LoadCursorResource " + std::to_string(id));
  // Handles come out in sequence from nextCursor and are never reused; FreeCursor only logs.
  return nextCursor++;
}

// The pixel data is ignored; only the size and hot spot are logged.
CursorHandle RecordingWindow::CreateColorCursor(const uint32_t*, int w, int h, int hx, int hy) {
  calls.push_back("CreateColorCursor " + std::to_string(w) + " " + std::to_string(h) + " " +
                  std::to_string(hx) + " " + std::to_string(hy));
  return nextCursor++;
}

void RecordingWindow::FreeCursor(CursorHandle c) {
  calls.push_back("FreeCursor " + std::to_string(c));
}

void RecordingWindow::SetCursor(CursorHandle c) {
  calls.push_back("SetCursor " + std::to_string(c));
  // Any handle is stored as given, whether or not this window handed it out.
  cursor = c;
}

void RecordingWindow::Warp(int x, int y) {
  calls.push_back("Warp " + std::to_string(x) + " " + std::to_string(y));
  // Warp targets are kept in client coordinates and do not move mousePosition, so CursorPosition
  // does not change.
  warps.push_back(Point{x, y});
}

bool RecordingWindow::Capture(bool on) {
  calls.push_back(on ? "Capture 1" : "Capture 0");
  // When refused, `captured` keeps its previous value.
  if (!captureResult) return false;
  captured = on;
  return true;
}

void RecordingWindow::SetBackBufferSize(int w, int h) {
  calls.push_back("SetBackBufferSize " + std::to_string(w) + " " + std::to_string(h));
  backBuffer = Point{w, h};
}

bool RecordingWindow::SwapInterval(int interval) {
  calls.push_back("SwapInterval " + std::to_string(interval));
  // Always reports success; only the interval is stored.
  swapInterval = interval;
  return true;
}

void RecordingWindow::Swap() { ++swaps; }

int RecordingWindow::Count(const std::string& prefix) const {
  int n = 0;
  for (const auto& c : calls) {
    // Comparing only the first prefix.size() characters counts lines equal to the prefix or
    // starting with it, so "Show" also matches "ShowCursor 1", and an empty prefix counts every
    // line.
    if (c.compare(0, prefix.size(), prefix) == 0) ++n;
  }
  return n;
}

}  // namespace port::os::fake
