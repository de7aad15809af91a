#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZOLTFramework/CGUIEntity.h"
#include "ZOLTFramework/CListboxListener.h"

class hgeFont;
class hgeSprite;

namespace ZOLTFramework {

// A list of text lines drawn with a font resource, one of which can be
// selected with the mouse. Every press on it is reported to the listener.
class CListboxEntity : public CGUIEntity {
 public:
  struct Item {
    int id;
    std::string text;
  };

  // The line height comes from the font resource "Main" (35 without it).
  CListboxEntity(const std::string& name, CListboxListener* listener);
  ~CListboxEntity() override;

  void Render() override;
  // A press selects the line under the mouse, when there is one there.
  void OnLeftButton(bool down) override;
  // The font resource of the items; the line height follows its height.
  virtual void SetFont(const std::string& name);

  // An empty text is ignored.
  void AddItem(const std::string& text, int id);
  void RemoveAllItems();
  void RemoveItem(int index);
  // Indexes outside the list are ignored.
  void SetSelectedPos(int index);
  int GetSelectedPos() const { return mSelected; }
  void SetLineHeight(float height) { mLineHeight = height; }
  float GetLineHeight() const { return mLineHeight; }
  void SetRectSize(float width, float height);
  void SetFirstVisible(int index) { mFirstVisible = index; }
  int GetFirstVisible() const { return mFirstVisible; }
  void SetSelectionColor(uint32_t color) { mSelectionColor = color; }
  int FindItem(const std::string& text) const;
  int FindItemById(int id) const;
  // Null outside the list.
  const Item* GetItem(int index) const;
  const Item* GetSelectedItem() const { return GetItem(mSelected); }
  int GetItemCount() const { return static_cast<int>(mItems.size()); }
  CListboxListener* GetListener() const { return mListener.Get(); }

 protected:
  // The font resource of that name, or null.
  hgeFont* FontResource(const std::string& name) const;
  // Whether line `index` is drawn for a line height of `lineHeight`: it
  // fits in the box, and lies within the box's pixel rows from the first.
  bool LineFits(int index, float lineHeight) const;

  ListenerLink<CListboxListener> mListener;
  std::vector<Item> mItems;
  float mLineHeight = 35.0f;
  int mSelected = -1;
  int mFirstVisible = 0;
  std::unique_ptr<hgeSprite> mSelectionSprite;
  std::string mFontName = "Main";
  uint32_t mSelectionColor = 0x64646464;
};

}  // namespace ZOLTFramework
