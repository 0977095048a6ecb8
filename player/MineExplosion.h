#pragma once
// A land mine, made of two objects that both carry this component: the body (mesh, solid
// collider, audio source; isRadiusCollider false) and a child with a trigger sphere
// (isRadiusCollider true) whose radius is the mine's. Stepped on (the player, a character or
// any rigid body entering the sphere) it beeps and goes off damageDelay seconds later; shot, it
// goes off at once and its blast follows damageDelay seconds later. The blast hurts everything
// in clear sight of the mine within 1.5 × radius with the full explosionDamage
// (player/Blast.h). The body stays in the level, hidden, its colliders off. Times are scaled
// seconds; distances metres.
#include <string>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "common/Layers.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class WeaponImpactEffects;

class MineExplosion : public Component {
  QM_COMPONENT(MineExplosion, Component)
 public:
  static constexpr float GROUND_PROBE = 2;  // metres down the body's own down axis

  Ref<WeaponImpactEffects> WeaponEffectsComponent;
  float explosionDamage = 200;
  float damageDelay = 0.2f;
  float blastForce = 15;
  std::string explosionFX, beepFx;  // clips
  float radius = 0;                 // the trigger sphere's, found at start
  bool isRadiusCollider = false;
  int blastMask = layer::AsField(layer::BLAST_SIGHT_MASK);
  int initPosMask = layer::AsField(layer::Bit(layer::WORLD));
  Ref<SceneObject> myTransform;
  bool audioPlayed = false;
  bool triggered = false;
  bool detonated = false;
  bool inPosition = false;
  glm::vec3 explodePos{0, 0, 0};

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void ApplyDamage(float damage);
  Routine Detonate();
  void AlignToGround();
  void OnTriggerBegin(engine::Collider& other) override;

 protected:
  void OnStart() override;

 private:
  MineExplosion* Body();
  engine::Collider* TriggerSphere();
  void DisarmTrigger();
};

}  // namespace qm::game
