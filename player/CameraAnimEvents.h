#pragma once
// The receiver of a camera animation's key frames: ActiveEnemy1(N) brings the Nth enemy of its
// list into the level at that moment of the animation.
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class CameraAnimEvents : public Component {
  QM_COMPONENT(CameraAnimEvents, Component)
 public:
  std::vector<Ref<SceneObject>> Enemy;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void ActiveEnemy1(int N);
};

}  // namespace qm::game
