#pragma once
// A clip that shows what the test tells it: frames of one colour when the
// test queues them, "done" when the test says so, or never a frame at all.
// Its script outlives it, so a test can still read the calls after the
// manager destroyed the clip.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "port/video/VideoClip.h"
#include "port/video/VideoManager.h"

namespace port::video::fake {

struct ClipScript {
  int width = 8;
  int height = 4;
  int frames = 10;
  float fps = 10.0f;

  // Pixels (0xAARRGGBB as B, G, R, A bytes) of the frames still to come;
  // each is ready at once.
  std::deque<uint32_t> pending;
  bool done = false;

  // What the clip was asked.
  bool alive = false;
  bool paused = false;
  float time = 0.0f;
  float speed = 1.0f;
  int precached = 0;
  int restarts = 0;
  int pops = 0;
  int updatesToNextFrame = 0;
  std::vector<float> seeks;
  std::string source;
};

class ScriptedClip : public TheoraVideoClip {
 public:
  explicit ScriptedClip(std::shared_ptr<ClipScript> script);
  ~ScriptedClip() override;

  const std::string& getName() const override { return script_->source; }
  int getWidth() const override { return script_->width; }
  int getHeight() const override { return script_->height; }
  int getNumFrames() const override { return script_->frames; }
  float getFPS() const override { return script_->fps; }
  void play() override { script_->paused = false; }
  void pause() override { script_->paused = true; }
  bool isPaused() const override { return script_->paused; }
  void restart() override;
  void update(float seconds) override;
  float updateToNextFrame() override;
  TheoraVideoFrame* getNextFrame() override;
  void popFrame() override;
  bool isDone() const override { return script_->done; }
  void seek(float seconds) override;
  float getTimePosition() const override { return script_->time; }
  float getDuration() const override { return script_->fps > 0 ? script_->frames / script_->fps : 0.0f; }
  void setPlaybackSpeed(float speed) override { script_->speed = speed; }
  float getPlaybackSpeed() const override { return script_->speed; }
  void setNumPrecachedFrames(int count) override { script_->precached = count; }
  int getNumPrecachedFrames() const override { return script_->precached; }

 private:
  std::shared_ptr<ClipScript> script_;
  std::unique_ptr<TheoraVideoFrame> current_;
};

// While it lives, every clip the manager makes is a ScriptedClip playing
// `script` (unless `refuse` is set: then clip creation fails).
class ScopedScriptedClips {
 public:
  ScopedScriptedClips();
  ~ScopedScriptedClips();
  ScopedScriptedClips(const ScopedScriptedClips&) = delete;
  ScopedScriptedClips& operator=(const ScopedScriptedClips&) = delete;

  std::shared_ptr<ClipScript> script = std::make_shared<ClipScript>();
  bool refuse = false;

 private:
  TheoraVideoManager::ClipMaker saved_;
};

}  // namespace port::video::fake
