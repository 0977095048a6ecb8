#pragma once
// The sway of the held weapon, on the weapon object (beside PlayerWeapons) under the main
// camera. Every late frame, after the look and the camera rig, it works out the recoil roll and
// the lean roll of the weapon (the weapon object turns with the view and its kick through the
// camera it hangs from; the rolls turn the held weapon's mesh, so they never steer a shot), and
// turns the view's angular speed into a small lag of the weapon model: that
// lag goes into the sights' side and raise, which offset the model by a third of it. In free
// aim the lag follows the look deltas instead.
//
// Angles are degrees; smoothing times scaled seconds of the game clock.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "player/LocalAngle.h"

namespace qm::game {

class CameraControl;
class InputControl;
class IronSights;
class PlayerCharacter;
class PlayerMotor;
class WeaponBehaviour;

class WeaponControl : public Component {
  QM_COMPONENT(WeaponControl, Component)
 public:
  static constexpr int FRAME_PRIORITY = 40;  // after the camera rig has placed the camera
  static constexpr float MOVED_HOLD = 0.2f;  // seconds the lag holds after a teleport
  static constexpr float ROLL_SMOOTH = 0.075f;
  static constexpr float LEAN_ROLL = 10;  // degrees per unit of lean

  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<IronSights> IronsightsComponent;
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<InputControl> InputComponent;
  Ref<WeaponBehaviour> WeaponBehaviorComponent;
  Ref<CameraControl> CameraControlComponent;
  Ref<SceneObject> cameraObj;  // the look object, parent of the main camera
  Ref<SceneObject> playerObj;
  Ref<SceneObject> myTransform;
  float dampSpeed = 0.001f;
  float dampVelocity1 = 0;
  float dampVelocity2 = 0;
  glm::vec3 targetRotation{0, 0, 0};
  glm::vec3 targetRotation2{0, 0, 0};
  glm::vec3 tempEulerAngles{0, 0, 0};
  float localSide = 0;
  float localRaise = 0;
  float swingAmt = 0.035f;
  float swingSpeed = 9;
  float zAxis1 = 0;
  float zAxis2 = 0;
  float swayAmount = 1;
  float swayVal = 1;
  bool dzAiming = false;
  float zDamp = 0;
  float zDampVel = 0;
  float weaponRoll = 0;  // degrees: the recoil and lean roll the held weapon's mesh takes

  void VisitFields(FieldVisitor& v) override;

  // The sway's limit and speed for the frame's state: running, aimed (not reloading, not a melee
  // weapon) or any other.
  void SwayScale(bool running, bool aimedSteady, const WeaponBehaviour* weapon);

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void FindCompanions();
  LocalAngle cameraRoll_{engine::EulerAxis::Roll};  // the main camera's, every frame
};

}  // namespace qm::game
