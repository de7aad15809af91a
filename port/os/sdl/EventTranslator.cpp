/*
 * Turns SDL events into the kernel's window messages, at most one per call. Translate dispatches
 * by event type to helpers that keep focus and minimised state, the character each held key
 * produced, and a queue of Char messages that TakePending drains. A key press may use the text
 * event queued right after it, so callers pass that event and drop it when told. ViewMapping
 * converts pointer positions between window points and back-buffer pixels through PresentRect's
 * rectangle.
 */
#include "port/os/sdl/EventTranslator.h"

#include <cmath>
#include <cstring>

#include "ZOLTFramework/ClampNumber.h"
#include "port/os/CodePage.h"
#include "port/os/PresentRect.h"
#include "port/os/sdl/KeyMap.h"

namespace port::os::sdl {

namespace {

// Codes 1, 2 and 4 match the mouse bits of SdlKeyboardState; any other button gives 0, which
// Translate drops.
int ButtonVk(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
  }
  return 0;
}

bool CtrlHeld(uint16_t mod) { return (mod & (KMOD_CTRL | KMOD_MODE)) != 0; }   // AltGr = Ctrl+Alt
bool AltHeld(uint16_t mod) { return (mod & (KMOD_ALT | KMOD_MODE)) != 0; }

KeyModifiers ModifiersOf(uint16_t mod) {
  KeyModifiers m;
  m.known = true;
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = CtrlHeld(mod);
  m.alt = AltHeld(mod);
  m.capsLock = (mod & KMOD_CAPS) != 0;
  m.scrollLock = (mod & KMOD_SCROLL) != 0;
  m.numLock = (mod & KMOD_NUM) != 0;
  return m;
}

// The character a key gives without text input: the control characters.
uint8_t ControlChar(int vk, uint16_t mod) {
  switch (vk) {
    case 0x08: return 8;
    case 0x09: return 9;
    case 0x0D: return 13;
    case 0x1B: return 27;
  }
  // Ctrl with a letter gives its control code, e.g. Ctrl+C gives 'C' - 'A' + 1 = 3; with Alt held
  // too, as under AltGr, there is none.
  if (vk >= 'A' && vk <= 'Z' && CtrlHeld(mod) && !AltHeld(mod)) return static_cast<uint8_t>(vk - 'A' + 1);
  return 0;
}

}  // namespace

Point ViewMapping::ToBackBuffer(double x, double y) const {
  // Until all sizes are known the point is only floored.
  if (backBufferWidth <= 0 || backBufferHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    return Point{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
  }
  // Window points scale to drawable pixels first; on a 2× display window x 100 becomes drawable x
  // 200.
  const double px = x * drawableWidth / windowWidth, py = y * drawableHeight / windowHeight;
  const IntRect r = PresentRect(drawableWidth, drawableHeight, backBufferWidth, backBufferHeight);
  // An empty rectangle would divide by zero. Points on the bars beside the rectangle map below 0
  // or past the size and are not clamped.
  if (r.Width() <= 0 || r.Height() <= 0) return Point{0, 0};
  return Point{static_cast<int>(std::floor((px - r.left) * backBufferWidth / r.Width())),
               static_cast<int>(std::floor((py - r.top) * backBufferHeight / r.Height()))};
}

Point ViewMapping::ToWindow(Point bb) const {
  if (backBufferWidth <= 0 || backBufferHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
    return bb;
  }
  const IntRect r = PresentRect(drawableWidth, drawableHeight, backBufferWidth, backBufferHeight);
  // The centre of the back-buffer pixel, so that mapping back lands on it.
  const double px = r.left + (bb.x + 0.5) * r.Width() / backBufferWidth;
  const double py = r.top + (bb.y + 0.5) * r.Height() / backBufferHeight;
  // A point far outside the back buffer may map beyond an int.
  return Point{ZOLTFramework::ClampToInteger<int>(std::floor(px * windowWidth / drawableWidth)),
               ZOLTFramework::ClampToInteger<int>(std::floor(py * windowHeight / drawableHeight))};
}

EventTranslator::EventTranslator() { std::memset(heldChar_, 0, sizeof heldChar_); }

bool EventTranslator::Translate(const SDL_Event& e, const SDL_Event* next,
                                const TranslateContext& ctx, PlatformMsg& out,
                                bool* consumedNext) {
  *consumedNext = false;
  // Reset first so that fields a case does not set read as defaults.
  out = PlatformMsg{};
  switch (e.type) {
    case SDL_QUIT:
      out.type = PlatformMsg::Close;
      return true;
    case SDL_WINDOWEVENT:
      if (ctx.windowId && e.window.windowID != ctx.windowId) return false;
      return TranslateWindow(e.window, out);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return TranslateKey(e.key, next, ctx, out, consumedNext);
    case SDL_TEXTINPUT:
      return TranslateText(e.text, ctx, out);
    case SDL_MOUSEMOTION: {
      out.type = PlatformMsg::MouseMove;
      const Point p = ctx.view.ToBackBuffer(e.motion.x, e.motion.y);
      out.x = p.x, out.y = p.y;
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      out.vk = ButtonVk(e.button.button);
      if (!out.vk) return false;
      if (e.type == SDL_MOUSEBUTTONUP) {
        out.type = PlatformMsg::ButtonUp;
      } else {
        // Windows reports the second click of each pair as the double click.
        const bool second = e.button.clicks >= 2 && e.button.clicks % 2 == 0;
        // clicks 2 and 4 give double clicks, 1 and 3 plain presses.
        out.type = second ? PlatformMsg::DoubleClick : PlatformMsg::ButtonDown;
      }
      const Point p = ctx.view.ToBackBuffer(e.button.x, e.button.y);
      out.x = p.x, out.y = p.y;
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // Flipped devices report reversed deltas, so the sign is restored. One notch gives 120; less
      // than 1/240 of a notch rounds to 0 and gives no message.
      double steps = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      out.wheel = static_cast<int>(std::lround(steps * 120.0));
      if (out.wheel == 0) return false;
      out.type = PlatformMsg::Wheel;
      // Wheel positions are on the desktop (window position plus pointer), not back-buffer pixels
      // like the other mouse messages.
      out.x = ctx.windowX + e.wheel.mouseX;
      out.y = ctx.windowY + e.wheel.mouseY;
      return true;
    }
  }
  return false;
}

// Close, resize and expose give messages at once; focus and minimise events only update state and
// give Activate when Active() changes. Example: focus gained gives Activate(true), then minimising
// gives Activate(false) with minimized set.
bool EventTranslator::TranslateWindow(const SDL_WindowEvent& w, PlatformMsg& out) {
  switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
      out.type = PlatformMsg::Close;
      return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      out.type = PlatformMsg::Size;
      out.x = w.data1, out.y = w.data2;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
      out.type = PlatformMsg::Paint;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
    default: return false;
  }
  // Windows sends the activation message only when the activation changes.
  if (Active() == lastActive_) return false;
  lastActive_ = Active();
  out.type = PlatformMsg::Activate;
  out.active = lastActive_;
  out.minimized = minimized_;
  return true;
}

bool EventTranslator::TranslateKey(const SDL_KeyboardEvent& k, const SDL_Event* next,
                                   const TranslateContext& ctx, PlatformMsg& out,
                                   bool* consumedNext) {
  // Key and text events with window id 0 still pass, unlike window events.
  if (ctx.windowId && k.windowID && k.windowID != ctx.windowId) return false;
  const uint16_t mod = k.keysym.mod;
  out.vk = VkFromKeysym(k.keysym);
  out.repeat = k.repeat != 0;
  out.modifiers = ModifiersOf(mod);
  const bool down = k.type == SDL_KEYDOWN;
  const SDL_Scancode scan = k.keysym.scancode;

  // The Windows key with Tab in full screen gives WinTab and nothing else: no character is read
  // and heldChar_ is untouched.
  if (down && out.vk == 0x09 && (mod & KMOD_GUI) && ctx.fullScreen) {
    out.type = PlatformMsg::WinTab;
    return true;
  }

  // Windows makes it a system key when Alt is held without Ctrl, and for F10.
  const bool system =
      (AltHeld(mod) && !CtrlHeld(mod)) || out.vk == 0x79 || (!down && out.vk == 0x12 && !CtrlHeld(mod));
  // Releasing Alt itself without Ctrl counts as a system key up whatever the modifiers show for
  // Alt.
  if (down) {
    out.type = system ? PlatformMsg::SysKeyDown : PlatformMsg::KeyDown;
    // The first code-page byte of the following text becomes this press's character and the rest
    // become Char messages: a text giving bytes x, y yields KeyDown with ch x, then Char y.
    if (next && next->type == SDL_TEXTINPUT) {
      *consumedNext = true;
      const std::vector<uint8_t> bytes = TypedCodePageBytes(next->text.text);
      out.ch = bytes.empty() ? 0 : bytes.front();
      QueueCharacters(bytes, 1);
    } else {
      out.ch = ControlChar(out.vk, mod);
    }
    // Kept per scancode so the release reports the press's character even if the modifiers changed
    // meanwhile.
    if (scan >= 0 && scan < SDL_NUM_SCANCODES) heldChar_[scan] = out.ch;
  } else {
    out.type = system ? PlatformMsg::SysKeyUp : PlatformMsg::KeyUp;
    if (scan >= 0 && scan < SDL_NUM_SCANCODES) {
      // Cleared after use, so a release without a new press gives 0.
      out.ch = heldChar_[scan];
      heldChar_[scan] = 0;
    }
  }
  return true;
}

bool EventTranslator::TranslateText(const SDL_TextInputEvent& t, const TranslateContext& ctx,
                                    PlatformMsg& out) {
  // Text that no key press took: every byte queues and the oldest comes back now; false if none
  // had a code-page byte.
  if (ctx.windowId && t.windowID && t.windowID != ctx.windowId) return false;
  QueueCharacters(TypedCodePageBytes(t.text), 0);
  return TakePending(out);
}

void EventTranslator::QueueCharacters(const std::vector<uint8_t>& bytes, size_t first) {
  for (size_t i = first; i < bytes.size(); ++i) {
    if (!bytes[i]) continue;  // the code page has no byte for it
    PlatformMsg m;
    m.type = PlatformMsg::Char;
    m.ch = bytes[i];
    pending_.push_back(m);
  }
}

bool EventTranslator::TakePending(PlatformMsg& out) {
  if (pending_.empty()) return false;
  out = pending_.front();
  pending_.pop_front();
  return true;
}

}  // namespace port::os::sdl
