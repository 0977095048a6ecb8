#include "enemies/PipeHitRelay.h"

#include "session/SessionEvents.h"

namespace qm::game {

void PipeHitRelay::DescribeMethods(MethodTable& m) {
  m.Method("ApplyDamage", &PipeHitRelay::ApplyDamage);
}

void PipeHitRelay::ApplyDamage(float /*damage*/) {
  QM_FAIL_IF(!session::PipeHit(), "hostage", "{} hit with no session controller", object().Path());
}

QM_REGISTER_COMPONENT(PipeHitRelay)

}  // namespace qm::game
