/*
 * Counts damage down, breaks the item once and leaves a routine polling until the object can be
 * destroyed.
 */
#include "player/UsableItem.h"

#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/fx/ParticleSource.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "player/Blast.h"
#include "player/StuckObjects.h"

namespace qm::game {

void UsableItem::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("hitPoints", hitPoints);
  v.Field("breakParticles", breakParticles);
  v.Field("broken", broken);
}

void UsableItem::DescribeMethods(MethodTable& m) {
  m.Method("ApplyDamage", &UsableItem::ApplyDamage);
}

void UsableItem::OnCreate() {
  myTransform = &object();
  if (!breakParticles) breakParticles = GetInChildren<engine::ParticleSource>(true);
}

void UsableItem::ApplyDamage(float damage) {
  hitPoints -= damage;
  // From 150 points, two hits of 80 leave -10 and break it; the flag keeps later hits from
  // breaking it again.
  if (hitPoints <= 0 && !broken) Break();
}

void UsableItem::Break() {
  broken = true;
  if (engine::ParticleSource* burst = breakParticles.get())
    burst->Emit(static_cast<int>(std::lround(burst->emissionRate)));
  if (auto* sound = Get<engine::SoundSource>()) {
    const float scale = clock().timeScale();
    // The pitch follows the time scale: at half speed it is drawn between 0.475 and 0.5.
    sound->pitch = engine().random().Range(0.95f * scale, scale);
    sound->Play();
  }
  // Only the meshes are hidden, as the object must still play its sound and run the removal
  // routine.
  SetMeshesShown(object(), false);
  for (engine::Collider* collider : object().GetAll<engine::Collider>())
    collider->SetEnabled(false);
  StartRoutine(RemoveWhenSettled(), "RemoveWhenSettled");
}

Routine UsableItem::RemoveWhenSettled() {
  for (;;) {
    co_await Seconds(CHECK_SECONDS);
    // Repeated on each pass, the last one just before Destroy, so nothing that stuck meanwhile
    // goes with the item.
    FreePooledObjects(object());
    engine::ParticleSource* burst = breakParticles.get();
    if (!burst || !burst->AnyAlive()) break;
  }
  Destroy(&object());
}

QM_REGISTER_COMPONENT(UsableItem)

}  // namespace qm::game
