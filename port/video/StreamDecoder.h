#pragma once
// Reads the first Theora stream of an Ogg source and decodes it frame by
// frame into B, G, R, X pictures. One thread at a time.
#include <cstdint>
#include <memory>

#include "port/video/DataSource.h"
#include "port/video/VideoFrame.h"

namespace port::video {

class StreamDecoder {
 public:
  explicit StreamDecoder(TheoraDataSource& source);
  ~StreamDecoder();
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  // Headers read, stream chosen, pages indexed. False: no complete Theora
  // stream in the source.
  bool open();

  int width() const;
  int height() const;
  double fps() const;
  // From the granule of the stream's last page.
  int64_t frameCount() const;

  // The next frame decoded is the first one again.
  bool rewind();
  // The next frame decoded is `frame`; decoding starts at the keyframe
  // before it.
  bool seekToFrame(int64_t frame);
  // Null at the end of the stream.
  std::unique_ptr<TheoraVideoFrame> decodeNext();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace port::video
