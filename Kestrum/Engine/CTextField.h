#pragma once
#include <optional>
#include <string>

#include "Kestrum/Engine/CGUIControl.h"

namespace Kestrum {

// A one-line text input, or a centred label when it is not editable. While
// editable it takes the characters the player types (Latin letters and
// digits always; separators, Western European and Cyrillic letters when
// accepted), up to an optional maximum length, removes the last one on
// Backspace, runs its action on Enter and shows a blinking cursor after
// the text. The font is the one the text attribute "Font name" names.
class CTextField : public CGUIControl {
 public:
  CTextField();
  ~CTextField() override;

  void Update(float dt) override;
  void Render() override;
  // A click runs no action.
  void OnLeftButton(bool down) override {}

  const std::string& GetText() const { return mText; }
  // Not limited by the maximum length.
  void SetText(const std::string& text);
  bool IsEditable() const { return mEditable; }
  void SetEditable(bool editable) { mEditable = editable; }
  int GetMaxLength() const { return mMaxLength; }
  // Negative: no limit.
  void SetMaxLength(int length) { mMaxLength = length; }
  void SetTracking(float tracking) { mTracking = tracking; }
  bool GetAcceptsSeparatorCharacters() const { return mAcceptsSeparators; }
  void SetAcceptsSeparatorCharacters(bool accepts) { mAcceptsSeparators = accepts; }
  bool GetAcceptsEuropeanCharacters() const { return mAcceptsEuropean; }
  void SetAcceptsEuropeanCharacters(bool accepts) { mAcceptsEuropean = accepts; }
  bool GetAcceptsCyrillicCharacters() const { return mAcceptsCyrillic; }
  void SetAcceptsCyrillicCharacters(bool accepts) { mAcceptsCyrillic = accepts; }

  bool IsCursorVisible() const { return mCursorVisible; }
  float GetCursorTime() const { return mCursorTime; }
  // Whether typing may add the byte (the length limit aside).
  bool Accepts(unsigned char c) const;

  // Handles one typed byte (0 for none) and moves the cursor on by dt.
  void Type(int c, float dt);

 private:
  // Backspace, Enter (the action), Escape and 0 do what they do; another
  // byte is appended when it is accepted and there is room.
  void TypeCharacter(int c);
  // The cursor restarts visible at a change of the text, else blinks on.
  void MoveCursorOn(bool textChanged, float dt);

  bool mEditable = false;
  float mCursorPeriod = 1.2f;
  bool mCursorVisible = false;
  float mCursorTime = 0.0f;
  bool mAcceptsSeparators = true;
  bool mAcceptsEuropean = false;
  bool mAcceptsCyrillic = false;
  std::string mText;
  int mMaxLength = -1;
  std::optional<float> mTracking;
};

CTextField* CreateTextField();

}  // namespace Kestrum
