// Ogg files played by the movie entity, which reads and decodes them itself:
// the headers, then frame after frame into its texture (with the chroma key
// and soft edges on), through the end and a repeat. Runs on a kernel of
// fakes; the movie has no sound file, so its own clock drives it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Kestrum/Video/CMovieEntity.h"
#include "hge/HGE.h"
#include "port/testing/Headless.h"
#include "tests/fuzz/FakeKernel.h"

namespace {

const std::string& Path() {
  static const std::string path = port::testing::MakeTempFolder("fuzz_movie") + "movie.ogv";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeKernel();
  FILE* file = std::fopen(Path().c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  ZOLTFramework::CMovieEntity movie;
  movie.SetDestroyOnEnd(false);
  movie.SetRepeat(true);
  movie.SetAlpha(true, 1);
  movie.SetSoftEdges(true);
  if (movie.PlayMovie(Path(), "") != 1) return 0;
  // Past the end once, so that the repeat starts the movie again.
  for (int frame = 0; frame < 60 && movie.IsPlaying(); ++frame) {
    movie.Update(0.25f);
    movie.Render();
  }
  movie.StopMovie();
  return 0;
}
