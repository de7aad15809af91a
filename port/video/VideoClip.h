#pragma once
// A playing video: a clock, and a queue of decoded frames waiting for their
// time. Made and destroyed by the TheoraVideoManager; every call comes from
// the main thread.
#include <string>

#include "port/video/VideoFrame.h"

namespace port::video {

class TheoraVideoClip {
 public:
  virtual ~TheoraVideoClip() = default;

  virtual const std::string& getName() const = 0;
  // The picture size, without the coded frame's padding.
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual int getNumFrames() const = 0;
  virtual float getFPS() const = 0;

  // A paused clip's clock stands still in update().
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual bool isPaused() const = 0;
  // Back to time 0 with the queue emptied; paused or not stays as it was.
  virtual void restart() = 0;
  // Advances the clock by seconds × playback speed, at most to the duration.
  virtual void update(float seconds) = 0;
  // Moves the clock on to the first queued frame's time and answers by how
  // many seconds; 0 when nothing is queued yet.
  virtual float updateToNextFrame() = 0;
  // The newest queued frame whose time has come (older ones are dropped), or
  // null. It stays queued until popFrame().
  virtual TheoraVideoFrame* getNextFrame() = 0;
  // Drops the frame getNextFrame() gave, else the first queued one.
  virtual void popFrame() = 0;
  // The stream is decoded to its end and the clock has reached the duration.
  virtual bool isDone() const = 0;
  // Goes to the frame shown at that time: the queue is emptied and decoding
  // goes on from there.
  virtual void seek(float seconds) = 0;
  virtual float getTimePosition() const = 0;
  virtual float getDuration() const = 0;
  virtual void setPlaybackSpeed(float speed) = 0;
  virtual float getPlaybackSpeed() const = 0;
  // Frames decoded ahead of the clock; at least 1.
  virtual void setNumPrecachedFrames(int count) = 0;
  virtual int getNumPrecachedFrames() const = 0;
};

}  // namespace port::video
