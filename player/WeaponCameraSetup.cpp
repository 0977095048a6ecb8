/*
 * Fills in missing references once at the start, then compares the wanted mode with two latches on
 * each frame and reworks the cameras, weapon and player only when they disagree. The start-up
 * search is a chain: the main camera leads to its CameraControl, which leads to the weapon object
 * and the player, so an early gap leaves the later ones empty unless they were set beforehand.
 * Apply writes into whichever of these were found and skips the rest.
 */
#include "player/WeaponCameraSetup.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "player/CameraControl.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

void WeaponCameraSetup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("TwoCameraSetup", TwoCameraSetup);
  v.Field("FPSPlayerComponent", FPSPlayerComponent);
  v.Field("CameraControlComponent", CameraControlComponent);
  v.Field("WeaponCamera", WeaponCamera);
  v.Field("MainCamera", MainCamera);
  v.Field("WeaponObj", WeaponObj);
  v.Field("twoCamWeaponScale", twoCamWeaponScale);
  v.Field("oneCamWeaponScale", oneCamWeaponScale);
  v.Field("oneCamNearPlane", oneCamNearPlane);
  v.Field("twoCamNearPlane", twoCamNearPlane);
  v.Field("weaponCamNearPlane", weaponCamNearPlane);
  v.Field("shadeWeaponByRaycast", shadeWeaponByRaycast);
  v.Field("WeaponBehaviorComponents", WeaponBehaviorComponents);
  v.Field("mainTwoCamMask", mainTwoCamMask);
  v.Field("mainOneCamMask", mainOneCamMask);
  v.Field("TwoCamState", TwoCamState);
  v.Field("OneCamState", OneCamState);
}

void WeaponCameraSetup::OnStart() {
  engine::Camera* main = engine::Camera::Main(engine());
  if (!MainCamera && main) MainCamera = &main->object();
  if (!CameraControlComponent && MainCamera)
    CameraControlComponent = MainCamera->Get<CameraControl>();
  CameraControl* control = CameraControlComponent.get();
  if (!WeaponObj && control) WeaponObj = control->weaponObj;
  // Rebuilt from the weapon object's children, so entries already in the list are dropped and no
  // weapon is listed twice.
  WeaponBehaviorComponents.clear();
  if (SceneObject* weapons = WeaponObj.get())
    for (WeaponBehaviour* weapon : weapons->GetAllInChildren<WeaponBehaviour>(true))
      WeaponBehaviorComponents.emplace_back(weapon);
  if (!FPSPlayerComponent && control && control->playerObj)
    FPSPlayerComponent = control->playerObj->Get<PlayerCharacter>();
  if (!MainCamera) Log::Debug("weapon", "{}: no main camera to set up", object().Path());
}

void WeaponCameraSetup::OnFrame() {
  // With both latches false, as they are by default, the first frame applies whichever mode is
  // chosen. After that, changing a scale, mask or near plane has no effect until TwoCameraSetup
  // flips, because the latch of the current mode blocks another Apply.
  if (TwoCameraSetup && !TwoCamState) {
    Apply(true);
    TwoCamState = true;
    OneCamState = false;
  } else if (!TwoCameraSetup && !OneCamState) {
    Apply(false);
    OneCamState = true;
    TwoCamState = false;
  }
}

void WeaponCameraSetup::Apply(bool twoCameras) {
  if (engine::Camera* main = MainCamera ? MainCamera->Get<engine::Camera>() : nullptr) {
    main->drawnLayers = twoCameras ? mainTwoCamMask : mainOneCamMask;
    main->nearPlane = twoCameras ? twoCamNearPlane : oneCamNearPlane;
  }
  if (SceneObject* weapons = WeaponObj.get())
    weapons->transform().SetLocalScale(
        glm::vec3(twoCameras ? twoCamWeaponScale : oneCamWeaponScale));
  PlayerCharacter* player = FPSPlayerComponent.get();
  PlayerMotor* motor = player ? player->Get<PlayerMotor>() : nullptr;
  // The player, its motor and the sphere may each be absent; the collider is on just in one-camera
  // mode.
  if (engine::Collider* sphere = motor ? motor->sphereCollider() : nullptr)
    sphere->SetEnabled(!twoCameras);
  for (const Ref<WeaponBehaviour>& ref : WeaponBehaviorComponents) {
    WeaponBehaviour* weapon = ref.get();
    if (!weapon) continue;
    weapon->shadeWeapon = twoCameras && shadeWeaponByRaycast;
    if (engine::Light* light = weapon->point.get())
      light->range = twoCameras ? weapon->pointRange2Cam : weapon->pointRange1Cam;
  }
  if (SceneObject* camera = WeaponCamera.get()) {
    // The near plane is left alone in one-camera mode, as the weapon camera is hidden just below.
    if (engine::Camera* weaponCamera = camera->Get<engine::Camera>())
      if (twoCameras) weaponCamera->nearPlane = weaponCamNearPlane;
    camera->SetShown(twoCameras);
  }
}

QM_REGISTER_COMPONENT(WeaponCameraSetup)

}  // namespace qm::game
