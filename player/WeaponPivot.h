#pragma once
// The free-aim pivot of the held weapon, on the pivot object under the weapon object (its first
// child holds the weapon models). Normally it eases the pivot back to its neutral angles, a
// fifth of the way each frame. In free aim (dead-zone aiming) the look deltas move the weapon
// inside a box of angles and the view itself turns only when the weapon reaches the box's edge;
// sprinting, prone movement, climbing and aiming suspend free aim until their cause ends. It
// also plays the weapon's jump and land animations for the motor, whose offset the weapon's
// roll reads (animOffsetTarg).
//
// Free aim is off unless a scene sets deadzoneLooking: no control asks for it.
// Angles are degrees; times scaled seconds of the game clock.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "player/LocalAngle.h"

namespace qm::engine {
class Animator;
}

namespace qm::game {

class CameraControl;
class InputControl;
class IronSights;
class PlayerCharacter;
class PlayerMotor;
class PlayerWeapons;
class SmoothLook;
class WeaponBehaviour;
class WeaponControl;

class WeaponPivot : public Component {
  QM_COMPONENT(WeaponPivot, Component)
 public:
  static constexpr int FRAME_PRIORITY = 15;  // after the look, before the sights
  static constexpr float RECOVERY_MARGIN = 0.1f;
  static constexpr float RECENTRE_RATE = 0.005f;  // metres per second the pivot drifts home

  Ref<WeaponControl> GunSwayComponent;
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<PlayerMotor> FPSWalkerComponent;
  Ref<InputControl> InputComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<IronSights> IronsightsComponent;
  Ref<SmoothLook> SmoothMouseLookComponent;
  Ref<WeaponBehaviour> WeaponBehaviorComponent;
  Ref<SceneObject> playerObj;
  bool noDeadzoneAiming = false;
  bool deadzoneLooking = false;
  bool deadzoneZooming = false;
  bool wasDeadzoneZooming = false;
  bool swayLeadingMode = false;
  bool swayLeadingFollowCrosshair = true;
  float horizontalSpeed = 1;
  float verticalSpeed = 1;
  float swayAmount = 1;
  float neutralSpeed = 0.2f;
  Ref<SceneObject> pivot;  // the point the pivot object turns about
  Ref<SceneObject> childTransform;
  Ref<SceneObject> myTransform;
  float cameraParentYaw = 0;
  glm::vec3 rotateAmtNeutral{0, 0, 0};
  glm::vec3 velocity2{0, 0, 0};
  float velocity3 = 0;
  Ref<engine::Animator> PivotAnimatorComponent;
  float x = 0;
  float y = 0;
  float sumX = 0;
  float sumY = 0;
  bool init = false;
  bool dzSprintState = false;
  bool dzProneState = false;
  bool dzClimbState = false;
  bool dzAimState = false;
  bool dzZoomState = false;
  float swayAmt = 1;
  float maxFreeAimFOV = 15;
  // The offset the jump and land animations drive (the pivot's animator writes it): y moves the
  // pivot (metres), z rolls the weapon (degrees, the weapon's roll adds it); 0 at rest.
  glm::vec3 animOffsetTarg{0, 0, 0};

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void PlayJumpAnim();
  void PlayLandAnim();
  void ToggleDeadzoneZooming();
  void ToggleSwayLeadingMode();
  void HorizontalLook();
  void VerticalLook();
  static float ClampAngle(float angle, float min, float max);

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnParentChanged() override;

 private:
  void FindCompanions();
  // The camera control above the pivot, whose weapon animations the neutral turn reads every
  // frame: kept once found, looked for again after a change of parent.
  CameraControl* CameraAbove();
  void FreeAimState(bool thirdPerson);
  void NeutralTurn(bool thirdPerson, float smoothDt);
  void LimitToBox();
  bool RecoveryOver() const;
  void Recentre(float smoothDt);
  glm::vec3 restPosition_{0, 0, 0};  // the pivot's local position without the animations' offset
  Ref<CameraControl> cameraAbove_;
  // How far the pivot and its child are turned, read every frame.
  LocalAngle pivotYaw_{engine::EulerAxis::Yaw};
  LocalAngle childPitch_{engine::EulerAxis::Pitch};
};

}  // namespace qm::game
