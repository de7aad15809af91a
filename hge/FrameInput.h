#pragma once
// Walks the frame's input events in the order they came, so that a press
// and release in one frame (or two clicks, or several typed characters) are
// each seen.
#include "hge/HGE.h"

// Calls `visit(event)` for each of the frame's input events, oldest first,
// until it returns false. By index, one copy at a time: what a visit runs may
// end the frame's events (a nested loop clears them), and the walk then ends.
template <class Visit>
void ForEachFrameInputEvent(HGE& hge, Visit visit) {
  InputEvent event;
  for (int i = 0; hge.GetFrameInputEvent(i, &event); ++i) {
    if (!visit(event)) return;
  }
}

// Calls `button(key, down)` for each press (a double click too) and release
// of a mouse button in the frame, oldest first, until it returns false.
template <class Button>
void ForEachFrameButton(HGE& hge, Button button) {
  ForEachFrameInputEvent(hge, [&](const InputEvent& event) {
    if (event.type != InputMouseDown && event.type != InputMouseUp) return true;
    return button(event.key, event.type == InputMouseDown);
  });
}

// Calls `press(event)` for each press of a key in the frame, as
// WasKeyPressed counts them (a key's press but not its auto-repeats, a mouse
// button's press and double click; a character typed without a key is no
// press), oldest first, until it returns false.
template <class Press>
void ForEachFrameKeyPress(HGE& hge, Press press) {
  ForEachFrameInputEvent(hge, [&](const InputEvent& event) {
    const bool keyPress = event.type == InputKeyDown && event.key != 0 && !(event.flags & InputRepeat);
    if (!keyPress && event.type != InputMouseDown) return true;
    return press(event);
  });
}
