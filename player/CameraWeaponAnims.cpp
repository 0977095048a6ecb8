/*
 * Hands the four offset vectors to a field visitor under their member names, after the base
 * component's fields.
 */
#include "player/CameraWeaponAnims.h"

namespace qm::game {

void CameraWeaponAnims::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("camPosAnim", camPosAnim);
  v.Field("camAngleAnim", camAngleAnim);
  v.Field("weapPosAnim", weapPosAnim);
  v.Field("weapAngleAnim", weapAngleAnim);
}

QM_REGISTER_COMPONENT(CameraWeaponAnims)

}  // namespace qm::game
