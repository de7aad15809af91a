/*
 * Test clips driven by a shared ClipScript: each call records itself in the script (restarts,
 * pops, seeks, calls of updateToNextFrame), and queued pixel values become frames.
 * ScopedScriptedClips installs a maker that makes such clips and restores the previous maker when
 * it goes.
 */
#include "port/video/fake/ScriptedClip.h"

#include <algorithm>

namespace port::video::fake {

ScriptedClip::ScriptedClip(std::shared_ptr<ClipScript> script) : script_(std::move(script)) {
  // alive lets a test see whether the manager has destroyed the clip.
  script_->alive = true;
}

ScriptedClip::~ScriptedClip() { script_->alive = false; }

void ScriptedClip::restart() {
  ++script_->restarts;
  script_->time = 0.0f;
  script_->done = false;
  current_.reset();
}

void ScriptedClip::update(float seconds) {
  if (!script_->paused) script_->time = std::min(script_->time + seconds * script_->speed, getDuration());
}

float ScriptedClip::updateToNextFrame() {
  ++script_->updatesToNextFrame;
  return 0.0f;
}

TheoraVideoFrame* ScriptedClip::getNextFrame() {
  // A new frame is made only when none is held, so the same frame returns until popFrame, seek or
  // restart drops it; each frame is one pixel value throughout, numbered 0, at the script's time.
  if (!current_ && !script_->pending.empty()) {
    const uint32_t pixel = script_->pending.front();
    script_->pending.pop_front();
    current_ = std::make_unique<TheoraVideoFrame>(script_->width, script_->height, 0, script_->time);
    uint32_t* out = reinterpret_cast<uint32_t*>(current_->getBuffer());
    std::fill(out, out + script_->width * script_->height, pixel);
  }
  return current_.get();
}

void ScriptedClip::popFrame() {
  ++script_->pops;
  current_.reset();
}

void ScriptedClip::seek(float seconds) {
  script_->seeks.push_back(seconds);
  script_->time = seconds;
  current_.reset();
}

ScopedScriptedClips::ScopedScriptedClips() {
  // Every clip made while this object lives shares its one script; setting refuse makes creation
  // fail.
  saved_ = TheoraVideoManager::SetClipMaker(
      [this](std::unique_ptr<TheoraDataSource> source, int precached) -> std::unique_ptr<TheoraVideoClip> {
        if (refuse) return nullptr;
        script->source = source ? source->getFilename() : std::string();
        script->precached = precached;
        return std::make_unique<ScriptedClip>(script);
      });
}

ScopedScriptedClips::~ScopedScriptedClips() { TheoraVideoManager::SetClipMaker(std::move(saved_)); }

}  // namespace port::video::fake
