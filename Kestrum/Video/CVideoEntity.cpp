/*
 * Plays a Theora clip from the shared video manager as a scene entity. The constructor opens the
 * clip, read into memory or streamed, and sizes the texture, sprite, frame buffer and mask to its
 * frames. Update advances the clip, and Upload copies the next ready frame through CopyVideoFrame
 * into the texture, then pops that frame from the clip. Render draws the sprite at the entity's
 * screen transform. The play, pause, stop and restart calls drive both the clip and its sound; at
 * the end a non-looping video stops and calls its script end action. Once mVideoDestroyed is set,
 * most calls do nothing.
 */
#include "Kestrum/Video/CVideoEntity.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Audio/CSoundEntity.h"
#include "Kestrum/Core/KeptScriptValue.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptSizeLimits.h"
#include "Kestrum/Video/VideoFrameCopy.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/CSoundTrack.h"
#include "ZOLTFramework/EntityManager.h"
#include "ZOLTFramework/FadeColor.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "port/os/Clock.h"
#include "port/services.h"
#include "port/video/VideoManager.h"
#include "resources/ResourceScriptManager.h"

namespace Kestrum {

namespace {

// The worker thread count used only when this entity is the one that creates the video manager.
constexpr int kDefaultWorkers = 4;
// How many times the first-frame and last-frame fetches poll the clip before giving up; each try
// sleeps a millisecond when a clock service exists.
constexpr int kFrameTries = 300;
// Engine frame rate below which Update advances the clip only on every other call.
constexpr float kLowFrameRate = 24.0f;

// Null when there is no engine, so every caller checks the result.
AudioManager* Audio() {
  ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance();
  return engine ? engine->GetAudioManager() : nullptr;
}

}  // namespace

// mHge is created here and released at the very end of the destructor.
CVideoEntity::CVideoEntity(const std::string& file, const std::string& sound, bool packedAlpha, bool inMemory)
    : mHge(CreateEngine(ENGINE_VERSION)), mFile(file), mSoundName(sound), mPackedAlpha(packedAlpha),
      mInMemory(inMemory) {
  using namespace port::video;
  // The manager is a singleton shared by all video entities, so the first entity to run creates
  // it.
  mManager = TheoraVideoManager::getSingletonPtr();
  if (!mManager) mManager = new TheoraVideoManager(kDefaultWorkers);  // lives until video::Shutdown
  TheoraDataSource* source = inMemory ? static_cast<TheoraDataSource*>(new TheoraMemoryFileDataSource(file))
                                      : new TheoraFileDataSource(file);
  // Frames come as 4 bytes per pixel, the layout CopyVideoFrame reads; the precache count is the
  // default, since no setter can have run yet.
  mClip = mManager->createVideoClip(source, kOutputModeBgrx, mPrecachedFrames, false);
  if (!mClip) {
    GameLog::Instance().Warning("Can't open video file: " + file);
    // With mVideoDestroyed set, the destructor skips DestroyVideo and the play calls return at
    // once, so nothing touches the null clip.
    mManager = nullptr;
    mVideoDestroyed = true;
    return;
  }
  FitFrameSize(mClip->getWidth(), mClip->getHeight());

  if (!sound.empty()) {
    // The sound is loaded under its own file name at volume 1.0, but only once across all entities
    // that use it.
    if (AudioManager* audio = Audio(); audio && !audio->IsSoundLoaded(sound)) audio->LoadSound(sound, sound, 1.0f);
    mSoundEntity = new CSoundEntity(sound);
    // Attached to this entity; LeaveLists deletes it.
    mSoundEntity->AttachTo(this);
  }
}

CVideoEntity::~CVideoEntity() {
  // Runs first so that the sound entity is gone before the clip and texture are released.
  CVideoEntity::LeaveLists();
  mMask = VideoMask();
  if (!mVideoDestroyed) DestroyVideo();
  // Drops the kept script value while the scripting state can still take it.
  mEndActionObject = luabind::object();
  if (mHge) mHge->Release();
}

void CVideoEntity::LeaveLists() {
  ZOLTFramework::CEntity::DeleteEntity(mSoundEntity);
  // Nulled so that a second LeaveLists, from the destructor after the entity has already left its
  // lists, does not delete it again.
  mSoundEntity = nullptr;
  CEntity::LeaveLists();
}

// --- playing ---

void CVideoEntity::PlayVideo() {
  if (mVideoDestroyed) return;
  mPlaying = true;
  mVideoPaused = false;
  if (!mSoundName.empty()) {
    // Starts the sound by name through the audio manager, looping when the video loops.
    if (AudioManager* audio = Audio()) audio->PlaySound(mSoundName, mLoop);
  }
  mClip->play();
  Show();
  // On the first play a frame is fetched at once, because Render draws nothing until
  // mFirstFrameShown is set.
  if (!mFirstFrameShown) {
    mFirstFrameShown = true;
    FetchFirstFrame();
  }
}

void CVideoEntity::PauseVideo() {
  mVideoPaused = true;
  mPlaying = false;
  // Checks mClip rather than mVideoDestroyed, so pausing a destroyed video is harmless.
  if (mClip) mClip->pause();
  if (mSoundEntity) mSoundEntity->PauseSound();
}

void CVideoEntity::StopVideo() {
  if (mVideoDestroyed) return;
  // Rewinds only a clip that has already shown a frame.
  if (mFirstFrameShown) {
    mClip->restart();
    if (mSoundEntity) mSoundEntity->StopSound();
  }
  // Play, fetch and pause in this order leaves the first frame in the texture with the clip
  // paused.
  PlayVideo();
  FetchFirstFrame();
  PauseVideo();
  if (mHideOnStop) Hide();
}

void CVideoEntity::RestartVideo() {
  if (mVideoDestroyed) return;
  if (mFirstFrameShown) {
    mClip->restart();
    if (mSoundEntity) mSoundEntity->StopSound();
  }
  PlayVideo();
}

void CVideoEntity::Update(float dt) {
  if (!mPlaying || !mClip) return;
  float step = dt;
  // After a skipped call, the clip advances by both intervals. For example, at 20 fps with dt
  // 0.05, the first call stores 0.05 and returns, and the next call advances 0.1.
  if (mSkipped) {
    step = dt + mSkippedTime;
    mSkipped = false;
    mSkippedTime = 0.0f;
  } else if (mHge && mHge->GetFps() < kLowFrameRate) {
    // Below 24 frames per second the clip moves every other frame.
    mSkippedTime += dt;
    mSkipped = true;
    return;
  }
  mClip->update(step);
  // A null frame, when none is ready yet, is ignored by Upload.
  Upload(mClip->getNextFrame());
  if (!mClip->isDone()) return;
  if (mLoop) {
    // Only the clip is rewound; the sound loops on its own through the loop flag given to
    // PlaySound and SetCyclic.
    mClip->restart();
    return;
  }
  if (mHideOnStop) Hide();
  mPlaying = false;
  mClip->pause();
  if (mSoundEntity) mSoundEntity->StopSound();
  // Runs last, after every field is updated, so the script sees the stopped state.
  CallEndAction();
}

void CVideoEntity::CallEndAction() {
  // Does nothing when no action is set or when the entity's life has ended.
  if (mEndAction.empty() || LifeEnded()) return;
  // The name and object are copied because the script call may set a new end action while it runs.
  const std::string action = mEndAction;
  if (mEndActionObject.is_valid() && luabind::type(mEndActionObject) != LUA_TNIL) {
    const luabind::object object = mEndActionObject;
    CScriptManager::Instance().CallMethod(object, action);
  } else {
    // Without a valid, non-nil object, the action names a global function.
    CScriptManager::Instance().CallFunction(action);
  }
}

// --- frames ---

void CVideoEntity::SleepOneMillisecond() {
  // Without a clock service, the frame polling loops run without pausing.
  if (port::os::IClock* clock = port::Services().clock) clock->SleepMs(1);
}

void CVideoEntity::FetchFirstFrame() {
  if (!mClip) return;
  port::video::TheoraVideoFrame* frame = mClip->getNextFrame();
  // If no frame arrives within kFrameTries tries, Upload gets null and the texture keeps its old
  // contents.
  for (int tries = 0; !frame && tries < kFrameTries; ++tries) {
    SleepOneMillisecond();
    mClip->updateToNextFrame();
    frame = mClip->getNextFrame();
  }
  Upload(frame);
}

void CVideoEntity::FetchLastFrame() {
  if (!mClip) return;
  // Drops the frames already decoded, plus 10 more, so that an earlier frame is not shown as the
  // last one.
  for (int i = 0; i < mPrecachedFrames + 10; ++i) mClip->popFrame();
  const float fps = mClip->getFPS();
  // The start time of the last frame; for example, 250 frames at 25 fps give 249 / 25 = 9.96
  // seconds. With no frame rate it is 0.
  const float target = fps > 0 ? (mClip->getNumFrames() - 1) / fps : 0.0f;
  port::video::TheoraVideoFrame* frame = mClip->getNextFrame();
  for (int tries = 0; !frame && tries < kFrameTries; ++tries) {
    mClip->seek(target);
    mClip->updateToNextFrame();
    SleepOneMillisecond();
    frame = mClip->getNextFrame();
  }
  Upload(frame);
}

// A file read again (a loop, a restart, a stop) may hold a picture of
// another size than the one the entity was made for: everything sized by
// the picture is made anew for the frame before it is copied.
void CVideoEntity::FitFrameSize(int frameWidth, int frameHeight) {
  mFrameWidth = frameWidth;
  mFrameHeight = frameHeight;
  // A packed-alpha frame holds colour in its left half and alpha in its right half, so a 1280-wide
  // frame shows a 640-wide picture.
  mWidth = mPackedAlpha ? frameWidth / 2 : frameWidth;
  mHeight = frameHeight;
  if (mTexture && mHge) mHge->FreeTexture(mTexture);
  mTexture = mHge ? mHge->CreateTexture(mWidth, mHeight) : 0;
  // Widened to the texture's stored row width, so that the buffer's rows line up with the locked
  // texture for the single memcpy in Upload.
  if (mTexture) mWidth = mHge->GetTextureWidth(mTexture, false);
  auto sprite = std::make_unique<hgeSprite>(mTexture, 0.0f, 0.0f, static_cast<float>(mWidth),
                                            static_cast<float>(mHeight));
  sprite->SetHotSpot(mWidth * 0.5f, mHeight * 0.5f);
  // The new sprite keeps the blend mode a script set on the old one.
  if (mSprite) sprite->SetBlendMode(mSprite->GetBlendMode());
  mSprite = std::move(sprite);
  mFrameBuffer.assign(static_cast<size_t>(mWidth) * mHeight * 4, 0);
  // The mask must match the new frame size.
  BuildMask();
}

void CVideoEntity::Upload(port::video::TheoraVideoFrame* frame) {
  if (!frame) return;
  // A frame of another size rebuilds everything before the copy.
  if (frame->getWidth() != mFrameWidth || frame->getHeight() != mFrameHeight)
    FitFrameSize(frame->getWidth(), frame->getHeight());
  uint32_t* texels = mHge && mTexture ? mHge->LockTexture(mTexture, false) : nullptr;
  if (texels) {
    // Packed alpha takes precedence over the mask.
    const bool useMask = mMaskOn && !mPackedAlpha && !mMask.alpha.empty();
    CopyVideoFrame(frame->getBuffer(), frame->getWidth(), frame->getHeight(), mPackedAlpha,
                   useMask ? &mMask : nullptr, mFrameBuffer.data(), mWidth, mHeight);
    std::memcpy(texels, mFrameBuffer.data(), mFrameBuffer.size());
  }
  // The frame is popped even when the lock failed, so the clip still moves on.
  mClip->popFrame();
  if (texels) mHge->UnlockTexture(mTexture);
}

void CVideoEntity::Render() {
  // Nothing is drawn before a first frame has been fetched.
  if (!mFirstFrameShown || mVideoDestroyed || !mSprite) return;
  const float opacity = GetScrOpacity();
  if (opacity <= 0.0f || !IsVisible()) return;
  // The entity's screen opacity becomes the sprite's colour alpha.
  mSprite->SetColor(ZOLTFramework::FadeColor(0xFFFFFFFFu, opacity));
  mSprite->RenderTransformed(GetScrX(), GetScrY(), GetScrAngle(), GetScrScaleX(), GetScrScaleY());
}

// --- pausing by screens ---

void CVideoEntity::Stop() {
  // A screen pause stops only the sound; Update is the base class's concern, and the clip itself
  // is untouched.
  mPaused = true;
  if (mSoundEntity) mSoundEntity->PauseSound();
}

// The sound plays again with the video's own loop flag, so a looping video
// keeps its looping sound.
void CVideoEntity::Go() {
  mPaused = false;
  if (!mSoundEntity) return;
  if (ZOLTFramework::CSoundTrack* track = mSoundEntity->GetTrack()) {
    track->Play(mLoop);
    mSoundEntity->SetStopped(false);
  }
}

// --- settings and queries ---

float CVideoEntity::UpdateToNextFrame() { return mClip ? mClip->updateToNextFrame() : 0.0f; }

void CVideoEntity::SetOnFirstFrame() {
  if (mVideoDestroyed) return;
  // Marks the first frame as shown, so that Render draws it without playing.
  mFirstFrameShown = true;
  FetchFirstFrame();
}

// Not guarded by mVideoDestroyed, but FetchLastFrame returns when there is no clip.
void CVideoEntity::SetOnLastFrame() { FetchLastFrame(); }

bool CVideoEntity::IsDone() const { return mClip && mClip->isDone(); }

void CVideoEntity::SetSoftEdges(bool on) {
  // Even with on false, the source becomes soft edges; Upload then ignores the mask while mMaskOn
  // is false.
  mMaskOn = on;
  mMaskSource = MaskSource::kSoftEdges;
  BuildMask();
}

void CVideoEntity::SetSoftSizeXY(int x, int y) {
  mMaskOn = true;
  // At least 1, because SoftEdgeMask divides by both sizes.
  mSoftSizeX = std::max(1, x);
  mSoftSizeY = std::max(1, y);
  mMaskSource = MaskSource::kSoftEdges;
  BuildMask();
}

void CVideoEntity::SetBlendMode(int blend) {
  if (mSprite) mSprite->SetBlendMode(blend);
}

void CVideoEntity::SetMask(const std::string& textureName) {
  if (!mClip) return;
  mMaskOn = true;
  mMaskSource = MaskSource::kTexture;
  mMaskTexture = textureName;
  BuildMask();
}

// The soft edges, or the named texture's alpha scaled to the picture by
// nearest pixel.
void CVideoEntity::BuildMask() {
  // kNone leaves the current mask as it is.
  if (!mClip || mMaskSource == MaskSource::kNone) return;
  const int w = mFrameWidth;
  const int h = mFrameHeight;
  if (mMaskSource == MaskSource::kSoftEdges) {
    mMask = SoftEdgeMask(w, h, mSoftSizeX, mSoftSizeY);
    return;
  }
  // Starts fully opaque, so a missing texture leaves an opaque mask along with the warning.
  mMask = VideoMask{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 255)};
  ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance();
  ResourceScriptManager* resources = engine ? engine->GetResourceManager() : nullptr;
  const TextureHandle texture = resources ? resources->GetTexture(mMaskTexture, 0) : 0;
  const uint32_t* texels = texture && mHge ? mHge->LockTexture(texture, true) : nullptr;
  if (!texels) {
    GameLog::Instance().Warning("Can't find video mask texture: " + mMaskTexture);
    return;
  }
  // The pitch is the stored row width; tw and th are the sizes used for scaling, each at least 1.
  const int pitch = mHge->GetTextureWidth(texture, false);
  const int tw = std::max(1, mHge->GetTextureWidth(texture, true));
  const int th = std::max(1, mHge->GetTextureHeight(texture, true));
  for (int y = 0; y < h; ++y) {
    // Nearest pixel: for h 480 and th 240, row 479 reads texture row 239.
    const int ty = std::min(th - 1, y * th / h);
    for (int x = 0; x < w; ++x) {
      const int tx = std::min(tw - 1, x * tw / w);
      mMask.alpha[static_cast<size_t>(y) * w + x] =
          static_cast<uint8_t>(texels[static_cast<size_t>(ty) * pitch + tx] >> 24);
    }
  }
  mHge->UnlockTexture(texture);
}

void CVideoEntity::Seek(float seconds) {
  if (mClip) mClip->seek(seconds);
}

float CVideoEntity::GetDuration() const { return mClip ? mClip->getDuration() : 0.0f; }
float CVideoEntity::GetTimePosition() const { return mClip ? mClip->getTimePosition() : 0.0f; }

void CVideoEntity::SetLoop(bool loop) {
  mLoop = loop;
  if (mSoundEntity) mSoundEntity->SetCyclic(loop);
}

void CVideoEntity::SetPlaybackSpeed(float speed) {
  if (mClip) mClip->setPlaybackSpeed(speed);
}

// At least one frame ahead, or the clip would never have one ready.
void CVideoEntity::SetNumPrecachedFrames(int count) {
  // A count above the limit is rejected and the old value kept; a count below 1 becomes 1.
  if (count > script_limits::kMaxPrecachedFrames) {
    GameLog::Instance().Warning("CVideoEntity::SetNumPrecachedFrames: " + std::to_string(count) +
                                " frames are more than the " + std::to_string(script_limits::kMaxPrecachedFrames) +
                                " a video can use; the number stays " + std::to_string(mPrecachedFrames) + ".");
    return;
  }
  mPrecachedFrames = std::max(1, count);
  if (mClip) mClip->setNumPrecachedFrames(mPrecachedFrames);
}

void CVideoEntity::SetNumWorkerThreads(int count) {
  mWorkerThreads = count;
  // Sets the count on the shared manager, so it affects every clip.
  if (mManager) mManager->setNumWorkerThreads(count);
}

void CVideoEntity::DestroyVideo() {
  // Safe to call repeatedly. The shared manager itself stays alive; only this entity's pointer to
  // it is cleared.
  if (mVideoDestroyed) return;
  mPlaying = false;
  if (mClip) {
    mClip->pause();
    mManager->destroyVideoClip(mClip);
  }
  mClip = nullptr;
  mSprite.reset();
  mFrameBuffer.clear();
  mFrameBuffer.shrink_to_fit();
  mManager = nullptr;
  if (mTexture && mHge) mHge->FreeTexture(mTexture);
  mTexture = 0;
  mVideoDestroyed = true;
}

void CVideoEntity::SetEndAction(const std::string& name) {
  mEndAction = name;
  // Clearing the object makes CallEndAction call a global function.
  mEndActionObject = luabind::object();
}

void CVideoEntity::SetEndAction(const std::string& name, const luabind::object& object) {
  mEndAction = name;
  // The object is kept through KeepScriptValue before being stored.
  mEndActionObject = KeepScriptValue(object);
}

namespace {
CVideoEntity* Register(CVideoEntity* video) {
  // Registered only when an engine with an entity manager exists; the video is returned either
  // way.
  if (EntityManager* manager = video->GetEngine() ? video->GetEngine()->GetEntityManager() : nullptr)
    manager->RegisterEntity(video);
  return video;
}
}  // namespace

CVideoEntity* CreateVideoEntity(const std::string& file, const std::string& sound, bool packedAlpha) {
  return Register(new CVideoEntity(file, sound, packedAlpha, true));
}

CVideoEntity* CreateStreamVideoEntity(const std::string& file, const std::string& sound, bool packedAlpha) {
  return Register(new CVideoEntity(file, sound, packedAlpha, false));
}

}  // namespace Kestrum
