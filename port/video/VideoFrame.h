#pragma once
// One decoded picture: rows of width pixels, each the bytes B, G, R, X (255),
// rows directly after each other.
#include <cstdint>
#include <vector>

namespace port::video {

class TheoraVideoFrame {
 public:
  TheoraVideoFrame(int width, int height, int64_t number, double time)
      : width_(width), height_(height), number_(number), time_(time),
        buffer_(static_cast<size_t>(width) * height * 4) {}

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  unsigned char* getBuffer() { return buffer_.data(); }
  const unsigned char* getBuffer() const { return buffer_.data(); }
  // The frame's place in the stream, from 0, and the time it is shown at.
  int64_t getFrameNumber() const { return number_; }
  double getTimeToDisplay() const { return time_; }

 private:
  int width_;
  int height_;
  int64_t number_;
  double time_;
  std::vector<unsigned char> buffer_;
};

}  // namespace port::video
