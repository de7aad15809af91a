#pragma once
// Between the manager's worker threads and the clips they decode for.

namespace port::video {

// What a clip asks of the manager.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Workers decode; without them the clip decodes inside its own calls.
  virtual bool threaded() const = 0;
  // Something changed that may give a worker work.
  virtual void wake() = 0;
};

// A clip the workers can decode for.
class Decodable {
 public:
  virtual ~Decodable() = default;
  virtual bool wantsFrame() const = 0;
  // Decodes one frame into the queue, or marks the end of the stream.
  virtual void decodeOne() = 0;

  // Set by the manager, under its lock, while a worker decodes this clip.
  bool claimed = false;
};

}  // namespace port::video
