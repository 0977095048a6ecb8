#include "enemies/PipeHitRelay.h"

#include "session/GameController.h"

namespace qm::game {

void PipeHitRelay::DescribeMethods(MethodTable& m) {
  m.Method("ApplyDamage", &PipeHitRelay::ApplyDamage);
}

void PipeHitRelay::ApplyDamage(float /*damage*/) {
  GameController* gc = GameController::instance.get();
  QM_FAIL_IF(!gc, "hostage", "{} hit with no session controller", object().Path());
  gc->hitPipe();
}

QM_REGISTER_COMPONENT(PipeHitRelay)

}  // namespace qm::game
