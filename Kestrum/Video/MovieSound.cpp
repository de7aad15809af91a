#include "Kestrum/Video/MovieSound.h"

namespace ZOLTFramework {

namespace {
MovieSoundOpener gOpener;
}  // namespace

// The audio manager is not part of this build yet: without it there is no
// device, and movies play silently on their frame clock.
std::unique_ptr<IMovieSound> OpenMovieSound(const std::string& file) {
  if (gOpener) return gOpener(file);
  return nullptr;
}

float MovieSoundVolume(bool useSoundVolume) { return useSoundVolume ? 1.0f : 0.8f; }

MovieSoundOpener SetMovieSoundOpener(MovieSoundOpener opener) {
  std::swap(gOpener, opener);
  return opener;
}

}  // namespace ZOLTFramework
