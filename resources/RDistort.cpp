// "Distortion" descriptors.
#include "hge/DistortionMesh.h"
#include "resources/RScript.h"
#include "resources/ResourceDescriptors.h"
#include "resources/ResourceScriptManager.h"

// Builds the mesh on the first call and then returns the cached handle; the texture is looked up
// by name within resgroup through the manager, and the rect, blend mode, colour and z come from
// the parsed parameters.
uintptr_t RDistort::Get(ResourceScriptManager* rm) {
  if (!handle) {
    auto* mesh = new DistortionMesh(cols, rows);
    mesh->SetTexture(rm->GetTexture(texture, resgroup));
    mesh->SetTextureRect(tx, ty, w, h);
    mesh->SetBlendMode(blend);
    mesh->Clear(color, z);
    handle = reinterpret_cast<uintptr_t>(mesh);
  }
  return handle;
}

// Zeroing the handle after deleting lets a later Get build a fresh mesh with the current settings.
void RDistort::Free() {
  delete reinterpret_cast<DistortionMesh*>(handle);
  handle = 0;
}

void RDistort::CopyFrom(const ResDesc& base) { CopyDescriptor(*this, base); }

bool RDistort::ReadParameter(RScriptParser* sp) {
  switch (sp->TokenType()) {
    case TTPAR_TEXTURE:
      texture = ReadNameValue(sp);
      return true;
    case TTPAR_RECT:
      // rect takes four floats in the order x, y, width, height.
      tx = ReadFloatValue(sp);
      ty = ReadFloatValue(sp);
      w = ReadFloatValue(sp);
      h = ReadFloatValue(sp);
      return true;
    case TTPAR_MESH:
      // Columns are read before rows.
      cols = ReadIntValue(sp);
      rows = ReadIntValue(sp);
      return true;
    case TTPAR_BLENDMODE:
      RScript::ParseValueFlags(sp, blend, RScript::BlendFlags);
      return true;
    case TTPAR_COLOR:
      color = ReadHexValue(sp);
      return true;
    case TTPAR_ZORDER:
      z = ReadFloatValue(sp);
      return true;
    default:
      return ResDesc::ReadParameter(sp);
  }
}
