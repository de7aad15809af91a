/*
 * Wraps one SDL window with an OpenGL surface, together with a hold on SDL's video subsystem, a
 * table of cursors and the back-buffer size used to map coordinates. Most methods do nothing, or
 * return an empty or unchanged value, while no window exists. Create can be called again to
 * replace the window. Cursor handles index the cursors_ map and start at 1, and handle 0 always
 * means the system arrow. Coordinates given to or returned by Warp, ClientToScreen, ScreenToClient
 * and CursorPosition are back-buffer pixels, converted through View.
 */
#include "port/os/sdl/SdlWindow.h"

#include "port/os/CodePage.h"
#include "port/os/sdl/ResourceImage.h"
#include "port/services.h"

namespace port::os::sdl {

SdlWindow::SdlWindow() = default;

// The body frees the window and every cursor still held, while video_ is a member and is released
// only after the body has run, so SDL video is still up for these frees.
SdlWindow::~SdlWindow() {
  Destroy();
  for (auto& c : cursors_) SDL_FreeCursor(c.second);
  if (arrow_) SDL_FreeCursor(arrow_);
}

// Makes the subsystem hold once and keeps it for the object's life; later calls only report
// whether it is usable. Cursor loading calls this too, so cursors can be made before any window
// exists.
bool SdlWindow::HoldVideo() {
  if (!video_) video_ = std::make_unique<SdlSubsystem>(SdlSubsystem::Video);
  return video_->Ok();
}

bool SdlWindow::Create(const std::string& title, int w, int h) {
  if (!HoldVideo()) return false;
  // A second Create replaces the window, and the cursors are kept.
  if (window_) Destroy();
  // SDL has no 0x0 window; a full-screen window is placed when its mode is set.
  if (w <= 0) w = 1;
  // For example, a request for 0 × -5 makes a 1 × 1 window.
  if (h <= 0) h = 1;
  window_ = SDL_CreateWindow(CodePageToUtf8(title).c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    Log(LogLevel::Error, std::string("SDL_CreateWindow: ") + SDL_GetError());
    return false;
  }
  // A new window always starts windowed and hidden, whatever mode the old one had.
  mode_ = WindowMode::Windowed;
  // Turns on SDL's text input events, so typed characters arrive in addition to key events.
  SDL_StartTextInput();
  return true;
}

void SdlWindow::Destroy() {
  // Only the window goes; cursors and the video hold stay for a later Create.
  if (!window_) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
}

bool SdlWindow::SetMode(WindowMode mode, const IntRect& rect, bool topmost) {
  if (!window_) return false;
  // Empty or negative sizes become 1, as in Create.
  const int w = rect.Width() > 0 ? rect.Width() : 1, h = rect.Height() > 0 ? rect.Height() : 1;
  bool ok = true;
  if (mode == WindowMode::Windowed) {
    // Only the fullscreen call decides ok here; size, border and position calls are not checked.
    ok = SDL_SetWindowFullscreen(window_, 0) == 0;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, rect.left, rect.top);
    SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
  } else {
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A negative display index (an error from SDL) falls back to display 0.
    const bool desktopSize = SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0 &&
                             desktop.w == w && desktop.h == h;
    // Scaled mode at exactly the desktop size keeps the desktop's mode: with a 1920 × 1080
    // desktop, a 1920 × 1080 rect takes this path, and a 1280 × 720 rect takes the mode change
    // below.
    if (mode == WindowMode::ScaledFullScreen && desktopSize) {
      ok = SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    } else {
      SDL_DisplayMode m{};
      m.w = w;
      m.h = h;
      SDL_SetWindowSize(window_, w, h);
      ok = SDL_SetWindowDisplayMode(window_, &m) == 0 &&
           SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
    }
    SDL_SetWindowAlwaysOnTop(window_, topmost ? SDL_TRUE : SDL_FALSE);
  }
  // The error text is the one SDL holds after the failed call.
  if (!ok) Log(LogLevel::Warning, std::string("Window mode change: ") + SDL_GetError());
  // The mode is recorded even when the change failed.
  mode_ = mode;
  return ok;
}

void SdlWindow::Show() {
  if (window_) SDL_ShowWindow(window_);
}

void SdlWindow::Hide() {
  if (window_) SDL_HideWindow(window_);
}

void SdlWindow::Minimise() {
  if (window_) SDL_MinimizeWindow(window_);
}

void SdlWindow::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, CodePageToUtf8(title).c_str());
}

void SdlWindow::SetIcon(const std::string& resourceName) {
  if (!window_) return;
  // A missing image leaves the icon as it was.
  if (SDL_Surface* s = LoadResourceImage(resourceName)) {
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
  }
}

void SdlWindow::ShowCursor(bool show) {
  // The flag is kept even without a window, and ReapplyCursor applies it once one exists.
  cursorShown_ = show;
  ReapplyCursor();
}

CursorHandle SdlWindow::LoadCursorResource(int resourceId) {
  if (!HoldVideo()) return 0;
  SDL_Cursor* c = nullptr;
  // The hand id maps to SDL's own hand cursor; any other id names an image resource by its decimal
  // number.
  if (resourceId == kHandCursorResource) {
    c = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  } else {
    SDL_Surface* s = LoadResourceImage(std::to_string(resourceId));
    // Handle 0 makes SetCursor use the arrow.
    if (!s) return 0;  // the arrow
    c = SDL_CreateColorCursor(s, 0, 0);
    SDL_FreeSurface(s);
  }
  if (!c) return 0;
  // Handles only grow and are never reused, so a freed handle can't name a newer cursor.
  cursors_[nextCursor_] = c;
  return nextCursor_++;
}

CursorHandle SdlWindow::CreateColorCursor(const uint32_t* bgra, int width, int height, int hotX,
                                          int hotY) {
  if (!bgra || width <= 0 || height <= 0 || !HoldVideo()) return 0;
  // 0xAARRGGBB words are B, G, R, A bytes in memory: SDL's ARGB8888.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(bgra), width, height,
                                                      32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return 0;
  SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
  SDL_FreeSurface(s);
  if (!c) return 0;
  cursors_[nextCursor_] = c;
  return nextCursor_++;
}

void SdlWindow::FreeCursor(CursorHandle cursor) {
  auto it = cursors_.find(cursor);
  // Unknown or already freed handles are ignored.
  if (it == cursors_.end()) return;
  // The arrow is put in place before the SDL cursor is freed, so SDL is never left with a freed
  // cursor active.
  if (cursor_ == cursor) {
    cursor_ = 0;
    ReapplyCursor();
  }
  SDL_FreeCursor(it->second);
  cursors_.erase(it);
}

void SdlWindow::SetCursor(CursorHandle cursor) {
  // An unknown handle selects the arrow.
  cursor_ = cursors_.count(cursor) ? cursor : 0;
  ReapplyCursor();
}

void SdlWindow::ReapplyCursor() {
  if (!window_) return;
  // Visibility is set first, then the cursor image.
  SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
  SDL_Cursor* c = nullptr;
  if (cursor_) {
    // cursor_ is nonzero only for a handle in cursors_, because SetCursor and FreeCursor both keep
    // it so.
    c = cursors_[cursor_];
  } else {
    // The arrow is made once and kept; if SDL can't make it, its default cursor is used.
    if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    c = arrow_ ? arrow_ : SDL_GetDefaultCursor();
  }
  if (c) SDL_SetCursor(c);
}

ViewMapping SdlWindow::View() const {
  ViewMapping v;
  if (!window_) return v;
  // Window size is in SDL's window units, while the drawable is in pixels and can be larger on
  // high-DPI displays.
  SDL_GetWindowSize(window_, &v.windowWidth, &v.windowHeight);
  SDL_GL_GetDrawableSize(window_, &v.drawableWidth, &v.drawableHeight);
  // When the drawable size is unknown, window size stands in, giving a 1:1 mapping.
  if (v.drawableWidth <= 0 || v.drawableHeight <= 0) {
    v.drawableWidth = v.windowWidth;
    v.drawableHeight = v.windowHeight;
  }
  // Both are 0 until SetBackBufferSize is called.
  v.backBufferWidth = bbWidth_;
  v.backBufferHeight = bbHeight_;
  return v;
}

TranslateContext SdlWindow::Context() const {
  TranslateContext c;
  c.view = View();
  if (window_) {
    SDL_GetWindowPosition(window_, &c.windowX, &c.windowY);
    c.windowId = SDL_GetWindowID(window_);
    // Exclusive and desktop full screen both count, since SDL's desktop fullscreen flag includes
    // the fullscreen bit.
    c.fullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  return c;
}

void SdlWindow::Warp(int x, int y) {
  if (!window_) return;
  // Converts back-buffer coordinates to window coordinates before warping.
  const Point w = View().ToWindow(Point{x, y});
  SDL_WarpMouseInWindow(window_, w.x, w.y);
}

// Needs no window, because SDL captures the mouse for the window that has focus.
bool SdlWindow::Capture(bool on) { return SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE) == 0; }

bool SdlWindow::IsForeground() const { return window_ && SDL_GetKeyboardFocus() == window_; }

bool SdlWindow::IsMouseInside() const { return window_ && SDL_GetMouseFocus() == window_; }

Point SdlWindow::ClientToScreen(Point p) const {
  if (!window_) return p;
  const Point w = View().ToWindow(p);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  // For example, with the window at (100, 50) and the point at window coordinates (10, 20), the
  // result is (110, 70).
  return Point{w.x + x, w.y + y};
}

Point SdlWindow::ScreenToClient(Point p) const {
  if (!window_) return p;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  // Removes the window's screen offset, then maps window coordinates to back-buffer pixels.
  return View().ToBackBuffer(p.x - x, p.y - y);
}

// SDL's own mouse position follows events only; the desktop's is current.
Point SdlWindow::CursorPosition() const {
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  // The result can lie outside the client area when the pointer is outside the window.
  return ScreenToClient(Point{x, y});
}

Point SdlWindow::ClientSize() const {
  Point p;
  if (window_) SDL_GetWindowSize(window_, &p.x, &p.y);
  return p;
}

Point SdlWindow::DrawableSize() const {
  Point p;
  if (window_) SDL_GL_GetDrawableSize(window_, &p.x, &p.y);
  return p;
}

void SdlWindow::SetBackBufferSize(int width, int height) {
  // Only stored; coordinate mapping picks it up from the next View call.
  bbWidth_ = width;
  bbHeight_ = height;
}

// Acts on the current GL context, not on this window's.
bool SdlWindow::SwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void SdlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace port::os::sdl
