/*
 * Declares the SDL window backend behind IWindowBackend, which also gives the event source its
 * translation context, its cursor reapply and its raw handle. The fields hold the SDL window, its
 * last requested mode, the back-buffer size for mapping coordinates, and the cursor state:
 * visibility, the active handle, the next handle and the owned cursors.
 */
#pragma once
#include <SDL.h>

#include <map>
#include <memory>

#include "port/os/SdlSubsystem.h"
#include "port/os/Window.h"
#include "port/os/sdl/EventTranslator.h"

namespace port::os::sdl {

// The game's window on SDL, with an OpenGL surface. Client coordinates are
// back-buffer pixels once SetBackBufferSize was called.
class SdlWindow : public IWindowBackend {
 public:
  SdlWindow();
  ~SdlWindow() override;

  bool Create(const std::string& title, int clientWidth, int clientHeight) override;
  void Destroy() override;
  bool Exists() const override { return window_ != nullptr; }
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
  bool IsForeground() const override;
  bool IsMouseInside() const override;
  Point ClientToScreen(Point p) const override;
  Point ScreenToClient(Point p) const override;
  Point CursorPosition() const override;
  Point ClientSize() const override;
  Point DrawableSize() const override;
  void SetBackBufferSize(int width, int height) override;
  bool SwapInterval(int interval) override;
  void Swap() override;
  NativeWindow* Native() const override { return reinterpret_cast<NativeWindow*>(window_); }

  // For the event source.
  TranslateContext Context() const;
  void ReapplyCursor();
  SDL_Window* Handle() const { return window_; }
  WindowMode Mode() const { return mode_; }

 private:
  ViewMapping View() const;
  bool HoldVideo();

  // Keeps SDL video up for as long as the window object lives.
  std::unique_ptr<SdlSubsystem> video_;
  SDL_Window* window_ = nullptr;
  // The last mode asked for through Create or SetMode, even when SDL failed to apply it.
  WindowMode mode_ = WindowMode::Windowed;
  // Zero until SetBackBufferSize; View reports them as they stand.
  int bbWidth_ = 0, bbHeight_ = 0;
  bool cursorShown_ = true;
  // 0 selects the arrow; any other value is a key of cursors_.
  CursorHandle cursor_ = 0;
  // Starting at 1 keeps 0 free to mean "no cursor" and "failed".
  CursorHandle nextCursor_ = 1;
  // Owns each SDL cursor until FreeCursor or the destructor frees it.
  std::map<CursorHandle, SDL_Cursor*> cursors_;
  // Made on first need by ReapplyCursor and freed by the destructor.
  SDL_Cursor* arrow_ = nullptr;
};

}  // namespace port::os::sdl
