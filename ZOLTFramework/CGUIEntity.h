#pragma once
#include "ZOLTFramework/CEntity.h"
#include "ZOLTFramework/HoverRivals.h"
#include "ZOLTFramework/WalkableList.h"
#include "hge/hgeRect.h"

namespace ZOLTFramework {

class CGUIEntity;
using GUIEntities = WalkableList<CGUIEntity>;

// The older mouse-control base. Each frame an entity decides against every
// other one in GUIEntityList whether the mouse is over it: it loses to one
// under the mouse on a higher layer, or on the same layer with a higher
// screen Z. The winner leaves the others' hover as it is. The rivals are
// found once for all the entities' decisions (see HoverRivals).
class CGUIEntity : public CEntity {
 public:
  CGUIEntity();
  ~CGUIEntity() override;

  void Update(float dt) override;
  // The children, then the rect keeps its size and centres on the screen
  // position.
  void OnTransformChanged() override;

  virtual void OnMouseOver(bool over) {}
  virtual void OnLeftButton(bool down) {}
  virtual void OnRightButton(bool down) {}
  // Left and top edges inside, right and bottom outside.
  virtual bool TestPoint(float x, float y);

  const hgeRect& GetRect() const { return mRect; }
  bool IsHovered() const { return mHovered; }
  bool IsLeftPressed() const { return mLeftPressed; }

 protected:
  void UpdateHoverAndButtons();
  // The engine's stored mouse position.
  float MouseX() const;
  float MouseY() const;

  hgeRect mRect;
  bool mHovered = false;
  bool mLeftPressed = false;
  bool mRightPressed = false;

 protected:
  // Leaves the list of GUI entities.
  void LeaveLists() override;

 private:
  bool LosesHover(float x, float y);

  std::size_t mListPlace = GUIEntities::kOutside;
};

// Every live CGUIEntity in construction order; made on first use and never
// freed, so that entities deleted late at exit still find it.
GUIEntities& GUIEntityList();
// The rivals for the mouse among them; made and kept as the list is.
HoverRivals<CGUIEntity>& GUIEntityRivals();

}  // namespace ZOLTFramework
