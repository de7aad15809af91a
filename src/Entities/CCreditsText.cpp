/*
 * Draws and scrolls the credits roll: logos at the top, then each section of the built-in table,
 * then a closing notice. Each section is a heading looked up in the string table followed by its
 * names. Everything is centred on the rectangle's middle and clipped to it. SetRect puts the
 * roll's top at the rectangle's bottom, Update moves it up at mSpeed pixels per second, and Render
 * lays out every line from mY on each frame. Once the roll has risen its full height above the
 * rectangle's top, Update wraps it back below; that height is known only after the first Render,
 * so nothing wraps before then.
 */
#include "src/Entities/CCreditsText.h"

#include <cstdint>
#include <vector>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimation.h"
#include "ZOLTFramework/FadeColor.h"
#include "hge/hgeFont.h"
#include "platform/GameLog.h"
#include "resources/CStringTable.h"

namespace {

constexpr char kFontFile[] = "data/Font/Rockwell.fnt";
constexpr char kGameLogo[] = "data/Texture/Logo/GameLogoMini.png";
constexpr char kMakerLogo[] = "data/Texture/Logo/NarveloLogoMini.png";
constexpr char kEditionLogo[] = "data/Texture/Logo/CE.png";

// Both colours carry no alpha byte; Render ORs in the alpha taken from the current screen opacity.
constexpr uint32_t kHeadingColor = 0xFFFF9B;
constexpr uint32_t kNameColor = 0xFFFFFF;
// Used for both the maker's and the game's logo.
constexpr float kLogoScale = 0.7f;
constexpr float kEditionLogoScale = 0.25f;
constexpr float kRow = 27.0f;             // from one name to the next
constexpr float kHeadingGap = 13.0f;      // extra room below a heading
constexpr float kSectionGap = 75.0f;      // after a section's last name
constexpr float kTextOverlap = 115.0f;    // the texts start this far up into the game logo
constexpr float kEditionMeasure = 140.0f;  // taken off the measured height with the edition logo
constexpr float kEditionGap = 30.0f;

struct SCreditsSection {
  const char* headingKey;
  std::vector<const char*> names;
};

// Built once, on the first call. Sections are drawn in this order, and each headingKey is looked
// up in the string table on every Render.
const std::vector<SCreditsSection>& CreditsTable() {
  static const std::vector<SCreditsSection> table = {
      {"CREDITS_PRODUCERS", {"Marta Kovalenko", "Ilja Brandt", "Sofia Renhart"}},
      {"CREDITS_GAME_DESIGN", {"Oskar Vellinga"}},
      {"CREDITS_HEAD_OF_PROGRAMMING", {"Teodor Amsel"}},
      {"CREDITS_PROGRAMMING", {"Lena Horvath", "Piet Dorsman", "Anja Kulik", "Ruben Castell", "Nika Soren"}},
      {"CREDITS_ART_DIRECTOR", {"Vera Lindqvist"}},
      {"CREDITS_LEAD_ARTIST", {"Emil Rautio"}},
      {"CREDITS_ARTISTS",
       {"Clara Weiss", "Jonas Berek", "Mila Osten", "Tomas Greiner", "Hanna Voigt", "Pavel Lorenc", "Ida Marsk",
        "Felix Arnaud", "Lotta Brenner", "Dario Velt"}},
      {"CREDITS_HEAD_OF_3D_AND_ANIMATIONS", {"Greta Holm"}},
      {"CREDITS_3D_AND_ANIMATIONS", {"Nils Ostrand", "Kira Balan", "Matteo Rusk", "Elin Sander", "Boris Talev"}},
      {"CREDITS_QUALITY_ASSURANCE", {"Alma Jensen", "Viktor Nemes"}},
      {"CREDITS_MUSIC_SOUND", {"Lukas Ferrin", "Dora Kellner"}},
      {"CREDITS_SOUND_DESIGNER", {"Samuel Ort"}},
  };
  return table;
}

// Printed as one text in the heading colour, its two lines split by the newline.
constexpr char kClosingNotice[] = "Thank you for playing!\nNarvelo Game Studios";

// The script global that chooses the edition, read raw (no script runs).
bool IsCollectorsEdition() {
  // Any value other than nil or false counts as on. The pop leaves the script stack as it was
  // found.
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  Kestrum::CScriptManager::PushRawGlobal(L, "IS_COLLECTORS_EDITION");
  const bool on = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return on;
}

void DrawLogo(Kestrum::CAnimation& logo, uint32_t alpha, float x, float y, float scale) {
  // The caller supplies the alpha byte and all colour bits are set, so the logo keeps its own
  // colours and only fades.
  logo.SetColor(alpha | 0xFFFFFF);
  logo.RenderTransformed(x, y, 0.0f, scale, scale);
}

}  // namespace

CCreditsText::CCreditsText()
    : mGameLogo(Kestrum::CreateAnimationByTextureName(kGameLogo)),
      mMakerLogo(Kestrum::CreateAnimationByTextureName(kMakerLogo)),
      mFont(Kestrum::CResourceManager::GetInstance().GetFont(kFontFile, true)) {
  // The edition is read once, when the entity is made. Without the edition logo, Render skips that
  // logo and its gap.
  if (IsCollectorsEdition()) mEditionLogo.reset(Kestrum::CreateAnimationByTextureName(kEditionLogo));
  // A missing font is not fatal: the print helper then draws nothing, and the font state is
  // neither read nor restored.
  if (!mFont.Get())
    GameLog::Instance().Warning(std::string("Credits: the font '") + kFontFile +
                                "' cannot be loaded; only the logos are drawn");
}

CCreditsText::~CCreditsText() = default;

CCreditsText* CreateCreditsText() { return new CCreditsText(); }

void CCreditsText::SetRect(float x, float y, float width, float height) {
  mRectX = x;
  mRectY = y;
  mRectWidth = width;
  mRectHeight = height;
  // The first logo's centre starts on the bottom edge, so the roll enters from below.
  SetClippingRect(x, y, width, height);
  mY = y + height;
}

void CCreditsText::Update(float dt) {
  // At the default 30 pixels per second, a frame of about 0.0167 s moves the roll half a pixel.
  mY -= mSpeed * dt;
  // Wraps once the whole roll is above the rectangle. With mRectY 100 and mTotalHeight 2000, that
  // happens when mY drops below -1900. The roll then restarts half a maker-logo height below the
  // bottom edge. The first test keeps it from wrapping while the height is still 0.
  if (mTotalHeight > 0.0f && mY < mRectY - mTotalHeight)
    mY = mRectY + mRectHeight + 0.5f * mMakerLogo->GetHeight();
}

void CCreditsText::Render() {
  // Only the alpha byte of the fade is used; it is ORed into every logo and text colour below.
  const uint32_t alpha = ZOLTFramework::FadeColor(0xFF000000u, GetScrOpacity());
  const float cx = mRectX + mRectWidth * 0.5f;
  hgeFont* font = mFont.Get();
  BeginClipping();
  // The font's colour, spacing and scale are saved here and put back after drawing, so other users
  // of this font see them unchanged.
  const uint32_t fontColor = font ? font->GetColor() : 0;
  const float fontSpacing = font ? font->spacing : 0.0f, fontScale = font ? font->scale : 0.0f;
  if (font) font->scale = GetScrScale();
  auto print = [&](uint32_t color, float y, const char* text) {
    if (!font) return;
    font->SetColor(alpha | color);
    font->Render(cx, y, HGETEXT_CENTER, text);
  };

  DrawLogo(*mMakerLogo, alpha, cx, mY, kLogoScale);
  const float makerHeight = mMakerLogo->GetHeight();
  DrawLogo(*mGameLogo, alpha, cx, mY + makerHeight, kLogoScale);
  const float gameHeight = mGameLogo->GetHeight() * kLogoScale;
  float p = mY + makerHeight + gameHeight - kTextOverlap;
  float height = makerHeight + gameHeight + kTextOverlap;
  if (mEditionLogo) {
    DrawLogo(*mEditionLogo, alpha, cx, p, kEditionLogoScale);
    const float editionHeight = mEditionLogo->GetHeight() * kEditionLogoScale;
    p += editionHeight + kEditionGap;
    height += editionHeight - kEditionMeasure;
  }
  const CStringTable& strings = CStringTable::GetInstance();
  for (const SCreditsSection& section : CreditsTable()) {
    print(kHeadingColor, p, strings.GetString(section.headingKey).c_str());
    // Trace for a section of three names starting at p: heading at p, names at p+40, p+67 and
    // p+94, and the next heading at p+169. The height sum below adds the same 13 + 3*27 + 75 =
    // 169.
    p += kHeadingGap + kRow;
    for (size_t i = 0; i < section.names.size(); ++i) {
      print(kNameColor, p, section.names[i]);
      // Names are kRow apart; after the last one, the larger kSectionGap leads to the next
      // heading.
      p += (i + 1 < section.names.size()) ? kRow : kSectionGap;
    }
    height += kHeadingGap + kRow * static_cast<float>(section.names.size()) + kSectionGap;
  }
  print(kHeadingColor, p, kClosingNotice);
  height += kRow;

  if (font) {
    font->SetColor(fontColor);
    font->spacing = fontSpacing;
    font->scale = fontScale;
  }
  EndClipping();
  // Measured on the first Render only. The summed height never depends on mY, so later frames
  // would give the same value.
  if (!mMeasured) {
    mTotalHeight = height;
    mMeasured = true;
  }
}
