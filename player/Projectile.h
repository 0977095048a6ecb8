#pragma once
// The flying body of a thrown or shot projectile (grenade, flashbang, arrow), handed out by the
// object pool. InitializeProjectile readies a pooled copy for a launch; the weapon then places
// it and gives it its impulse. In flight it sweeps for what lies ahead every physics step (the
// rigid body's continuous collision), so a fast throw never passes through the floor; on its
// first touch of solid ground an arrow sticks where it hit, and a grenade turns solid and
// bounces and rests like any body. The explosion or the flash is the grenade's own component.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
class RigidBody;
}  // namespace qm::engine

namespace qm::game {

class Projectile : public Component {
  QM_COMPONENT(Projectile, Component)
 public:
  bool stickOnHit = false;     // an arrow: stays in what it hits
  int objectPoolIndex = 0;     // the pool entry it came from
  float velFactor = 0;         // how long the throw was held, 0..1
  float damageAdd = 0;         // extra damage of a fully held throw
  float damageAddAmt = 0;      // damageAdd × velFactor of this launch
  bool hitState = false;       // it has touched something since its launch
  Ref<SceneObject> hitObject;  // what it touched first
  glm::vec3 initialSize{0};    // its box collider's size at creation
  glm::vec3 initialScale{1, 1, 1};

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void InitializeProjectile();
  void OnTriggerBegin(engine::Collider& other) override;
  void OnContactBegin(const engine::Contact& contact) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Touch(engine::Collider& other);
  bool meshPending_ = false;
};

}  // namespace qm::game
