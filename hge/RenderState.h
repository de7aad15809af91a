#pragma once

namespace Kestrum {

// The shared default rectangle: x, y, width and height all 0.
constexpr float kDefaultRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// One record of the render-state stack.
class CRenderState {
 public:
  CRenderState()
      : mX(kDefaultRect[0]), mY(kDefaultRect[1]), mWidth(kDefaultRect[2]),
        mHeight(kDefaultRect[3]) {}
  virtual ~CRenderState() = default;

  float mX, mY, mWidth, mHeight;
};

}  // namespace Kestrum
