/*
 * Turns contact with a trigger volume into timed damage, for the player through NpcPlayerLink and
 * for NPCs through CharacterDamage. The begin and ongoing events share Hurt, which tests the timer
 * before it looks at who was touched.
 */
#include "enemies/DamageZone.h"

#include "common/Layers.h"
#include "common/NpcPlayerLink.h"
#include "enemies/CharacterDamage.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"

namespace qm::game {

void DamageZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("damage", damage);
  v.Field("delay", delay);
}

void DamageZone::OnStart() {
  FPSPlayerComponent = NpcPlayerLink::Character(engine());
}

void DamageZone::OnTriggerBegin(engine::Collider& other) {
  Hurt(other);
}

void DamageZone::OnTriggerOngoing(engine::Collider& other) {
  Hurt(other);
}

void DamageZone::Hurt(engine::Collider& other) {
  double now = clock().time();
  if (now < damageTime) return;
  SceneObject& victim = other.object();
  if (victim.tag == "Player") {
    // The timer advances only after damage went through, so a refused hit costs no delay. With
    // delay 1.75, a hit at 10 s blocks the next until 11.75 s.
    if (!NpcPlayerLink::Hurt(FPSPlayerComponent, victim, damage)) return;
    damageTime = now + delay;
    return;
  }
  if (victim.layer() != layer::CHARACTERS) return;
  auto* body = victim.Get<CharacterDamage>();
  if (!body) return;
  body->ApplyDamage(Hit{.amount = damage, .from = transform().position()});
  damageTime = now + delay;
}

QM_REGISTER_COMPONENT(DamageZone)

}  // namespace qm::game
