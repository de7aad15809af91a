// Ogg files played by the movie entity, which reads and decodes them itself:
// the headers, then frame after frame into its texture (with the chroma key
// and soft edges on), through the end and a repeat. Once the movie plays,
// its file is rewritten with the input's second Ogg file, if it has one:
// the rest of the play and the repeat read that. Runs on a kernel of fakes;
// the movie has no sound file, so its own clock drives it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Kestrum/Video/CMovieEntity.h"
#include "hge/HGE.h"
#include "port/testing/Headless.h"
#include "tests/fuzz/FakeKernel.h"
#include "tests/fuzz/SecondOggFile.h"

namespace {

const std::string& Path() {
  static const std::string path = port::testing::MakeTempFolder("fuzz_movie") + "movie.ogv";
  return path;
}

void Write(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(Path().c_str(), "wb");
  if (!file) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeKernel();
  Write(data, size);

  ZOLTFramework::CMovieEntity movie;
  movie.SetDestroyOnEnd(false);
  movie.SetRepeat(true);
  movie.SetAlpha(true, 1);
  movie.SetSoftEdges(true);
  if (movie.PlayMovie(Path(), "") != 1) return 0;
  // Past the end once, so that the repeat starts the movie again.
  const size_t second = SecondOggFile(data, size);
  for (int frame = 0; frame < 60 && movie.IsPlaying(); ++frame) {
    movie.Update(0.25f);
    movie.Render();
    if (frame == 0) Write(data + second, size - second);
  }
  movie.StopMovie();
  return 0;
}
