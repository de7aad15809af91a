#pragma once
#include <memory>

#include "Kestrum/Engine/CAutoRegisterEntity.h"
#include "Kestrum/Engine/CRenderClipper.h"
#include "resources/CResourceManager.h"

namespace Kestrum {
class CAnimation;
}

// The game's credits: the maker's and the game's logos (and the edition's in
// the Collector's Edition), then the credits table's sections, each a
// heading from the string table followed by names, then a closing notice.
// They scroll upward through a clipped rectangle and start again from below
// once they have passed its top; they never end by themselves.
class CCreditsText : public Kestrum::CAutoRegisterEntity, public Kestrum::CRenderClipper {
 public:
  CCreditsText();
  ~CCreditsText() override;

  void Update(float dt) override;
  void Render() override;

  // The area the credits scroll through; they start at its bottom.
  void SetRect(float x, float y, float width, float height);

  // The screen y of the top of the content (the first logo's centre).
  float GetContentY() const { return mY; }
  // The content's height, known after the first Render; 0 before.
  float GetTotalHeight() const { return mTotalHeight; }

 private:
  float mSpeed = 30.0f;
  bool mMeasured = false;
  float mY = 0.0f;
  float mTotalHeight = 0.0f;
  float mRectX = 0.0f, mRectY = 0.0f, mRectWidth = 0.0f, mRectHeight = 0.0f;
  std::unique_ptr<Kestrum::CAnimation> mGameLogo;
  std::unique_ptr<Kestrum::CAnimation> mMakerLogo;
  std::unique_ptr<Kestrum::CAnimation> mEditionLogo;  // Collector's Edition only
  Kestrum::FontPtr mFont;
};

// A new credits entity, registered with the entity manager, which owns it.
CCreditsText* CreateCreditsText();
