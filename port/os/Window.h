#pragma once
#include <cstdint>
#include <string>

namespace port::os {

// Opaque handle of the native window; only port/ knows what lies beneath.
struct NativeWindow;

enum class WindowMode { Windowed, FullScreen, ScaledFullScreen };

struct IntRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

struct Point {
  int x = 0, y = 0;
};

// Cursor handles: 0 is the system arrow. Named resources (102, 104..112) are
// looked up as images in the data or application folder, else the arrow.
using CursorHandle = uintptr_t;
// The system's hand cursor, under the number the system gives that cursor.
constexpr int kHandCursorResource = 32649;

// The game's one window. The GL context lives with it, so it is destroyed only
// by the kernel's shutdown; anything earlier merely hides it.
class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;
  // Creates the window hidden at the client size; title is code-page text.
  virtual bool Create(const std::string& title, int clientWidth, int clientHeight) = 0;
  virtual void Destroy() = 0;
  virtual bool Exists() const = 0;
  // Windowed: bordered at rect (client area). Full screen: the display mode
  // of rect's size. Scaled: the desktop size (the rect gives the device size).
  virtual bool SetMode(WindowMode mode, const IntRect& rect, bool topmost) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Minimise() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void SetIcon(const std::string& resourceName) = 0;
  virtual void ShowCursor(bool show) = 0;
  // A named cursor resource, or the system's hand (kHandCursorResource).
  virtual CursorHandle LoadCursorResource(int resourceId) = 0;
  // BGRA pixels, pitch = width * 4; 0 on failure.
  virtual CursorHandle CreateColorCursor(const uint32_t* bgra, int width, int height,
                                         int hotX, int hotY) = 0;
  virtual void FreeCursor(CursorHandle cursor) = 0;
  virtual void SetCursor(CursorHandle cursor) = 0;
  virtual void Warp(int clientX, int clientY) = 0;
  virtual bool Capture(bool on) = 0;
  virtual bool IsForeground() const = 0;
  virtual bool IsMouseInside() const = 0;
  virtual Point ClientToScreen(Point p) const = 0;
  virtual Point ScreenToClient(Point p) const = 0;
  // Where the mouse cursor is now, in client pixels (outside the client area
  // too).
  virtual Point CursorPosition() const = 0;
  virtual Point ClientSize() const = 0;
  virtual Point DrawableSize() const = 0;
  // The back buffer is drawn into the largest centred rectangle of the
  // drawable (PresentRect.h). Once its size is known, every client coordinate
  // this window and the event source hand out or take (mouse positions, Warp,
  // ClientToScreen, ScreenToClient) is in back-buffer pixels.
  virtual void SetBackBufferSize(int width, int height) {}
  virtual bool SwapInterval(int interval) = 0;
  virtual void Swap() = 0;
  // For the graphics device only.
  virtual NativeWindow* Native() const = 0;
};

}  // namespace port::os
