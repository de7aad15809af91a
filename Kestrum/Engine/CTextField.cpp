/*
 * Takes typed bytes from the frame's input events into a one-line text, filtered by character
 * class and an optional length limit, and draws that text centred in the control's rectangle with
 * the font named by the "Font name" attribute. Update passes each key-down character to
 * TypeCharacter and then moves the blinking cursor on; Type does the same for one given byte.
 * Render saves the font's colour, scale and tracking, changes them to draw, and restores all three
 * afterwards.
 */
#include "Kestrum/Engine/CTextField.h"

#include <cmath>
#include <cstring>

#include "ZOLTFramework/FadeColor.h"
#include "hge/FrameInput.h"
#include "hge/HGE.h"
#include "hge/hgeFont.h"
#include "resources/CResourceManager.h"

namespace Kestrum {

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

bool IsLatinLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitChar(unsigned char c) { return c >= '0' && c <= '9'; }
// a-umlaut, a-ring, o-umlaut and their capitals in code page 1252.
bool IsEuropeanLetter(unsigned char c) {
  return c == 0xE4 || c == 0xE5 || c == 0xF6 || c == 0xC4 || c == 0xC5 || c == 0xD6;
}
// A to YA, capitals and small, in code page 1251.
bool IsCyrillicLetter(unsigned char c) { return c >= 0xC0; }
// The zero test is needed because strchr also finds the set's terminating null, so a zero byte
// would otherwise count as a separator.
bool IsSeparatorChar(unsigned char c) { return c != 0 && std::strchr("()-[]_ .", c) != nullptr; }

}  // namespace

CTextField::CTextField() = default;
CTextField::~CTextField() = default;

CTextField* CreateTextField() { return static_cast<CTextField*>(RegisterWithManager(new CTextField())); }

void CTextField::SetText(const std::string& text) {
  if (text != mText) mText = text;
}

bool CTextField::Accepts(unsigned char c) const {
  return IsLatinLetter(c) || IsDigitChar(c) || (mAcceptsEuropean && IsEuropeanLetter(c)) ||
         (mAcceptsCyrillic && IsCyrillicLetter(c)) || (mAcceptsSeparators && IsSeparatorChar(c));
}

void CTextField::Update(float dt) {
  CheckKeyEquivalent();
  UpdateHoverAndButtons();
  // Hover and buttons are still handled when the field is not editable or is ending; only typing
  // stops.
  if (!mEditable || IsEnding()) return;
  const std::string before = mText;
  // Every character typed in the frame, in order, however many came: each
  // key down carries its own. Enter's action may end the typing.
  if (HGE* hge = Kernel()) {
    ForEachFrameInputEvent(*hge, [this](const InputEvent& event) {
      if (event.type == InputKeyDown) TypeCharacter(event.chr);
      // The walk over the frame's events goes on only while Enter's action has left the field
      // editable and not ending, so later bytes are not typed into a finished field.
      return mEditable && !IsEnding();
    });
  }
  if (mEditable) MoveCursorOn(mText != before, dt);
}

void CTextField::Type(int c, float dt) {
  const std::string before = mText;
  TypeCharacter(c);
  MoveCursorOn(mText != before, dt);
}

void CTextField::TypeCharacter(int c) {
  switch (c) {
    case 0:
    case kEscape:
      break;
    case kBackspace:
      if (!mText.empty()) SetText(mText.substr(0, mText.size() - 1));
      break;
    case kEnter:
      DoAction();
      break;
    default: {
      // A negative maximum means no limit. With a maximum of 3, a text of 3 bytes has no room
      // left.
      const bool room = mMaxLength < 0 || static_cast<int>(mText.size()) < mMaxLength;
      if (room && Accepts(static_cast<unsigned char>(c))) SetText(mText + static_cast<char>(c));
    }
  }
}

void CTextField::MoveCursorOn(bool textChanged, float dt) {
  if (textChanged) {
    // Restarting just above zero puts the cursor in the visible first half of its period.
    mCursorTime = 0.01f;
  } else {
    mCursorTime += dt;
  }
  // The cursor is visible in the first half of each period. With the period of 1.2, a time of 0.7
  // gives trunc(1.17) = 1, which is odd, so the cursor is hidden.
  mCursorVisible = static_cast<long long>(std::trunc(2.0f * mCursorTime / mCursorPeriod)) % 2 == 0;
}

void CTextField::Render() {
  const std::string* name = GetTextAttribute("Font name");
  // Without a font there is nothing to draw with.
  if (!name) return;
  const FontPtr handle = CResourceManager::GetInstance().GetFont(*name, true, false);
  hgeFont* font = handle.Get();
  if (!font) return;

  const uint32_t color = font->GetColor();
  const float scale = font->GetScale();
  const float tracking = font->tracking;
  font->SetColor(ZOLTFramework::FadeColor(color, DrawingOpacity()));
  if (mTracking) font->tracking = *mTracking;
  font->SetScale(scale * GetScrScale());

  const SRect& r = GetRect();
  // The vertical centre is the rectangle's middle less half a line, measured at the scale just
  // set.
  const float cy = r.y + r.h * 0.5f - font->GetHeight() * font->GetScale() * 0.5f;
  if (mEditable) {
    const float width = font->CalcStringWidth(mText.c_str(), true) * GetScrScale();
    // The width is measured on the text alone and the print is left-aligned, so the appended
    // cursor does not shift the text as it blinks.
    const float cx = r.x + r.w * 0.5f - std::trunc(width * 0.5f);
    font->PrintFormatted(cx, cy, HGETEXT_LEFT, mCursorVisible ? "%s|" : "%s", mText.c_str());
  } else {
    font->PrintFormatted(r.x + r.w * 0.5f, cy, HGETEXT_CENTER, mText.c_str());
  }

  font->SetScale(scale);
  font->tracking = tracking;
  font->SetColor(color);
}

}  // namespace Kestrum
