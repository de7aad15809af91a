#pragma once
// The end of a test's kernel. Textures and fonts in the process-wide cache
// hold references to the kernel that loaded them, so they go first: a font
// left behind would otherwise release, in a later test, a kernel long gone.
#include "hge/HGE_Impl.h"
#include "resources/CResourceManager.h"

inline void EndTestKernel() {
  Kestrum::CResourceManager::GetInstance().Clear();
  while (pHGE) pHGE->Release();
}
