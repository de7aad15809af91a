// Texture-atlas lists: the input is one ".tai" list of a scene's atlas
// folder, read on the first question about a texture of that scene; every
// path the list names is then looked up.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "port/os/Paths.h"
#include "port/testing/Headless.h"
#include "resources/CAnimationRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace paths = port::os::paths;
  static const std::string app = [] {
    const std::string folder = port::testing::MakeTempFolder("fuzz-atlas");
    paths::SetApplicationFolder(folder);
    paths::CreateFolders(folder + "data/texture/scenes/hall/atlases");
    return folder;
  }();

  const std::string input(reinterpret_cast<const char*>(data), size);
  if (FILE* f = paths::OpenFile(app + "data/texture/scenes/hall/atlases/list.tai", "wb")) {
    std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
  }

  Kestrum::CAnimationRegistry registry;
  registry.HasTexture("data/texture/scenes/hall/chair.png");
  // Every line's first word, as a script might name it.
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    const std::string word = line.substr(0, line.find_first_of(" \t\r"));
    Kestrum::CAnimationRegistry::GetAtlasFolder(word);
    if (registry.HasTexture(word)) registry.GetAtlasEntry(word);
    start = end + 1;
  }
  return 0;
}
