// Resource scripts: the tokenizer with its values and push-back, then the
// reader with includes, and every resource the script declares built, freed
// and built again. The input is up to four files separated by NUL bytes:
// "main.res", then "a.res", "b.res" and "c.res" for the scripts to include
// (or to read as fonts, particle descriptions and string tables).
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/RScriptParser.h"
#include "resources/ResDesc.h"
#include "resources/ResourceDescriptors.h"
#include "resources/ResourceScriptManager.h"
// The recording kernel serves the files from memory; nothing reaches the disk.
#include "tests/hge/draw/RecordingHGE.cpp"

namespace {

void Tokenize(const std::string& text) {
  RScriptParser sp("main.res", text.c_str());
  for (int i = 0; sp.GetToken() != TTEND; ++i) {
    sp.TokenAsInt();
    sp.TokenAsFloat();
    sp.TokenAsBool();
    sp.GetHex();
    if (i % 3 == 0) {
      sp.PutBack();
      sp.GetToken();
    }
  }
}

// A grid of millions of vertices is the mesh's own concern, not the
// script's: grids are kept small before anything is built.
void LimitMeshes(ResourceScriptManager& rm) {
  for (const auto& desc : rm.List(RES_DISTORT)) {
    auto* mesh = static_cast<RDistort*>(desc.get());
    if (mesh->cols > 1000) mesh->cols = 1000;
    if (mesh->rows > 1000) mesh->rows = 1000;
  }
}

void BuildEverything(ResourceScriptManager& rm) {
  for (int type = RES_RESOURCE; type < RESTYPES; ++type)
    for (const auto& desc : rm.List(type)) desc->Get(&rm);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static drawtest::RecordingHGE* kernel = new drawtest::RecordingHGE();

  const std::string input(reinterpret_cast<const char*>(data), size);
  kernel->files.clear();
  kernel->log.clear();
  kernel->loadedTextures.clear();
  kernel->freedTextures.clear();
  kernel->textures.clear();
  const char* names[] = {"main.res", "a.res", "b.res", "c.res"};
  size_t start = 0;
  for (const char* name : names) {
    const size_t end = input.find('\0', start);
    kernel->files[name] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }

  Tokenize(kernel->files["main.res"]);

  ResourceScriptManager rm("main.res");
  LimitMeshes(rm);
  rm.LoadGroup();
  BuildEverything(rm);
  rm.GetSprite("a");
  rm.GetTexture("a.res");
  rm.GetStringTable("b.res");
  rm.FreeAll();
  BuildEverything(rm);
  rm.LoadScript("main.res");
  LimitMeshes(rm);
  BuildEverything(rm);
  rm.RemoveAll();
  return 0;
}
