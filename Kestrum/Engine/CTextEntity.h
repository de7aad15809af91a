#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Kestrum/Engine/CGUIControl.h"
#include "Kestrum/Engine/CRenderClipper.h"
#include "resources/CResourceManager.h"

class hgeFont;

namespace Kestrum {

// An entity that shows a text with a cached font: free text at its screen
// position, or wrapped inside a border box. It can shrink the text to fit
// the box, switch to a highlight colour under the mouse, clip to a
// rectangle, and cut a long text into box-sized pieces at sentence ends.
//
// The text is printed as a formatted text without arguments: "%%" draws one
// '%'. Every font value changed to draw or measure is put back afterwards,
// since fonts are shared.
class CTextEntity : public CGUIControl, public CRenderClipper {
 public:
  explicit CTextEntity(const std::string& name = std::string());
  ~CTextEntity() override;

  void Render() override;
  // Highlight colour while over, the normal one after; nothing while paused.
  void OnMouseOver(bool over) override;

  // The font and all three colours from it.
  void SetFont(const std::string& name);
  // The font, and its colour as the normal colour only.
  void SetFontByName(const std::string& name);
  void SetText(const std::string& text);
  const std::string& GetText() const { return mText; }
  // A fixed rectangle relative to the parent's screen position.
  void EnableClipping(float x, float y, float width, float height);
  void SetTextAlignment(int alignment) { mAlignment = alignment; }
  // One line of the font at the screen scale.
  float GetHeight() const;
  // The wrapped text's height.
  float GetTextHeight() const;
  // The border width when there is a box, else the text's width.
  float GetWidth() const;
  float GetWidth(const std::string& text) const;
  void SetTracking(float tracking);
  float GetTracking() const { return mTracking; }
  void SetSpacing(float spacing);
  float GetSpacing() const;
  void SetBorderSize(float width, float height);
  // Colour texts are read as hexadecimal digits.
  void SetColor(const std::string& color);
  void SetHighlightColor(const std::string& color);
  void SetTextScale(float scale) { mTextScale = scale; }
  float GetTextScale() const { return mTextScale; }
  void SetAutoScale(bool autoScale);
  uint32_t GetCurrentColor() const { return mCurrentColor; }

  // Shrinks the text scale so that the text fits the border box.
  void UpdateLayout();
  // The text in pieces that each fill one box of that size, cut at sentence
  // ends where a sentence fits.
  std::vector<std::string> ExplodeText(const std::string& text, float width, float height) const;
  // The words of the text in boxes of that size, each box's lines joined by
  // single spaces; at least one box.
  std::vector<std::string> WrapText(const std::string& text, float width, float height) const;

 private:
  hgeFont* Font() const { return mFont.Get(); }
  // The result of `use` given the box to wrap words in, with the font set
  // up to measure them as GetWidth(text) does; the font is put back.
  template <class Use>
  auto WithWrapBox(float width, float height, Use use) const;

  FontPtr mFont;
  std::string mText;
  int mAlignment = 2;
  float mBorderWidth = -1.0f;
  float mBorderHeight = -1.0f;
  uint32_t mColor = 0xFFFFFFFF;
  uint32_t mHighlightColor = 0xFFFFFFFF;
  uint32_t mCurrentColor = 0xFFFFFFFF;
  float mTracking = 0.0f;
  float mSpacing = 1.0f;
  bool mTrackingSet = false;
  bool mSpacingSet = false;
  float mTextScale = 1.0f;
  int mBlendMode = 2;
  bool mAutoScale = false;
};

// A registered text entity with the string table's text for the key.
CTextEntity* CreateTextEntity(const std::string& fontName, const std::string& textKey);
// The same with the text as given.
CTextEntity* CreateTextEntityWOLocalization(const std::string& fontName, const std::string& text);

}  // namespace Kestrum
