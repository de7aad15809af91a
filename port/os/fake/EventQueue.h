/*
 * A scripted IEventSource for tests: the Push helpers append messages to pending, Poll hands them
 * out from the front, and SendKeys records each key array and answers sendResult.
 */
#pragma once
#include <deque>
#include <vector>

#include "port/os/Events.h"

namespace port::os::fake {

// Messages handed out in the order they were pushed; sent keys are recorded.
class EventQueue : public IEventSource {
 public:
  bool Poll(PlatformMsg& out) override {
    // Counted before the empty check, so polls also counts polls that found nothing.
    ++polls;
    if (pending.empty()) return false;
    out = pending.front();
    pending.pop_front();
    return true;
  }
  bool SendKeys(const int* vks, int count) override {
    // Copies count ints from vks, so the caller's array need not outlive the call; count 0 records
    // an empty entry.
    sentKeys.emplace_back(vks, vks + count);
    return sendResult;
  }

  void Push(const PlatformMsg& msg) { pending.push_back(msg); }
  void Push(PlatformMsg::Type type) {
    PlatformMsg m;
    m.type = type;
    pending.push_back(m);
  }
  void PushKey(PlatformMsg::Type type, int vk, uint8_t ch = 0, bool repeat = false) {
    PlatformMsg m;
    m.type = type;
    m.vk = vk;
    m.ch = ch;
    m.repeat = repeat;
    pending.push_back(m);
  }
  void PushMouse(PlatformMsg::Type type, int x, int y, int vk = 0) {
    PlatformMsg m;
    m.type = type;
    m.x = x;
    m.y = y;
    m.vk = vk;
    pending.push_back(m);
  }
  void PushActivate(bool active, bool minimized = false) {
    PlatformMsg m;
    m.type = PlatformMsg::Activate;
    m.active = active;
    m.minimized = minimized;
    pending.push_back(m);
  }

  std::deque<PlatformMsg> pending;
  // One inner vector per SendKeys call, in call order.
  std::vector<std::vector<int>> sentKeys;
  bool sendResult = true;
  int polls = 0;
};

}  // namespace port::os::fake
