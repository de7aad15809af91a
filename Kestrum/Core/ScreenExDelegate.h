#pragma once

namespace Kestrum {

class CScreenEx;

// What a screen reports to: the screen controller, set as the screen's
// delegate when the screen becomes current.
class CScreenExDelegate {
 public:
  // A notification no screen sends at present.
  virtual void ScreenNotify(CScreenEx* screen) {}
  // The screen has finished (once per screen).
  virtual void ScreenDidFinish(CScreenEx* screen) {}
  // The screen is going away.
  virtual void RemoveScreen(CScreenEx* screen) {}

 protected:
  ~CScreenExDelegate() = default;
};

}  // namespace Kestrum
