/*
 * Draws the list box scripts make. The visible lines use the list colour and a cached font; the
 * selected line uses its own font in faded white, plus an optional image centred on the line, with
 * the text above or below that image. Font colour and scale change only for the drawing and are
 * put back by FontState scopes, so other users of the shared cached font keep their settings.
 * Creation registers the list box with the entity manager, as the other controls do.
 */
#include "Kestrum/Engine/CListboxEntityEx.h"

#include <algorithm>

#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/CSpriteEntity.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/hgeFont.h"
#include "hge/hgeSprite.h"
#include "platform/GameLog.h"
#include "platform/PlatformUtils.h"
#include "resources/CResourceManager.h"

namespace Kestrum {

namespace {

// Sets a font's colour and scale for one scope and puts them back.
class FontState {
 public:
  // The old colour and scale are read in the initializer list, before the body changes them.
  FontState(hgeFont* font, uint32_t color, float scale)
      : mFont(font), mColor(font->GetColor()), mScale(font->GetScale()) {
    font->SetColor(color);
    font->SetScale(scale);
  }
  ~FontState() {
    mFont->SetColor(mColor);
    mFont->SetScale(mScale);
  }
  FontState(const FontState&) = delete;
  FontState& operator=(const FontState&) = delete;

 private:
  hgeFont* mFont;
  uint32_t mColor;
  float mScale;
};

FontPtr CachedFont(const std::string& fileName) { return CResourceManager::GetInstance().GetFont(fileName, true); }

}  // namespace

using ZOLTFramework::FadeColor;

CListboxEntityEx::CListboxEntityEx(const std::string& name, ZOLTFramework::CListboxListener* listener)
    : CListboxEntity(name, listener) {
  // The selection image is drawn in plain white until a colour is set.
  mSelectionColor = 0xFFFFFFFF;
}

CListboxEntityEx::~CListboxEntityEx() = default;

void CListboxEntityEx::SetFont(const std::string& fileName) {
  mFontName = fileName;
  mSelectFont = fileName;
}

void CListboxEntityEx::SetSelectSprite(const hgeSprite* sprite) {
  mSelectSprite = sprite ? std::make_shared<hgeSprite>(*sprite) : nullptr;
}

void CListboxEntityEx::SetColor(const std::string& color) { mColor = static_cast<uint32_t>(HexToInt(color)); }

std::string CListboxEntityEx::GetSelectedName() const {
  const Item* item = GetSelectedItem();
  return item ? item->text : std::string();
}

void CListboxEntityEx::Render() {
  if (mItems.empty()) return;
  // The handle stays in a local for the whole draw, so the raw pointer taken from it is used only
  // while the handle exists.
  const FontPtr handle = CachedFont(mFontName);
  hgeFont* font = handle.Get();
  if (!font) return;
  const float height = mRect.y2 - mRect.y1;
  // The rect's height centres the list on its screen position: with a screen y of 200 and a height
  // of 100, the top is 150.
  const float x = GetScrX(), top = GetScrY() - height / 2;
  const float opacity = GetScrOpacity();
  const float scale = GetScale();
  FontState normal(font, FadeColor(mColor, opacity), scale);
  // Starts at the first visible line, never below 0, and stops at the first index LineFits rejects
  // for the scaled line height.
  for (int i = std::max(mFirstVisible, 0); LineFits(i, scale * mLineHeight); ++i) {
    const float y = top + scale * static_cast<float>(i - mFirstVisible) * mLineHeight;
    if (i == mSelected) {
      DrawSelectedLine(i, x, y, opacity, scale);
    } else {
      font->Render(x, y, HGETEXT_CENTER, mItems[i].text.c_str());
    }
  }
}

void CListboxEntityEx::DrawSelectedLine(int index, float x, float y, float opacity, float scale) {
  const FontPtr handle = CachedFont(mSelectFont.empty() ? mFontName : mSelectFont);
  hgeFont* font = handle.Get();
  if (!font) return;
  const char* text = mItems[index].text.c_str();
  {
    // The inner scope puts the selected font's colour and scale back before the image is drawn.
    FontState selected(font, FadeColor(0xFFFFFFFF, opacity), scale);
    if (!mSelectionUnderText) font->Render(x, y, HGETEXT_CENTER, text);
  }
  if (mSelectSprite) {
    // The sprite is the list's own copy, so its colour stays as set here.
    mSelectSprite->SetColor(FadeColor(mSelectionColor, opacity));
    const float height = mRect.y2 - mRect.y1;
    const float middle = GetScrY() - height / 2 + scale * (static_cast<float>(index - mFirstVisible) + 0.5f) * mLineHeight;
    // Rotation 0, horizontal scale 1 and vertical scale `scale`, so only the image's height
    // follows the list's scale.
    mSelectSprite->RenderTransformed(x, middle, 0, 1, scale);
  }
  // Under the text: drawn over the image with the font's own colour and
  // scale back in force.
  if (mSelectionUnderText) font->Render(x, y, HGETEXT_CENTER, text);
}

CListboxEntityEx* CreateListBoxEntityEx(const std::string& name, ZOLTFramework::CListboxListener* listener) {
  auto* listbox = new CListboxEntityEx(name, listener);
  // Registers the list box the same way RegisterWithManager does, with its own warning text.
  if (EntityManager* manager = listbox->GetEngine() ? listbox->GetEngine()->GetEntityManager() : nullptr) {
    manager->RegisterEntity(listbox);
  } else {
    GameLog::Instance().Warning("A list box was made without an entity manager; nothing will update or delete it");
  }
  return listbox;
}

}  // namespace Kestrum
