#pragma once
// A scripted slide and jump of an object (the player's view in a cut-scene), driven by
// animation or UI events set in the editor: SlideDown lowers it until StopSlideDown, Jump
// hands it to this object's parent and fires the "Jump" trigger of its animator.
#include "common/GameCommon.h"

namespace qm::game {

class CameraJumpHandler : public Component {
  QM_COMPONENT(CameraJumpHandler, Component)
 public:
  static constexpr float SLIDE_SPEED = 1.5f;  // metres per second along the object's down axis

  Ref<SceneObject> Player;
  bool M_Down = false;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void SlideDown();
  void StopSlideDown();
  void Jump();

 protected:
  void OnFrame() override;
};

}  // namespace qm::game
