// Typed text through SDL's real queue: every text event becomes typed
// characters in the game's code page, once each, whatever stands before it.
#include "port/testing/SdlEventFeed.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "port/os/CodePage.h"

namespace port::os {
namespace {

using T = PlatformMsg::Type;
using Feed = testing::SdlEventFeed;
using Message = std::tuple<T, int, int>;  // type, key, character

std::vector<Message> Drain(IEventSource& source) {
  std::vector<Message> got;
  PlatformMsg m;
  while (source.Poll(m)) got.emplace_back(m.type, m.vk, m.ch);
  return got;
}

TEST(SdlEventSourceTest, EveryTextEventIsTypedOnce) {
  SetCodePage(CodePage::Windows1252);
  Feed feed;
  ASSERT_TRUE(feed.Ready());
  struct Case {
    const char* what;
    std::function<void(Feed&)> send;
    std::vector<Message> expected;
  };
  const Case cases[] = {
      {"a text with no key press before it (an input method, an on-screen keyboard)",
       [](Feed& f) { f.Text("\xC3\x85"); },  // Å
       {{T::Char, 0, 0xC5}}},
      {"the keymap changed between the key and its text",
       [](Feed& f) {
         f.Key(true, 'e');
         f.KeymapChanged();
         f.Text("\xC3\xA9");  // é
         f.Key(false, 'e');
       },
       {{T::KeyDown, 'E', 0}, {T::Char, 0, 0xE9}, {T::KeyUp, 'E', 0}}},
      {"a dead key, then the letter it marks",
       [](Feed& f) {
         f.Key(true, '\'');
         f.Key(false, '\'');
         f.Key(true, 'c');
         f.Text("\xC3\xA7");  // ç
         f.Key(false, 'c');
       },
       {{T::KeyDown, 0xDE, 0}, {T::KeyUp, 0xDE, 0}, {T::KeyDown, 'C', 0xE7}, {T::KeyUp, 'C', 0xE7}}},
      {"several characters in one text, after a key",
       [](Feed& f) {
         f.Key(true, 'z', {true, false});
         f.Text("Zo\xC3\xAB");  // Zoë
         f.Key(false, 'z');
       },
       {{T::KeyDown, 'Z', 'Z'}, {T::Char, 0, 'o'}, {T::Char, 0, 0xEB}, {T::KeyUp, 'Z', 'Z'}}},
      {"ordinary typing: each key carries its own character, and nothing twice",
       [](Feed& f) {
         for (char c : {'a', 'b'}) {
           f.Key(true, c);
           f.Text(std::string(1, c));
           f.Key(false, c);
         }
       },
       {{T::KeyDown, 'A', 'a'}, {T::KeyUp, 'A', 'a'}, {T::KeyDown, 'B', 'b'}, {T::KeyUp, 'B', 'b'}}},
      {"a character the code page lacks is left out, its neighbours are not",
       [](Feed& f) { f.Text("x\xD0\xB6y"); },  // x, Cyrillic zhe, y
       {{T::Char, 0, 'x'}, {T::Char, 0, 'y'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.send(feed);
    EXPECT_EQ(Drain(feed.Source()), c.expected);
  }
}

// SDL's queue runs ahead of the game: when Alt+Enter is pressed and let go
// between two frames, the keyboard's state has no Alt by the time the Enter
// is read, so each key message carries the modifiers it came with.
TEST(SdlEventSourceTest, KeysCarryTheModifiersHeldAtTheirTime) {
  Feed feed;
  ASSERT_TRUE(feed.Ready());
  feed.Key(true, Feed::kLeftAlt, {false, true});
  feed.Key(true, Feed::kEnter, {false, true});
  feed.Key(false, Feed::kEnter, {false, true});
  feed.Key(false, Feed::kLeftAlt);
  std::vector<std::tuple<T, int, bool, bool>> got;
  PlatformMsg m;
  while (feed.Source().Poll(m)) got.emplace_back(m.type, m.vk, m.modifiers.known, m.modifiers.alt);
  const std::vector<std::tuple<T, int, bool, bool>> expected = {
      {T::SysKeyDown, 0x12, true, true},
      {T::SysKeyDown, 0x0D, true, true},
      {T::SysKeyUp, 0x0D, true, true},
      {T::SysKeyUp, 0x12, true, false},
  };
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace port::os
