#pragma once
// Turning a texture path named by a script or a resource description into a
// kernel texture: other extensions of the same image are tried when the file
// is missing, a JPEG colour image ("name.rgb.jpg") takes its transparency from
// its companion alpha image ("name.alpha.png"), and a texture that cannot be
// found is diagnosed in the game log with the listing of its folder.
#include <string>

#include "hge/HGE.h"

// The texture, or 0 (a missing file is diagnosed in the game log, a damaged
// one in the kernel's log). alphaPath may be empty.
TextureHandle TextureLoad(const std::string& path, const std::string& alphaPath = std::string());

// The alpha of every texel of `colour` becomes the red of the texel with the
// same index in `alpha`. Both must be lockable and of one size; otherwise
// nothing changes, a Warning row says why, and the result is false.
bool MergeTextureAlpha(HGE& kernel, TextureHandle colour, TextureHandle alpha);
