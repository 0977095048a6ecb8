#pragma once
// The launched splash effect: on each collision its mesh hides, its trail stops and its splash
// plays. DestroyFx (for an animation event) removes it.
#include "common/GameCommon.h"

namespace qm::engine {
class MeshView;
class ParticleSource;
class RigidBody;
}  // namespace qm::engine

namespace qm::game {

class SplashProjectile : public Component {
  QM_COMPONENT(SplashProjectile, Component)
 public:
  Ref<engine::RigidBody> rb;
  Ref<engine::ParticleSource> Ps_Splash;
  Ref<engine::ParticleSource> Ps_Trail;
  Ref<engine::MeshView> mh;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void DestroyFx();

 protected:
  void OnStart() override;
  void OnContactBegin(const engine::Contact& contact) override;
};

}  // namespace qm::game
