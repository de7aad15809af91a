/*
 * Builds one-frame CAnimation objects for scripts from blank textures, named textures or atlas
 * rectangles, or from another animation's texture. Each one holds a counted TexturePtr so its
 * texture stays cached. Also parses colour texts and offers small sprite helpers for colour and
 * texture scrolling. Texture sizes are read through the kernel and count as 0 when the kernel or
 * the texture is missing.
 */
#include "Kestrum/Engine/CAnimation.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

#include "platform/GameLog.h"
#include "platform/PlatformUtils.h"
#include "port/gfx/Image.h"
#include "resources/CAnimationRegistry.h"
#include "resources/KernelRef.h"

namespace Kestrum {

namespace {

// Returns -1 for any character that is not a hexadecimal digit. ParseColorString turns that into a
// result of 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int SourceWidth(TextureHandle texture) {
  KernelRef hge;
  // Sizes are read with the kernel's second argument set to true. A missing kernel or a null
  // texture gives 0, which callers treat as a texture without a size.
  return hge && texture ? hge->GetTextureWidth(texture, true) : 0;
}

int SourceHeight(TextureHandle texture) {
  KernelRef hge;
  return hge && texture ? hge->GetTextureHeight(texture, true) : 0;
}

// One frame, standing still, hot spot at the centre.
CAnimation* OneFrame(const TexturePtr& texture, float x, float y, float width, float height) {
  // One frame at fps 0 keeps the animation still on that rectangle.
  auto* animation = new CAnimation(texture, 1, 0.0f, x, y, width, height);
  animation->SetHotSpot(width * 0.5f, height * 0.5f);
  return animation;
}

}  // namespace

CAnimation::CAnimation(const TexturePtr& texture, int frames, float fps, float x, float y, float width,
                       float height)
    : hgeAnimation(texture.Get(), frames, fps, x, y, width, height), mTextureHandle(texture) {}

CAnimation* TakeOverAnimation(CAnimation* animation) {
  if (!animation) return nullptr;
  // If the animation already has an owner, the new owner gets a copy, which starts unowned and so
  // can be marked. For example, handing the same animation to two controls leaves the first with
  // the original and the second with a copy.
  CAnimation* kept = animation->IsOwned() ? new CAnimation(*animation) : animation;
  kept->MarkOwned();
  return kept;
}

uint32_t ParseColorString(const std::string& text) {
  if (text.compare(0, 2, "0x") == 0) {
    uint32_t value = 0;
    // Unsigned arithmetic wraps, so only the last eight digits survive. For example, "0x1FF00FF00"
    // gives 0xFF00FF00. A bare "0x" gives 0.
    for (std::size_t i = 2; i < text.size(); ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) return 0;
      value = value * 16u + static_cast<uint32_t>(digit);
    }
    return value;
  }
  std::istringstream in(text);
  // The classic locale keeps digit grouping of the user's locale out of the parse.
  in.imbue(std::locale::classic());
  unsigned long long value = 0;
  if (!(in >> value)) return 0;
  return static_cast<uint32_t>(value);
}

CAnimation* CreateEmptyAnimation(int width, int height) {
  // No larger than any picture the engine loads: a texture of the largest
  // sides a device takes would hold gigabytes.
  const std::string tooLarge = port::gfx::ImageSizeProblem(width, height);
  if (!tooLarge.empty()) {
    GameLog::Instance().Warning("CreateEmptyAnimation: " + tooLarge + "; the animation shows nothing");
    // The oversized case still returns an animation, with the requested size but over an empty
    // handle, so callers always get a non-null result.
    return OneFrame(TexturePtr(), 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  }
  const TexturePtr texture = CResourceManager::GetInstance().CreateTexture(width, height);
  return OneFrame(texture, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

CAnimation* CreateAnimationByTextureName(const std::string& name) {
  CAnimationRegistry& atlases = CAnimationRegistry::GetInstance();
  TexturePtr texture;
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  std::string file = name;
  if (atlases.HasTexture(name)) {
    // An atlas entry replaces the file name with the atlas texture and the rectangle with the
    // entry's, truncated to whole pixels. For example, a width of 63.7 becomes 63.
    const SAtlasEntry entry = atlases.GetAtlasEntry(name);
    file = entry.mAtlasTexture;
    texture = CResourceManager::GetInstance().GetTexture(file, true);
    x = entry.mX;
    y = entry.mY;
    width = std::trunc(entry.mWidth);
    height = std::trunc(entry.mHeight);
  } else {
    texture = CResourceManager::GetInstance().GetTexture(file, false);
    // Outside an atlas the frame covers the whole texture. A texture that fails to load gives a 0
    // by 0 frame.
    width = static_cast<float>(SourceWidth(texture.Get()));
    height = static_cast<float>(SourceHeight(texture.Get()));
  }
  if (!texture.Get()) {
    GameLog::Instance().Warning("CreateAnimationByTextureName: the texture '" + file + "' for '" + name +
                                "' cannot be loaded; the animation shows nothing");
  }
  return OneFrame(texture, x, y, width, height);
}

CAnimation* CloneAnimation(const CAnimation* source) {
  if (!source) {
    GameLog::Instance().Warning("CloneAnimation: no animation to clone");
    return nullptr;
  }
  const TexturePtr& texture = source->GetTextureHandle();
  // Only the texture is taken from the source: its rectangle, frames and hot spot are not copied.
  // The clone shares the texture through one more counted reference.
  return OneFrame(texture, 0.0f, 0.0f, static_cast<float>(SourceWidth(texture.Get())),
                  static_cast<float>(SourceHeight(texture.Get())));
}

void SetSpriteColor(hgeSprite* sprite, const std::string& color) {
  if (sprite) sprite->SetColor(ParseColorString(color));
}

std::string GetSpriteColorStr(const hgeSprite* sprite) {
  // A null sprite gives the text for 0.
  return IntToHexString(sprite ? static_cast<int>(sprite->GetColor(0)) : 0);
}

void ChangeTextureRect(hgeSprite& sprite, float dx, float dy) {
  const float w = static_cast<float>(SourceWidth(sprite.GetTexture()));
  const float h = static_cast<float>(SourceHeight(sprite.GetTexture()));
  float x, y, width, height;
  sprite.GetTextureRect(&x, &y, &width, &height);
  // A texture without a size has nothing to wrap around.
  if (w <= 0.0f || h <= 0.0f) return;
  // The offset wraps into the range from 0 to the texture size, including for negative moves. For
  // example, with w 256, x 200 and dx 100 the result is 300 - 256·1 = 44. With x 10 and dx -30 it
  // is -20 - 256·(-1) = 236.
  const float nx = (x + dx) - w * std::floor((x + dx) / w);
  const float ny = (y + dy) - h * std::floor((y + dy) / h);
  // The base-class setter is named explicitly, so an override in a derived sprite type is not
  // used.
  sprite.hgeSprite::SetTextureRect(nx, ny, width, height);
}

}  // namespace Kestrum
