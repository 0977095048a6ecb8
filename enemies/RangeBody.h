#pragma once
// Removes a corpse after its stay: on a ragdoll NPC or on a replacement body. CharacterDamage
// keeps it disabled while the NPC lives and enables it at death with the stay time (or leaves
// it off, and the corpse stays for the rest of the level). Checked every physics step, in
// scaled seconds.
#include "common/GameCommon.h"

namespace qm::game {

class RangeBody : public Component {
  QM_COMPONENT(RangeBody, Component)
 public:
  double startTime = 0;        // scaled seconds; when it was last enabled
  float bodyStayTime = 15;     // seconds, written at death
  Ref<SceneObject> GunPickup;  // a dropped weapon parented to the corpse, left behind

  void VisitFields(FieldVisitor& v) override;

  // Thrown projectiles stuck in the body fall free: detached, physical, solid, usable.
  static void ReleaseProjectiles(SceneObject& body);

 protected:
  void OnEnabled() override;
  void OnPhysicsStep() override;
};

}  // namespace qm::game
