#pragma once
#include "port/os/Window.h"

namespace port::os {

// Where a back buffer of bbWidth x bbHeight is shown in a drawable of the
// given size: the largest centred rectangle of the back buffer's shape.
inline IntRect PresentRect(int drawableWidth, int drawableHeight, int bbWidth, int bbHeight) {
  IntRect r{0, 0, drawableWidth, drawableHeight};
  if (bbWidth <= 0 || bbHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return r;
  // Integer cross-multiplication keeps 1:1 and exact multiples exact.
  long long w = drawableWidth, h = drawableHeight;
  if (w * bbHeight > h * bbWidth) {
    w = h * bbWidth / bbHeight;  // pillarbox
  } else {
    h = w * bbHeight / bbWidth;  // letterbox
  }
  r.left = static_cast<int>((drawableWidth - w) / 2);
  r.top = static_cast<int>((drawableHeight - h) / 2);
  r.right = r.left + static_cast<int>(w);
  r.bottom = r.top + static_cast<int>(h);
  return r;
}

}  // namespace port::os
