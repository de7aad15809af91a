// Client (back-buffer) pixels and logical points. In scaled full screen the
// logical screen is drawn uniformly scaled and centred on the device's
// pixels; in every other mode the two coincide.
#include <algorithm>

#include "hge/HGE_Impl.h"

float HGE_Impl::ScreenScale() const {
  if (!IsScaledMode() || mScreenWidth <= 0 || mScreenHeight <= 0) return 1.0f;
  return std::min(static_cast<float>(mDeviceHeight) / static_cast<float>(mScreenHeight),
                  static_cast<float>(mDeviceWidth) / static_cast<float>(mScreenWidth));
}

int HGE_Impl::ScreenOffsetX() const {
  if (!IsScaledMode()) return 0;
  return static_cast<int>((static_cast<float>(mDeviceWidth) -
                           ScreenScale() * static_cast<float>(mScreenWidth)) *
                          0.5f);
}

int HGE_Impl::ScreenOffsetY() const {
  if (!IsScaledMode()) return 0;
  return static_cast<int>((static_cast<float>(mDeviceHeight) -
                           ScreenScale() * static_cast<float>(mScreenHeight)) *
                          0.5f);
}

void HGE_Impl::ScreenToLogical(float* x, float* y) {
  const float s = ScreenScale();
  if (x) *x = (*x - static_cast<float>(ScreenOffsetX())) / s;
  if (y) *y = (*y - static_cast<float>(ScreenOffsetY())) / s;
}

void HGE_Impl::LogicalToScreen(float* x, float* y) {
  const float s = ScreenScale();
  if (x) *x = static_cast<float>(ScreenOffsetX()) + *x * s;
  if (y) *y = static_cast<float>(ScreenOffsetY()) + *y * s;
}
