#pragma once
// Switches how the held weapon is drawn: by the main camera alone (the weapon at its own scale,
// a near plane close to the eye), or by a second weapon camera over the main one (the weapon
// scaled up and drawn only by that camera, the main camera's near plane further out). Each
// mode's set-up runs once, on the first frame in it: the main camera's drawn layers and near
// plane, the weapon object's scale, the motor's sphere collider, every weapon's raycast shading
// and its point light's range, and the weapon camera shown or hidden.
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class CameraControl;
class PlayerCharacter;
class WeaponBehaviour;

class WeaponCameraSetup : public Component {
  QM_COMPONENT(WeaponCameraSetup, Component)
 public:
  bool TwoCameraSetup = true;
  Ref<PlayerCharacter> FPSPlayerComponent;
  Ref<CameraControl> CameraControlComponent;
  Ref<SceneObject> WeaponCamera;
  Ref<SceneObject> MainCamera;
  Ref<SceneObject> WeaponObj;
  float twoCamWeaponScale = 20;
  float oneCamWeaponScale = 1;
  float oneCamNearPlane = 0.02f;  // metres
  float twoCamNearPlane = 0.22f;
  float weaponCamNearPlane = 0.45f;
  bool shadeWeaponByRaycast = true;
  std::vector<Ref<WeaponBehaviour>> WeaponBehaviorComponents;
  int mainTwoCamMask = -1;  // layers the main camera draws in each mode
  int mainOneCamMask = -1;
  bool TwoCamState = false;
  bool OneCamState = false;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Apply(bool twoCameras);
};

}  // namespace qm::game
