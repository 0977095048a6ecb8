#pragma once
// A world item that breaks under fire (a bottle, a lamp, a crate of glass): it takes hitPoints
// of damage, then bursts into its break particles with its break sound, its mesh and collider
// gone at once; what stuck to it is let go, and once the last particle has died the item is
// removed from the level.
#include "common/GameCommon.h"

namespace qm::engine {
class ParticleSource;
}

namespace qm::game {

class UsableItem : public Component {
  QM_COMPONENT(UsableItem, Component)
 public:
  static constexpr float CHECK_SECONDS = 0.1f;

  float hitPoints = 150;
  Ref<engine::ParticleSource> breakParticles;
  bool broken = false;
  Ref<SceneObject> myTransform;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void ApplyDamage(float damage);

 protected:
  void OnCreate() override;

 private:
  void Break();
  Routine RemoveWhenSettled();
};

}  // namespace qm::game
