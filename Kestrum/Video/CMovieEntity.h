#pragma once
// "MovieEntity": plays the Theora stream of an Ogg file as a scene entity.
// It reads and decodes the file itself, frame by frame inside Update,
// converts each frame to ARGB with an optional chroma key and soft edges,
// and draws it through a sprite centred on the entity. A sound file beside
// the movie drives its clock while it plays.
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Video/MoviePixels.h"
#include "Kestrum/Video/MovieSound.h"
#include "ZOLTFramework/CEntity.h"
#include "hge/HGE.h"

class hgeSprite;

namespace ZOLTFramework {

struct SMovieStream;
struct SMovieOgg;

class CMovieEntity : public CEntity {
 public:
  CMovieEntity();
  ~CMovieEntity() override;

  void Update(float dt) override;
  void Render() override;
  void Stop() override;
  void Go() override;
  // The sound follows the audio manager's sound or music volume.
  virtual void ApplyVolume();

  // -1 while playing; 0 when the file cannot be opened or holds no Theora
  // stream (a Warning row); 1 when the movie starts.
  int PlayMovie(const std::string& movieFile, const std::string& soundFile);
  void StopMovie();
  bool IsPlaying() const { return mPlaying; }
  void SetRepeat(bool repeat) { mRepeat = repeat; }
  void SetAlpha(bool enable, int channel);
  void SetAlphaSettings(int threshold, int add, int full);
  void SetSoftEdges(bool on) { mSoftEdges = on; }
  void SetSoftSizeXY(int x, int y) {
    mSoftSizeX = x;
    mSoftSizeY = y;
  }
  void SetUseSfxVolume(bool use);
  void SetDestroyOnEnd(bool destroy) { mDestroyOnEnd = destroy; }
  // End time of the last decoded frame; 0 while no movie is open.
  float GetTimePosition() const;

  // For tests and tools.
  TextureHandle GetTexture() const { return mTexture; }
  hgeSprite* GetSprite() const { return mSprite.get(); }

 private:
  bool OpenStreams();
  void CreateFrameTexture();
  void DrawFrame();
  void Upload(int width, int height);
  void EndOfMovie();
  void Restart();
  void Close();

  HGE* mHge;
  std::unique_ptr<SMovieOgg> mOgg;  // sync state and stream table
  SMovieStream* mTheora = nullptr;
  std::unique_ptr<IMovieSound> mSound;
  int mSoundRate = 0;
  int mSoundChannels = 0;
  std::string mMovieFile;
  std::string mSoundFile;
  std::unique_ptr<hgeSprite> mSprite;
  TextureHandle mTexture = 0;
  int mTextureWidth = 0;  // the sides it was made for
  int mTextureHeight = 0;
  std::ifstream mFile;
  bool mPlaying = false;
  bool mRepeat = false;
  bool mDestroyOnEnd = true;
  bool mChromaKey = false;
  SChromaKey mKey;
  bool mSoftEdges = false;
  int mSoftSizeX = 20;
  int mSoftSizeY = 20;
  double mClock = 0.0;
  int64_t mGranulePos = 0;
  bool mUseSoundVolume = true;
  std::vector<uint32_t> mPixels;  // Y << 16 | Cb << 8 | Cr per picture pixel
};

// "CreateMovieEntity": a new movie entity, registered with the entity manager.
CMovieEntity* CreateMovieEntity();

}  // namespace ZOLTFramework
