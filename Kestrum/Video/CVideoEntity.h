#pragma once
// "CVideoEntity": a Theora video played through the video manager's clips,
// each ready frame copied into a texture drawn by a sprite centred on the
// entity. The alpha comes from the frame's right half (packed alpha), from
// a mask (soft edges or a named texture's alpha) or is opaque. Its sound is
// a named sound track of the audio manager.
#include <memory>
#include <string>
#include <vector>

#include <luabind/object.hpp>

#include "Kestrum/Video/VideoFrameCopy.h"
#include "ZOLTFramework/CEntity.h"
#include "hge/HGE.h"

class hgeSprite;

namespace port::video {
class TheoraVideoClip;
class TheoraVideoFrame;
class TheoraVideoManager;
}  // namespace port::video

namespace Kestrum {

class CSoundEntity;

class CVideoEntity : public ZOLTFramework::CEntity {
 public:
  // A file that cannot be opened as a clip leaves the entity as after
  // DestroyVideo, with a Warning row.
  CVideoEntity(const std::string& file, const std::string& sound, bool packedAlpha, bool inMemory);
  ~CVideoEntity() override;

  void Update(float dt) override;
  void Render() override;
  void Stop() override;
  void Go() override;

  void PlayVideo();
  void PauseVideo();
  void StopVideo();
  void RestartVideo();
  float UpdateToNextFrame();
  void SetOnFirstFrame();
  void SetOnLastFrame();
  bool IsDone() const;
  void SetSoftEdges(bool on);
  void SetSoftSizeXY(int x, int y);
  void SetBlendMode(int blend);
  void SetMask(const std::string& textureName);
  void Seek(float seconds);
  float GetDuration() const;
  float GetTimePosition() const;
  bool IsPlaying() const { return mPlaying; }
  bool IsVideoPaused() const { return mVideoPaused; }
  void SetLoop(bool loop);
  void SetHideOnStop(bool hide) { mHideOnStop = hide; }
  void SetPlaybackSpeed(float speed);
  void SetNumPrecachedFrames(int count);
  void SetNumWorkerThreads(int count);
  void DestroyVideo();
  void SetAutoDestroy(bool on) { mAutoDestroy = on; }
  void SetEndAction(const std::string& name);
  void SetEndAction(const std::string& name, const luabind::object& object);

  // For tests and tools.
  TextureHandle GetTexture() const { return mTexture; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  CSoundEntity* GetSoundEntity() const { return mSoundEntity; }

 protected:
  // Its sound entity ends with it.
  void LeaveLists() override;

 private:
  // The texture, sprite, frame buffer and mask, made for frames of this size.
  void FitFrameSize(int frameWidth, int frameHeight);
  void BuildMask();
  void FetchFirstFrame();
  void FetchLastFrame();
  void Upload(port::video::TheoraVideoFrame* frame);
  void SleepOneMillisecond();
  void CallEndAction();

  HGE* mHge;
  port::video::TheoraVideoManager* mManager = nullptr;
  port::video::TheoraVideoClip* mClip = nullptr;
  CSoundEntity* mSoundEntity = nullptr;
  std::unique_ptr<hgeSprite> mSprite;
  TextureHandle mTexture = 0;
  // What the mask was last made from, so that a frame of another size can
  // have it made again.
  enum class MaskSource { kNone, kSoftEdges, kTexture };
  MaskSource mMaskSource = MaskSource::kNone;
  std::string mMaskTexture;
  VideoMask mMask;
  std::string mFile;
  std::string mSoundName;
  int mSoftSizeX = 20;
  int mSoftSizeY = 20;
  bool mPackedAlpha;
  bool mMaskOn = false;
  [[maybe_unused]] bool mInMemory;  // how the clip was opened; read by nothing yet
  bool mPlaying = false;
  bool mVideoPaused = true;
  bool mFirstFrameShown = false;
  bool mLoop = false;
  bool mHideOnStop = true;
  bool mVideoDestroyed = false;
  bool mAutoDestroy = true;
  bool mSkipped = false;
  int mPrecachedFrames = 8;
  int mWorkerThreads = 4;
  int mWidth = 0;
  int mHeight = 0;
  int mFrameWidth = 0;  // of the frames the buffers are made for
  int mFrameHeight = 0;
  std::vector<uint8_t> mFrameBuffer;
  float mSkippedTime = 0.0f;
  std::string mEndAction;
  luabind::object mEndActionObject;
};

// The script factories: the whole file read into memory, or streamed.
CVideoEntity* CreateVideoEntity(const std::string& file, const std::string& sound, bool packedAlpha);
CVideoEntity* CreateStreamVideoEntity(const std::string& file, const std::string& sound, bool packedAlpha);

}  // namespace Kestrum
