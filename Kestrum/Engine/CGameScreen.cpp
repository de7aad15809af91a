/*
 * Ties a screen to its object table and empties the table before the screen leaves its lists.
 */
#include "Kestrum/Engine/CGameScreen.h"

namespace Kestrum {

CGameScreen::CGameScreen(const std::string& name) : CScreenEx(name), CGameObjectTable(this) {}

void CGameScreen::LeaveLists() {
  UnregisterAll();
  CScreenEx::LeaveLists();
}

}  // namespace Kestrum
