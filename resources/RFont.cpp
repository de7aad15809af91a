// "Font" descriptors.
#include "hge/hgeFont.h"
#include "resources/RScript.h"
#include "resources/ResourceDescriptors.h"

// Builds the font from filename once, then copies each parsed display setting onto it; scale,
// proportion, tracking, spacing and rotation are written as fields rather than through setters.
uintptr_t RFont::Get(ResourceScriptManager*) {
  if (!handle) {
    auto* font = new hgeFont(filename.c_str(), mipmap);
    font->SetColor(color);
    font->SetZ(z);
    font->SetBlendMode(blend);
    font->scale = scale;
    font->proportion = proportion;
    font->tracking = tracking;
    font->spacing = spacing;
    font->rotation = rotation;
    handle = reinterpret_cast<uintptr_t>(font);
  }
  return handle;
}

// Zeroing the handle lets the next Get rebuild the font with the current settings.
void RFont::Free() {
  delete reinterpret_cast<hgeFont*>(handle);
  handle = 0;
}

void RFont::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }

bool RFont::ReadParameter(RScriptParser* sp) {
  switch (sp->TokenType()) {
    case TTPAR_MIPMAP:
      mipmap = ReadBoolValue(sp);
      return true;
    case TTPAR_BLENDMODE:
      // Each value keyword after '=' or ',' sets or clears one bit of blend.
      RScript::ParseValueFlags(sp, blend, RScript::BlendFlags);
      return true;
    case TTPAR_COLOR:
      color = ReadHexValue(sp);
      return true;
    case TTPAR_ZORDER:
      z = ReadFloatValue(sp);
      return true;
    case TTPAR_SCALE:
      scale = ReadFloatValue(sp);
      return true;
    case TTPAR_PROPORTION:
      proportion = ReadFloatValue(sp);
      return true;
    case TTPAR_ROTATION:
      rotation = ReadFloatValue(sp);
      return true;
    case TTPAR_TRACKING:
      tracking = ReadFloatValue(sp);
      return true;
    case TTPAR_SPACING:
      spacing = ReadFloatValue(sp);
      return true;
    default:
      // Any other token goes to the shared file parameters, whose result says whether it was
      // accepted.
      return ReadFileParameter(*this, sp);
  }
}
