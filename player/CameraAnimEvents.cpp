/*
 * Lets an animation event show an enemy by its index in the Enemy list.
 */
#include "player/CameraAnimEvents.h"

namespace qm::game {

void CameraAnimEvents::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("Enemy", Enemy);
}

void CameraAnimEvents::DescribeMethods(MethodTable& m) {
  m.Method("ActiveEnemy1", &CameraAnimEvents::ActiveEnemy1);
}

void CameraAnimEvents::ActiveEnemy1(int N) {
  // Indices start at 0, so a list of 3 accepts 0 to 2. The check must precede the cast, which
  // would turn a negative number into a huge index.
  QM_FAIL_IF(N < 0 || N >= static_cast<int>(Enemy.size()), "camera",
             "{}: no enemy {} of {} to bring in", object().Path(), N, Enemy.size());
  SceneObject* enemy = Enemy[static_cast<std::size_t>(N)].get();
  QM_FAIL_IF(!enemy, "camera", "{}: enemy {} is gone", object().Path(), N);
  enemy->SetShown(true);
}

QM_REGISTER_COMPONENT(CameraAnimEvents)

}  // namespace qm::game
