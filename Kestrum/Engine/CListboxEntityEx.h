#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ZOLTFramework/CListboxEntity.h"

class hgeSprite;

namespace Kestrum {

// The list box scripts make: fonts from the font cache, a colour for the
// lines, and a font and an image of its own for the selected line, drawn
// under or over its text. It scales its lines with its own scale.
class CListboxEntityEx : public ZOLTFramework::CListboxEntity {
 public:
  CListboxEntityEx(const std::string& name, ZOLTFramework::CListboxListener* listener);
  ~CListboxEntityEx() override;

  void Render() override;
  // The font file of the lines and of the selected line; the line height
  // stays.
  void SetFont(const std::string& fileName) override;
  void SetSelectFont(const std::string& fileName) { mSelectFont = fileName; }
  // Keeps a copy of the sprite.
  void SetSelectSprite(const hgeSprite* sprite);
  // The colour text read as hexadecimal digits.
  void SetColor(const std::string& color);
  void SetDisplaySelectionUnderText(bool under) { mSelectionUnderText = under; }
  // The selected line's text, or the empty string.
  std::string GetSelectedName() const;

 private:
  void DrawSelectedLine(int index, float x, float y, float opacity, float scale);

  std::shared_ptr<hgeSprite> mSelectSprite;
  std::string mSelectFont;
  bool mSelectionUnderText = false;
  uint32_t mColor = 0xFFFFFFFF;
};

CListboxEntityEx* CreateListBoxEntityEx(const std::string& name, ZOLTFramework::CListboxListener* listener);

}  // namespace Kestrum
