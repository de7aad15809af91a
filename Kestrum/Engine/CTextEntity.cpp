/*
 * Measures, lays out, draws and cuts into pages the text of a text entity through the hgeFont the
 * resource manager gives it. Each method that changes the font's scale, tracking, spacing,
 * rotation, colour or blend mode does so under a SavedFont, so later users of the same font object
 * find it as it was. The entity's own scale mTextScale only ever shrinks: UpdateLayout, run when
 * the text, box or auto-scale changes, lowers it until the text fits the box. Border sizes of -1
 * mean no box. WrapText and ExplodeText measure through WithWrapBox, so their lines agree with
 * GetWidth(text).
 */
#include "Kestrum/Engine/CTextEntity.h"

#include <cmath>
#include <string>

#include "Kestrum/Core/ScriptSizeLimits.h"
#include "Kestrum/Core/ScriptUtils.h"
#include "Kestrum/Engine/PixelHitTest.h"
#include "Kestrum/Engine/WordWrapper.h"
#include "ZOLTFramework/CSpriteEntity.h"
#include "hge/hgeFont.h"
#include "platform/GameLog.h"
#include "platform/PlatformUtils.h"
#include "resources/CStringTable.h"

namespace Kestrum {

namespace {

// This alignment bit sits beside HGE's own; when it is set, Render gives the font a justify width
// equal to the scaled box width.
constexpr int kJustify = 0x80;

// Every font value an entity changes, put back when it goes.
class SavedFont {
 public:
  explicit SavedFont(hgeFont* font)
      : mFont(font),
        mScale(font->scale),
        mColor(font->color),
        mBlendMode(font->blendMode),
        mTracking(font->tracking),
        mSpacing(font->spacing),
        mJustifyWidth(font->justifyWidth),
        mRotation(font->rotation) {}
  // Restoring in the destructor covers every way out of the scope that made it, early returns
  // included.
  ~SavedFont() {
    mFont->SetBlendMode(mBlendMode);
    mFont->SetColor(mColor);
    mFont->scale = mScale;
    mFont->spacing = mSpacing;
    mFont->tracking = mTracking;
    mFont->justifyWidth = mJustifyWidth;
    mFont->rotation = mRotation;
  }
  SavedFont(const SavedFont&) = delete;
  SavedFont& operator=(const SavedFont&) = delete;

  // This is the font's scale from before the entity changed it, the base that the other methods
  // multiply.
  float Scale() const { return mScale; }

 private:
  hgeFont* mFont;
  float mScale;
  uint32_t mColor;
  int mBlendMode;
  float mTracking, mSpacing, mJustifyWidth, mRotation;
};

// Pieces from `from` on are joined by single spaces; for example, {"a","b","c"} from 1 gives "b
// c", and a `from` past the end gives "".
std::string Join(const std::vector<std::string>& pieces, size_t from = 0) {
  std::string text;
  for (size_t i = from; i < pieces.size(); ++i) {
    if (i > from) text += ' ';
    text += pieces[i];
  }
  return text;
}

std::vector<std::string> BoxesOf(const std::string& text, const WordWrapper::Box& box) {
  WordWrapper wrapper(box, true);
  wrapper.Add(text);
  return wrapper.Boxes();
}

uint32_t HexColor(const std::string& text) { return static_cast<uint32_t>(HexToInt(text)); }

CTextEntity* Registered(CTextEntity* entity) {
  RegisterWithManager(entity);
  return entity;
}

}  // namespace

CTextEntity::CTextEntity(const std::string& name) { SetName(name); }

CTextEntity::~CTextEntity() = default;

void CTextEntity::OnMouseOver(bool over) {
  // A paused entity keeps its colour through hover changes.
  if (!IsPaused()) mCurrentColor = over ? mHighlightColor : mColor;
}

void CTextEntity::SetFont(const std::string& name) {
  SetFontByName(name);
  // Unlike SetFontByName, this also makes the highlight and current colours the font's colour, so
  // hovering shows no change until a highlight colour is set.
  if (hgeFont* font = Font()) mHighlightColor = mCurrentColor = font->GetColor();
}

void CTextEntity::SetFontByName(const std::string& name) {
  mFont = CResourceManager::GetInstance().GetFont(name, true);
  if (hgeFont* font = Font()) {
    mColor = font->GetColor();
  } else {
    // Font() then gives null, so the measuring methods return 0 and Render draws nothing.
    GameLog::Instance().Warning("Text entity: the font '" + name + "' cannot be loaded; the text is not drawn");
  }
}

void CTextEntity::SetText(const std::string& text) {
  mText = text;
  UpdateLayout();
}

void CTextEntity::EnableClipping(float x, float y, float width, float height) {
  // The offset is the parent's screen position at this call; a later move of the parent does not
  // move the clip.
  if (const CEntity* parent = GetParent()) {
    x += parent->GetScrX();
    y += parent->GetScrY();
  }
  SetClippingRect(x, y, width, height);
}

float CTextEntity::GetHeight() const {
  const hgeFont* font = Font();
  // This is the height of one line at the screen scale, without mTextScale or spacing.
  return font ? font->GetHeight() * GetScrScale() : 0.0f;
}

float CTextEntity::GetTextHeight() const {
  hgeFont* font = Font();
  if (!font) return 0.0f;
  const float spacing = mSpacingSet ? mSpacing : font->spacing;
  const float scale = font->scale * GetScrScale() * mTextScale;
  int lines = CountLines(mText);
  {
    SavedFont saved(font);
    font->scale = scale;
    if (mTrackingSet) font->tracking = mTracking;
    // Without a box the text keeps its own lines.
    if (mBorderWidth != -1.0f && mBorderHeight != -1.0f)
      lines = font->CountWrappedLines(mBorderWidth * GetScrScaleX(), mText.c_str());
  }
  // The height is taken after the font's scale is restored. Example: font height 20, scale 1,
  // spacing 1.5 and 3 lines give 90.
  return font->GetHeight() * scale * spacing * static_cast<float>(lines);
}

float CTextEntity::GetWidth() const {
  // With a box the width is the box width, not scaled.
  if (mBorderWidth != -1.0f && mBorderHeight != -1.0f) return mBorderWidth;
  hgeFont* font = Font();
  if (!font) return 0.0f;
  SavedFont saved(font);
  font->scale = saved.Scale() * GetScrScale() * mTextScale;
  font->rotation = GetScrAngle();
  if (mTrackingSet) font->tracking = mTracking;
  return font->CalcStringWidth(mText.c_str(), true);
}

float CTextEntity::GetWidth(const std::string& text) const {
  hgeFont* font = Font();
  if (!font) return 0.0f;
  SavedFont saved(font);
  font->scale = saved.Scale() * GetScrScale() * mTextScale;
  font->rotation = GetScrAngle();
  if (mTrackingSet) font->tracking = mTracking;
  // The screen scale is counted here once more on top of the font scale, so this differs from
  // GetWidth() for a scale other than 1.
  return font->CalcStringWidth(text.c_str(), true) * GetScrScale();
}

void CTextEntity::SetTracking(float tracking) {
  mTracking = tracking;
  mTrackingSet = true;
}

void CTextEntity::SetSpacing(float spacing) {
  mSpacing = spacing;
  mSpacingSet = true;
}

float CTextEntity::GetSpacing() const {
  if (mSpacingSet) return mSpacing;
  const hgeFont* font = Font();
  // Without a font and without a set spacing, the stored default is returned.
  return font ? font->spacing : mSpacing;
}

void CTextEntity::SetBorderSize(float width, float height) {
  mBorderWidth = width;
  mBorderHeight = height;
  UpdateLayout();
}

// The base and current colours change together, so the new colour shows at once.
void CTextEntity::SetColor(const std::string& color) { mColor = mCurrentColor = HexColor(color); }

void CTextEntity::SetHighlightColor(const std::string& color) { mHighlightColor = HexColor(color); }

void CTextEntity::SetAutoScale(bool autoScale) {
  mAutoScale = autoScale;
  UpdateLayout();
}

void CTextEntity::UpdateLayout() {
  hgeFont* font = Font();
  // Nothing is fitted without auto-scale, text, a positive box width, a height of zero or more (a
  // NaN fails), or a font.
  if (!mAutoScale || mText.empty() || !(mBorderWidth > 0) || !(mBorderHeight >= 0) || !font) return;
  SavedFont saved(font);
  const float width = GetScrScaleX() * mBorderWidth, height = GetScrScaleY() * mBorderHeight;
  if (mSpacingSet) font->spacing = mSpacing;
  if (mTrackingSet) font->tracking = mTracking;
  // Text measured at scale 1 makes the ratio the total scale needed.
  font->scale = 1.0f;
  float ratio;
  if (height <= 0) {
    // With a zero height only the width is fitted: a box of 200 for a text 400 wide gives 0.5.
    ratio = width / font->CalcStringWidth(mText.c_str(), true);
  } else {
    const int lines = font->CountWrappedLines(width, mText.c_str());
    // Lines are counted at full width and scale 1, with one spare line. Example: height 60, font
    // height 20, spacing 1 and 2 lines give sqrt(60 / 60) = 1.
    ratio = std::sqrt(height / (font->GetHeight() * font->spacing * static_cast<float>(lines + 1)));
  }
  // The screen and base font scales that Render multiplies in are divided out; min keeps a scale
  // already smaller.
  const float fit = ratio / (GetScrScale() * saved.Scale());
  mTextScale = std::min(mTextScale, fit);
}

void CTextEntity::Render() {
  const float opacity = DrawingOpacity();
  hgeFont* font = Font();
  // A fully faded entity draws nothing.
  if (mText.empty() || !font || opacity == 0.0f) return;
  SavedFont saved(font);
  if (mTrackingSet) font->tracking = mTracking;
  if (mSpacingSet) font->spacing = mSpacing;
  if (mAlignment & kJustify) font->justifyWidth = GetScrScaleX() * mBorderWidth;
  font->SetColor(ZOLTFramework::FadeColor(mCurrentColor, opacity));
  font->SetBlendMode(mBlendMode);
  font->scale = saved.Scale() * GetScrScale() * mTextScale;
  const float lineHeight = font->GetHeight() * font->scale;

  BeginClipping();
  float x = GetScrX(), y = GetScrY();
  const float angle = GetScrAngle();
  HGE* hge = Kernel();
  // The rotation applies only with a kernel: the global transform moves the origin to the text's
  // position and turns it by -angle, so the text is drawn at 0,0.
  const bool turned = angle != 0.0f && hge;
  if (turned) {
    hge->SetGlobalTransform(0, 0, x, y, -angle, 1, 1);
    x = y = 0;
  }
  if (mBorderWidth == -1.0f || mBorderHeight == -1.0f) {
    const bool middle = (mAlignment & HGETEXT_VERTMASK) == HGETEXT_MIDDLE;
    // The text is lifted half a line, or for vertically middle alignment half of all its lines, so
    // the block centres on y. Example: 3 lines of height 20 go up 30.
    const float lines = middle ? static_cast<float>(CountLines(mText)) : 1.0f;
    font->PrintFormatted(x, y - lineHeight * lines * 0.5f, mAlignment, mText.c_str());
  } else {
    const float width = GetScrScaleX() * mBorderWidth, height = GetScrScaleY() * mBorderHeight;
    // Centred text gets a box centred on x; otherwise the box starts at x.
    const float left = (mAlignment & HGETEXT_HORZMASK) == HGETEXT_CENTER ? x - width * 0.5f : x;
    font->PrintFormattedInBox(left, y - lineHeight * 0.5f, width, height, mAlignment, mText.c_str());
  }
  EndClipping();
  // The transform is cleared only when it was set.
  if (turned) hge->SetGlobalTransform(0, 0, 0, 0, 0, 0, 0);
}

template <class Use>
auto CTextEntity::WithWrapBox(float width, float height, Use use) const {
  hgeFont* font = Font();
  // The line height uses the font's unchanged values. Callers check for a font first, because this
  // code uses it without a check.
  const float lineHeight = GetScrScale() * (font->scale * font->GetHeight() * font->spacing) * mTextScale;
  // Lines are measured as GetWidth(text) measures: the font set up as for
  // drawing, the screen scale counted once more.
  SavedFont saved(font);
  font->scale = saved.Scale() * GetScrScale() * mTextScale;
  font->rotation = GetScrAngle();
  if (mTrackingSet) font->tracking = mTracking;
  return use(WordWrapper::Box{font, width, height, lineHeight, GetScrScale()});
}

std::vector<std::string> CTextEntity::WrapText(const std::string& text, float width, float height) const {
  // Without a font the text comes back whole as one line.
  if (!Font()) return {text};
  return WithWrapBox(width, height, [&](const WordWrapper::Box& box) { return BoxesOf(text, box); });
}

std::vector<std::string> CTextEntity::ExplodeText(const std::string& text, float width, float height) const {
  if (text.size() > script_limits::kMaxPagedTextLength) {
    GameLog::Instance().Warning("CTextEntity::ExplodeText: a text of " + std::to_string(text.size()) +
                                " bytes is longer than the " + std::to_string(script_limits::kMaxPagedTextLength) +
                                " a text entity cuts into pages; no pages are made.");
    return {};
  }
  // Sentences keep their end marks, so joining them gives back the text.
  const std::vector<std::string> sentences = SplitKeepingSeparators(text, {".", "!", "?", "..."});
  if (!Font()) {
    // Without a font every text fits one box.
    std::string all;
    for (const std::string& sentence : sentences) all += sentence;
    return all.empty() ? std::vector<std::string>{} : std::vector<std::string>{all};
  }
  return WithWrapBox(width, height, [&](const WordWrapper::Box& box) {
    std::vector<std::string> result;
    // The page being filled, and its words as wrapped so far: a sentence
    // that joins it is measured on its own.
    std::string current;
    WordWrapper page(box, false);
    size_t i = 0;
    while (i < sentences.size()) {
      // The trial wrapper holds the current page plus this sentence; on a fit the sentence joins
      // the page and the next one is tried.
      page.Add(sentences[i]);
      if (page.FitsOneBox()) {
        current += sentences[i++];
        continue;
      }
      if (current.empty()) {
        // One sentence alone needs more than one box.
        const std::vector<std::string> boxes = BoxesOf(sentences[i++], box);
        result.push_back(boxes[0]);
        // The sentence's other boxes, joined with spaces, start the next page.
        current = Join(boxes, 1);
      } else {
        // The same sentence is tried again on an empty page.
        result.push_back(current);
        current.clear();
      }
      // The failed Add left the too-long sentence in the wrapper, so it is rebuilt from the page
      // as it now stands.
      page = WordWrapper(box, false);
      page.Add(current);
    }
    if (!current.empty()) {
      // The leftover is cut again, since what remains of a long sentence can still need several
      // boxes.
      for (const std::string& last : BoxesOf(current, box)) result.push_back(last);
    }
    return result;
  });
}

CTextEntity* CreateTextEntity(const std::string& fontName, const std::string& textKey) {
  // The text is the string table's entry for the key.
  return CreateTextEntityWOLocalization(fontName, CStringTable::GetInstance().GetString(textKey));
}

CTextEntity* CreateTextEntityWOLocalization(const std::string& fontName, const std::string& text) {
  auto* entity = new CTextEntity();
  // SetFontByName takes only the base colour from the font; the current and highlight colours keep
  // the values they had.
  entity->SetFontByName(fontName);
  entity->SetText(text);
  return Registered(entity);
}

}  // namespace Kestrum
