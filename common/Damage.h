#pragma once
// One way damage travels: whoever hurts something (the player's weapons, NPC shots, projectiles,
// damage zones, the bomb) describes it as a Hit, and whatever can be hurt takes it as a
// DamageReceiver. The player's side and the enemies' side both include this header, never each
// other's receivers.
//
// A receiver keeps its own gate: it decides from the Hit (and the object struck) whether the hit
// reaches it, and answers whether it did. A new kind of enemy (a hit-scan enemy, a squad soldier)
// becomes shootable by deriving its component from DamageReceiver as well as Component and
// implementing TakeHit; a component on a body-part collider answers false from TakesPartHits(),
// one on the body whose parts are plain colliders (found above the struck collider) answers true.
// Nothing on the attacking side changes for a new kind.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class RigidBody;
}

namespace qm::game {

struct Hit {
  float amount = 0;               // hit points
  glm::vec3 direction{0, 0, 0};   // the attack's direction (world); zero when it has none
  glm::vec3 from{0, 0, 0};        // where the attack came from (world, metres)
  Transform* attacker = nullptr;  // who attacked, when someone did; valid for the call only
  bool byPlayer = false;          // the player's own attack
  bool explosion = false;
  bool head = false;                  // the collider struck is tagged a head ("EnemyHead")
  engine::RigidBody* part = nullptr;  // the body part struck, pushed on a ragdoll death
  float force = 0;                    // how hard that part is pushed
};

class DamageReceiver {
 public:
  // Takes hit, struck on the collider of struck (this receiver's own object, or a part below
  // it); false when the receiver's gate kept the hit out.
  virtual bool TakeHit(const Hit& hit, SceneObject& struck) = 0;
  // True for a receiver that takes the hits of the plain colliders below it (its body parts).
  virtual bool TakesPartHits() const { return false; }

 protected:
  ~DamageReceiver() = default;
};

// Delivers hit to every receiver of struck (in the order of its components), then to the
// nearest receiver at or above it that takes part hits. Returns how many took it.
int DeliverHit(SceneObject& struck, const Hit& hit);

}  // namespace qm::game
