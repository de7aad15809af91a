/*
 * Declares the recording window. The calls that change state are implemented in the .cpp, while
 * the queries are answered inline straight from public fields that a test can set or read. A test
 * arranges the environment by writing fields such as foreground, mouseInside and mousePosition,
 * and forces failures through the three *Result flags.
 */
#pragma once
#include <string>
#include <vector>

#include "port/os/Window.h"

namespace port::os::fake {

// A window that keeps its state in plain fields and writes one line per call
// into `calls` ("Show", "SetMode Windowed 0 0 1024 768 topmost=0", ...).
// Client and screen coordinates differ by `position`.
class RecordingWindow : public IWindowBackend {
 public:
  bool Create(const std::string& title, int clientWidth, int clientHeight) override;
  void Destroy() override;
  bool Exists() const override { return exists; }
  bool SetMode(WindowMode mode, const IntRect& rect, bool topmost) override;
  void Show() override;
  void Hide() override;
  void Minimise() override;
  void SetTitle(const std::string& title) override;
  void SetIcon(const std::string& resourceName) override;
  void ShowCursor(bool show) override;
  CursorHandle LoadCursorResource(int resourceId) override;
  CursorHandle CreateColorCursor(const uint32_t* bgra, int width, int height, int hotX,
                                 int hotY) override;
  void FreeCursor(CursorHandle cursor) override;
  void SetCursor(CursorHandle cursor) override;
  void Warp(int clientX, int clientY) override;
  bool Capture(bool on) override;
  bool IsForeground() const override { return foreground; }
  bool IsMouseInside() const override { return mouseInside; }
  // Adds position: after a windowed SetMode with its corner at (100, 50), the client point (10,
  // 10) maps to the screen point (110, 60).
  Point ClientToScreen(Point p) const override { return Point{p.x + position.x, p.y + position.y}; }
  Point ScreenToClient(Point p) const override { return Point{p.x - position.x, p.y - position.y}; }
  // mousePosition is kept in screen coordinates, so a test sets it once and the reported client
  // position follows wherever the window sits.
  Point CursorPosition() const override { return ScreenToClient(mousePosition); }
  Point ClientSize() const override { return clientSize; }
  // The drawable size equals the client size here; backBuffer is stored separately and has no
  // effect on it.
  Point DrawableSize() const override { return clientSize; }
  void SetBackBufferSize(int width, int height) override;
  bool SwapInterval(int interval) override;
  void Swap() override;
  // There is no native handle; callers always get nullptr.
  NativeWindow* Native() const override { return nullptr; }

  // How many calls began with this text.
  int Count(const std::string& prefix) const;

  std::vector<std::string> calls;
  // When one of these three flags is false, the matching call logs itself and then fails without
  // touching any other state.
  bool createResult = true;
  bool setModeResult = true;
  bool captureResult = true;
  bool exists = false;
  bool visible = false;
  bool minimised = false;
  // These start as a focused window with the mouse over it; no method of the class changes them.
  bool foreground = true;
  bool mouseInside = true;
  bool cursorShown = true;
  bool captured = false;
  CursorHandle cursor = 0;
  // The next handle that LoadCursorResource or CreateColorCursor returns; each of those calls
  // increments it.
  CursorHandle nextCursor = 100;
  std::string title;
  std::string icon;
  WindowMode mode = WindowMode::Windowed;
  // The last rectangle passed to a successful SetMode.
  IntRect modeRect;
  bool topmost = false;
  // The screen offset of the client area's origin; only a successful SetMode changes it.
  Point position{0, 0};
  Point mousePosition{0, 0};  // screen coordinates
  Point clientSize{0, 0};
  Point backBuffer{0, 0};
  // Every Warp target, in call order, in client coordinates.
  std::vector<Point> warps;
  int swapInterval = 0;
  // Counts Swap calls, which are not logged in `calls`.
  int swaps = 0;
};

}  // namespace port::os::fake
