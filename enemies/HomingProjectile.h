#pragma once
// One bullet of a squad soldier. It flies straight along its facing at `speed` and, each frame,
// sweeps the stretch it moves: what it meets first (its shooter's own colliders aside) stops
// it. A body tagged "Player" takes `Damage` through the player's damage entry; anything else
// (a wall, another soldier) takes nothing. Either way the bullet switches itself off; unspent,
// it is destroyed LifeTime seconds after its first frame. Sweeping the whole move keeps a bullet
// at 100 m/s from passing through the player or a thin wall between two frames.
#include <glm/gtc/quaternion.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerCharacter;

class HomingProjectile : public Component {
  QM_COMPONENT(HomingProjectile, Component)
 public:
  float LifeTime = 2;                    // seconds, scaled
  float Damage = 5;                      // hit points dealt to the player
  float speed = 100;                     // metres per second
  Ref<SceneObject> target;               // kept by SetTarget; the flight is straight
  float homingTrackingSpeed = 3;         // not read
  glm::quat targetRotation{0, 0, 0, 0};  // not read
  Ref<PlayerCharacter> fpsPlayer;        // the player met, found on contact
  Ref<SceneObject> shooter;              // the soldier that fired it; its colliders are passed

  void VisitFields(FieldVisitor& v) override;

  void SetTarget(Transform* Target);
  // Flies one frame of dt seconds: the sweep, then the move.
  void Move(float dt);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Strike(SceneObject& struck);
};

}  // namespace qm::game
