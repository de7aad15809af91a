// Game-state files of any content: reading never fails badly, and whatever
// was read, together with a state whose tag, name and value are the input
// itself, saves and reads back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Kestrum/Saving/GameState.h"
#include "port/testing/Headless.h"

namespace {

using Kestrum::CGameState;

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::string& Folder() {
  static const std::string folder = port::testing::MakeTempFolder("fuzz_game_state");
  return folder;
}

// Two stores hold the same tags, states and values (records are shared
// pointers, so the maps themselves compare by address).
bool SameContent(const CGameState& a, const CGameState& b) {
  const CGameState::Tags& x = a.GetTags();
  const CGameState::Tags& y = b.GetTags();
  if (x.size() != y.size()) return false;
  for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
    if (i->first != j->first || i->second.size() != j->second.size()) return false;
    for (auto s = i->second.begin(), t = j->second.begin(); s != i->second.end(); ++s, ++t) {
      if (s->first != t->first || !(*s->second == *t->second)) return false;
    }
  }
  return true;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string in = Folder() + "in_state.xml";
  const std::string out = Folder() + "out_state.xml";
  WriteFile(in, bytes);

  CGameState store(in);
  std::string text = bytes;
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  store.AddState(text, text, text);
  store.SetState("last", text);

  Check(store.Save(out));
  CGameState back(out);
  Check(SameContent(back, store));
  return 0;
}
