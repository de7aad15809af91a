#pragma once
// The connection to the display can be lost (its X server ended, the remote
// session dropped). Nothing can be drawn or asked of it any more, and the
// display library must not be called again: the game saves what it holds in
// memory and the process ends.
namespace port::os {

using DisplayLostHandler = void (*)();
// The handler that saves; null for none. The kernel sets it while its
// window exists.
void SetDisplayLostHandler(DisplayLostHandler handler);
// What the lost connection does, on the thread that met it: a log line, the
// handler (once, however often the loss is met), then the end of the
// process with status 1, without exit handlers.
[[noreturn]] void EndOnLostDisplay();

}  // namespace port::os
