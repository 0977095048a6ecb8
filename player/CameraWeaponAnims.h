#pragma once
// The camera animator's output: four vectors its key curves write (camera position and angle
// offsets, weapon position and angle offsets), read by the camera control and the weapons. It
// sits on the main camera beside the Animator, since key curves write the components of the
// animator's own object. Positions in metres, angles in degrees.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class CameraWeaponAnims : public Component {
  QM_COMPONENT(CameraWeaponAnims, Component)
 public:
  glm::vec3 camPosAnim{0, 0, 0};
  glm::vec3 camAngleAnim{0, 0, 0};
  glm::vec3 weapPosAnim{0, 0, 0};
  glm::vec3 weapAngleAnim{0, 0, 0};

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace qm::game
