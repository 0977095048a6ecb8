/*
 * Filters trigger entries by layer and elapsed time, then plays a random clip and stores the time
 * for the next check.
 */
#include "player/FoliageRustle.h"

#include "common/Layers.h"
#include "common/NpcPlayerLink.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"

namespace qm::game {

void FoliageRustle::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("fenceRustles", fenceRustles);
  v.Field("rustleVol", rustleVol);
}

void FoliageRustle::OnTriggerBegin(engine::Collider& other) {
  const int touching = other.object().layer();
  if (touching != layer::PLAYER && touching != layer::CHARACTERS) return;
  const double now = clock().time();
  // The empty check must come before the random pick, which would have nothing to index. A rustle
  // at 5.0 keeps it quiet up to and including 6.0; the starting time of -16 lets a touch at time 0
  // sound.
  if (fenceRustles.empty() || now <= lastRustleTime + QUIET_SECONDS) return;
  const int pick = engine().random().Range(0, static_cast<int>(fenceRustles.size()));
  NpcPlayerLink::PlayClipAt(engine(), fenceRustles[static_cast<std::size_t>(pick)],
                            transform().position(), rustleVol, 1, 1, 1, 500);
  lastRustleTime = now;
}

QM_REGISTER_COMPONENT(FoliageRustle)

}  // namespace qm::game
