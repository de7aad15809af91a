#include "ZOLTFramework/CListboxEntity.h"

#include <cmath>
#include <cstdint>

#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/CSpriteEntity.h"
#include "hge/hgeFont.h"
#include "hge/hgeSprite.h"
#include "resources/ResourceScriptManager.h"

namespace ZOLTFramework {

namespace {

constexpr uint32_t kSelectionBarColor = 0x64646464;

float LineHeightOf(const hgeFont* font) { return font ? font->GetHeight() / 2 + 15 : 35.0f; }

}  // namespace

CListboxEntity::CListboxEntity(const std::string& name, CListboxListener* listener)
    : mListener(listener), mSelectionSprite(std::make_unique<hgeSprite>(0, 0, 0, 1, 1)) {
  SetName(name);
  mSelectionSprite->SetColor(kSelectionBarColor);
  mLineHeight = LineHeightOf(FontResource(mFontName));
}

CListboxEntity::~CListboxEntity() = default;

hgeFont* CListboxEntity::FontResource(const std::string& name) const {
  ResourceScriptManager* resources = GetEngine() ? GetEngine()->GetResourceManager() : nullptr;
  return resources ? resources->GetFont(name) : nullptr;
}

void CListboxEntity::SetFont(const std::string& name) {
  mFontName = name;
  mLineHeight = LineHeightOf(FontResource(name));
}

void CListboxEntity::AddItem(const std::string& text, int id) {
  if (!text.empty()) mItems.push_back(Item{id, text});
}

void CListboxEntity::RemoveAllItems() {
  mItems.clear();
  mSelected = -1;
}

void CListboxEntity::RemoveItem(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  mItems.erase(mItems.begin() + index);
  if (index == mSelected) mSelected = -1;
}

void CListboxEntity::SetSelectedPos(int index) {
  if (index >= 0 && index < GetItemCount()) mSelected = index;
}

void CListboxEntity::SetRectSize(float width, float height) {
  const float x = GetScrX(), y = GetScrY();
  mRect.Set(x - width / 2, y - height / 2, x + width / 2, y + height / 2);
}

int CListboxEntity::FindItem(const std::string& text) const {
  if (text.empty()) return -1;
  for (int i = 0; i < GetItemCount(); ++i)
    if (mItems[i].text == text) return i;
  return -1;
}

int CListboxEntity::FindItemById(int id) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (mItems[i].id == id) return i;
  return -1;
}

const CListboxEntity::Item* CListboxEntity::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? &mItems[index] : nullptr;
}

bool CListboxEntity::LineFits(int index, float lineHeight) const {
  const float height = mRect.y2 - mRect.y1;
  // In 64 bits: a script may put the first line at either end of the int range.
  const float lines = static_cast<float>(int64_t{index} - mFirstVisible + 1);
  // Lines thinner than a pixel would all be drawn, whatever their number, on
  // a few rows: a box draws no more lines than it has rows of pixels.
  return index < GetItemCount() && lines < height / lineHeight && lines <= std::ceil(height);
}

void CListboxEntity::Render() {
  hgeFont* font = FontResource(mFontName);
  if (mItems.empty() || !font) return;
  const float height = mRect.y2 - mRect.y1, width = mRect.x2 - mRect.x1;
  const float x = GetScrX(), top = GetScrY() - height / 2;
  const float opacity = GetScrOpacity();
  font->SetColor(FadeColor(0xFFFFFFFF, opacity));
  for (int i = std::max(mFirstVisible, 0); LineFits(i, mLineHeight); ++i) {
    const float lineTop = top + static_cast<float>(int64_t{i} - mFirstVisible) * mLineHeight;
    if (i == mSelected) {
      mSelectionSprite->SetColor(FadeColor(mSelectionColor, opacity));
      mSelectionSprite->RenderStretched(x - width / 2, lineTop, x + width / 2, lineTop + mLineHeight);
    }
    font->Render(x, lineTop - 4, HGETEXT_CENTER, mItems[i].text.c_str());
  }
  font->SetColor(0xFFFFFFFF);
}

void CListboxEntity::OnLeftButton(bool down) {
  if (!down) return;
  const float scale = std::max(GetScaleX(), GetScaleY());
  // Lines of no height (or a scale of 0) give infinity or NaN, which must not
  // become an int: a line is chosen only when the truncated position is one.
  const float line = (MouseY() - mRect.y1) / (mLineHeight * scale) + static_cast<float>(mFirstVisible);
  if (line > -1.0f && line < static_cast<float>(GetItemCount())) mSelected = static_cast<int>(line);
  if (CListboxListener* listener = mListener.Get()) listener->ListboxClicked(GetName(), "11111");
}

}  // namespace ZOLTFramework
