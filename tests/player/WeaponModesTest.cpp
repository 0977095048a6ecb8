// Fire modes, the firearms' quick melee, the weapon light, free aim's first cast, the weapon
// camera set-up and the third-person view on the game's weapon rig under a look and camera rig.
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "player/CameraControl.h"
#include "player/SmoothLook.h"
#include "player/WeaponCameraSetup.h"
#include "player/WeaponPivot.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

// Drives the weapon code by input flags and public fields, steps the engine and compares the state
// it leaves behind. A test loads the rig with its look and camera components, takes a weapon in
// hand with Hold where it needs one, then presses, waits and checks. The pointers to input,
// player, target and camera come from WeaponRigTest and stay null until Load has run, so LoadRig
// goes first. Damage() is a running total since loading, so a later check in the same test still
// includes the earlier hits.
class WeaponModesTest : public WeaponRigTest {
 protected:
  void LoadRig() {
    Load({0, 1, 3, 6, 10, 11, 12}, "sway_rig.json");
    look = engine.FindFirst<SmoothLook>();
    view = engine.FindFirst<CameraControl>();
    ASSERT_TRUE(look && view);
  }
  // One press of a request of the input record, for one frame.
  void Press(bool InputControl::*request) {
    // The flag is up for one frame and down for the next two, so two calls in a row give two
    // separate presses. The member pointer lets one helper serve any bool of the input record.
    input->*request = true;
    engine.StepFrame();
    input->*request = false;
    engine.StepFrames(2);
  }
  // Until the weapon's animation is far enough into its state for a mode switch.
  void PressFireMode(WeaponBehaviour* weapon) {
    // The mode is the pair of flags, so both are remembered and the loop stops at the first change
    // of either. A weapon that refuses to switch ends the loop after 120 presses, and the caller's
    // expectations then fail instead of the test hanging.
    const bool semi = weapon->semiAuto, burst = weapon->burstFire;
    for (int i = 0; i < 120 && weapon->semiAuto == semi && weapon->burstFire == burst; ++i)
      Press(&InputControl::fireModePress);
  }
  SmoothLook* look = nullptr;
  CameraControl* view = nullptr;
};

TEST_F(WeaponModesTest, TheFireModeCyclesAutomaticSemiAndBurstWithBurstAndAuto) {
  LoadRig();
  WeaponBehaviour* rifle = Hold(6);
  rifle->fireModeSelectable = true;
  rifle->burstAndAuto = true;
  struct Mode {
    bool semi, burst;
    float flashFade;
  };
  // Automatic is the row with both flags false. The fourth row repeats the first, which proves
  // that the cycle closes: semi, burst, automatic, semi.
  const Mode cycle[] = {
      {true, false, 3.5f}, {false, true, 6.5f}, {false, false, 6.5f}, {true, false, 3.5f}};
  for (const Mode& m : cycle) {
    PressFireMode(rifle);
    EXPECT_EQ(rifle->semiAuto, m.semi);
    EXPECT_EQ(rifle->burstFire, m.burst);
    EXPECT_FLOAT_EQ(rifle->muzzleFlashReduction, m.flashFade);
  }
  // Without burstAndAuto the mode only alternates.
  rifle->burstAndAuto = false;
  // The loop above ended in semi, so the first press has to give automatic and the second semi
  // again, with burst left out.
  PressFireMode(rifle);
  EXPECT_FALSE(rifle->semiAuto);
  EXPECT_FALSE(rifle->burstFire);
  PressFireMode(rifle);
  EXPECT_TRUE(rifle->semiAuto);
}

TEST_F(WeaponModesTest, WithMeleeIfNoAmmoFireOnAnEmptyClipStrikes) {
  LoadRig();
  WeaponBehaviour* rifle = Hold(6);
  rifle->offhandMeleeAttack = true;
  rifle->meleeIfNoAmmo = true;
  rifle->bulletsLeft = 0;
  rifle->ammo = 0;  // nothing to reload either
  // Brings the target from 50 m to 1.2 m ahead, so that a strike can land on it.
  MoveTarget({0, 0.9f, 1.2f});
  input->fireHold = true;
  engine.StepFrame();
  EXPECT_TRUE(rifle->meleeActive);
  input->fireHold = false;
  engine.StepSeconds(0.25);
  EXPECT_FLOAT_EQ(Damage(), rifle->offhandMeleeDamage);
  engine.StepSeconds(0.2);
  EXPECT_FALSE(rifle->meleeActive) << "over after meleeAttackTime";
  // Without meleeIfNoAmmo an empty clip only clicks.
  rifle->meleeIfNoAmmo = false;
  // The total still equals one strike afterwards, so this press added no damage.
  Tap();
  engine.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Damage(), rifle->offhandMeleeDamage);
  // The melee press strikes whatever is in the clip.
  Press(&InputControl::meleePress);
  // The clip is still empty and meleeIfNoAmmo is off, so the second strike can come from the melee
  // press alone.
  engine.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(Damage(), 2 * rifle->offhandMeleeDamage);
}

TEST_F(WeaponModesTest, TheFlashlightPressTogglesTheWeaponLight) {
  LoadRig();
  WeaponBehaviour* rifle = Hold(6);
  SceneObject& cone = engine.CreateObject("Cone", &rifle->object());
  SceneObject& lamp = engine.CreateObject("Lamp", &rifle->object());
  rifle->useLight = true;
  rifle->lightConeMesh = &cone;
  rifle->spot = &lamp.Add<engine::Light>();
  rifle->spot->type = engine::LightKind::Spot;
  // Called once the cone and the spot are wired up, because it is what has to put both into the
  // off state checked next.
  rifle->InitializeWeapon();
  EXPECT_FALSE(cone.selfShown());
  EXPECT_FALSE(rifle->spot->enabled());
  Press(&InputControl::flashlightPress);
  EXPECT_TRUE(rifle->lightOn);
  EXPECT_TRUE(cone.selfShown());
  EXPECT_TRUE(rifle->spot->enabled());
  // The lamp is a child of the weapon, yet while lit it has to sit at the camera.
  EXPECT_NEAR(glm::distance(lamp.transform().position(), camera->transform().position()), 0, 1e-4f);
  Press(&InputControl::flashlightPress);
  EXPECT_FALSE(rifle->lightOn);
  EXPECT_FALSE(rifle->spot->enabled());
}

TEST_F(WeaponModesTest, InFreeAimTheShotFirstFollowsTheWeaponThenTheView) {
  LoadRig();
  WeaponBehaviour* rifle = Hold(6);
  // A kick from the first shot would disturb the aim that the second shot relies on.
  rifle->useWeaponKick = false;
  WeaponPivot* pivot = engine.FindFirst<WeaponPivot>();
  pivot->deadzoneLooking = true;
  // Free aim takes one frame to set itself up, so the look delta must not arrive before it.
  engine.StepFrame();
  // The weapon turned 20 degrees right inside its box: the target straight ahead is missed...
  input->lookX = 20;
  engine.StepFrame();
  input->lookX = 0;
  engine.StepFrames(2);
  // A turn of 20 degrees gives a sideways part of sin 20, about 0.34, well above the 0.2 asked
  // for. Without this check the miss below could have another cause.
  ASSERT_GT(glm::dot(rifle->weaponLookDirection, glm::vec3(1, 0, 0)), 0.2f);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 0);
  // ...and a target where the weapon points is hit.
  const glm::vec3 aim = camera->transform().position() + rifle->weaponLookDirection * 20.0f;
  // The aim point lies 20 m from the camera along the weapon's own direction. The first shot
  // missed, so a total of 10 is this one hit.
  MoveTarget(aim);
  engine.StepSeconds(0.3);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 10);
}

TEST_F(WeaponModesTest, TheWeaponCameraSetUpSwitchesMasksNearPlanesAndTheWeaponScale) {
  LoadRig();
  SceneObject& weaponCamera = engine.CreateObject("WeaponCamera");
  weaponCamera.Add<engine::Camera>();
  SceneObject& holder = engine.CreateObject("CameraSetup");
  auto& setup = holder.Add<WeaponCameraSetup>();
  setup.WeaponCamera = &weaponCamera;
  setup.mainTwoCamMask = 0x0F;
  setup.mainOneCamMask = 0xFF;
  // The set-up has to find the weapon list by itself in these frames; the test doesn't fill it.
  engine.StepFrames(2);
  SceneObject* weaponObj = view->weaponObj.get();
  ASSERT_NE(weaponObj, nullptr);
  ASSERT_FALSE(setup.WeaponBehaviorComponents.empty()) << "every weapon, carried or not";
  struct Mode {
    bool two;
    int mask;
    float nearPlane, scale;
    bool weaponCameraShown, shading;
  };
  for (const Mode& m :
       {Mode{true, 0x0F, 0.22f, 20, true, true}, Mode{false, 0xFF, 0.02f, 1, false, false}}) {
    // One frame has to be enough for the flag to reach both cameras, the weapon's scale and its
    // shading.
    setup.TwoCameraSetup = m.two;
    engine.StepFrame();
    EXPECT_EQ(camera->drawnLayers, m.mask);
    EXPECT_FLOAT_EQ(camera->nearPlane, m.nearPlane);
    EXPECT_FLOAT_EQ(weaponObj->transform().localScale().x, m.scale);
    EXPECT_EQ(weaponCamera.selfShown(), m.weaponCameraShown);
    EXPECT_EQ(Held()->shadeWeapon, m.shading);
  }
  // The loop ended with one camera, so this also covers the way back to two.
  setup.TwoCameraSetup = true;
  engine.StepFrame();
  EXPECT_FLOAT_EQ(weaponCamera.Get<engine::Camera>()->nearPlane, 0.45f);
}

TEST_F(WeaponModesTest, TheToggleOrbitsTheCameraBehindThePlayerWithinItsLimitsAndComesBack) {
  LoadRig();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_FALSE(view->thirdPersonActive);
  // Down and hold together for a single frame make a quick tap; the 1.5 s after it let the camera
  // travel to its place.
  input->toggleCameraDown = input->toggleCameraHold = true;
  engine.StepFrame();
  input->toggleCameraDown = input->toggleCameraHold = false;
  engine.StepSeconds(1.5);
  ASSERT_TRUE(view->thirdPersonActive);
  EXPECT_TRUE(look->thirdPerson);
  // Kept for the first-person check at the end as well, which holds because the player doesn't
  // move in this test.
  const glm::vec3 head = player->transform().position();
  const glm::vec3 eye = camera->transform().position();
  EXPECT_LT(eye.z, head.z - 2) << "behind the player";
  EXPECT_NEAR(glm::distance(eye, head), view->zoomDistance, 2.5f);
  // Third-person shots: the mesh shrinks out of sight, the weapon readies sooner.
  Transform* mesh = rifle->transform().FindChild("Model");
  ASSERT_NE(mesh, nullptr);
  EXPECT_FLOAT_EQ(mesh->localScale().x, 0.001f);
  EXPECT_FLOAT_EQ(rifle->readyTimeAmt, rifle->readyTime * 0.2f);
  // The orbit's pitch stays within -25 and 85 degrees.
  look->rotationY = -80;
  engine.StepFrame();
  EXPECT_FLOAT_EQ(view->vertical, -25);
  look->rotationY = 80;
  engine.StepFrame();
  EXPECT_FLOAT_EQ(view->vertical, 80);
  look->rotationY = 0;
  // A quick tap brings the view back to first person, at the head.
  input->toggleCameraDown = input->toggleCameraHold = true;
  engine.StepFrame();
  input->toggleCameraDown = input->toggleCameraHold = false;
  engine.StepSeconds(1.5);
  EXPECT_FALSE(view->thirdPersonActive);
  EXPECT_FALSE(look->thirdPerson);
  EXPECT_LT(glm::distance(camera->transform().position(), head + glm::vec3(0, view->dampOrg, 0)),
            0.05f);
  // The shrunken mesh has to get back the scale the weapon recorded, or it would stay invisible in
  // first person.
  EXPECT_FLOAT_EQ(mesh->localScale().x, rifle->initialWeaponMeshScale.x);
}

TEST_F(WeaponModesTest, AThirdPersonShotLeavesFromThePlayerTowardWhatTheCameraAims) {
  LoadRig();
  WeaponBehaviour* rifle = Hold(6);
  rifle->useWeaponKick = false;
  // Sets the flag directly instead of tapping the toggle, then gives the camera time to settle
  // before the shot.
  view->thirdPersonActive = true;
  engine.StepSeconds(1.5);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 10);
  const glm::vec3 from = player->transform().position() + glm::vec3(0, 0.8f, 0);
  // Both directions are unit vectors, so a dot product within 0.001 of 1 allows about 2.6 degrees
  // between them.
  EXPECT_NEAR(
      glm::dot(rifle->lookDirection, engine::SafeNormalize(target->transform().position() - from)),
      1, 1e-3f);
}

TEST_F(WeaponModesTest, CasingsLeaveFromTheAimedAndTheThirdPersonEjectPoints) {
  LoadRig();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_TRUE(rifle->spawnShell);
  rifle->useWeaponKick = false;
  SceneObject& aimedPoint = engine.CreateObject("AimedEject", &rifle->object());
  SceneObject& bodyPoint = engine.CreateObject("BodyEject", &rifle->object());
  // The hip point stays the rig's own, so the three points are different objects and a pointer
  // comparison tells which one a shot used.
  rifle->shellEjectPositionZoom = &aimedPoint;
  rifle->shellEjectPositionTP = &bodyPoint;
  Tap();
  EXPECT_EQ(rifle->shellEjectPos.get(), rifle->shellEjectPosition.get()) << "from the hip";
  player->zoomed = true;
  engine.StepSeconds(0.5);
  Tap();
  EXPECT_EQ(rifle->shellEjectPos.get(), &aimedPoint);
  player->zoomed = false;
  view->thirdPersonActive = true;
  engine.StepSeconds(1.5);
  Tap();
  EXPECT_EQ(rifle->shellEjectPos.get(), &bodyPoint);
  PoolRegistryEntry& casings = ObjectPool::instance->objRegistry[rifle->shellRBPoolIndex];
  // nextActive is the slot the pool hands out next, so the casing just spawned is one before it.
  // Adding poolSize keeps the sum from going negative: with nextActive 0 and a pool of 4, (0 + 4 -
  // 1) % 4 gives slot 3.
  const int last = (casings.nextActive + casings.poolSize - 1) % casings.poolSize;
  SceneObject* casing = casings.pooledObjs[last].get();
  ASSERT_NE(casing, nullptr);
  EXPECT_NEAR(casing->transform().localScale().x, rifle->shellScale.x * 1.5f, 1e-4f)
      << "a third-person casing is half as large again";
}

}  // namespace
}  // namespace qm::game::testing
