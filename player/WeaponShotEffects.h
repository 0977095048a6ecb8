#pragma once
// The visible side of the held weapon's shots, owned by WeaponBehaviour and kept apart from its
// firing logic: the muzzle flash (shown at a random alpha and turn, fading every frame), its
// light (holding, then dimming), the muzzle smoke, the points tracers and smoke leave from, the
// roll of the weapon mesh, and the darkening of the weapon while the sun is blocked. None of
// it changes what a shot does. The weapon's saved fields say how each looks; the helper keeps
// the run-time state and reads the rest of the frame from a ShotView.
//
// Times are scaled seconds; alphas 0..1; angles degrees.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "engine/math/Color.h"
#include "player/LocalAngle.h"

namespace qm::engine {
class MeshView;
class Random;
}  // namespace qm::engine

namespace qm::game {

class WeaponBehaviour;

// What the effects need of the frame, gathered by the weapon.
struct ShotView {
  glm::vec3 cameraPosition{0, 0, 0};
  glm::vec3 cameraRight{1, 0, 0};
  glm::vec3 cameraUp{0, 1, 0};
  glm::vec3 cameraForward{0, 0, 1};
  bool thirdPerson = false;
  bool aimed = false;
  bool holdingBreath = false;     // the player's eyes are under water
  engine::Color waterFlashColor;  // the holder's flash colour under water
  double now = 0;
};

// What the roll of the weapon mesh reads of the frame.
struct RollView {
  bool aimed = false;
  bool canBackstab = false;
  double now = 0;
  float frameTime = 0;
  float smoothFrameTime = 0;
  float strafeInput = 0;  // the motor's sideways input
  float sightsSide = 0;   // the sights' sway lag
  float pivotRoll = 0;    // the pivot animations' roll (animOffsetTarg.z)
  float bobRoll = 0;      // the animated bob's roll times the sights' bob amount
  float swayRoll = 0;     // the sway's recoil and lean roll
};

class WeaponShotEffects {
 public:
  static constexpr float LIGHT_INTENSITY = 8;
  static constexpr float FLASH_ALPHA_MIN = 0.4f;
  static constexpr float FLASH_ALPHA_MAX = 0.5f;
  static constexpr float AUTOMATIC_FADE = 6.5f;  // alpha per second
  static constexpr float SEMI_FADE = 3.5f;
  static constexpr float PELLETS_FADE = 2;
  static constexpr float ROLL_SMOOTH = 0.1f;  // seconds
  static constexpr float SHADE_EASE = 5;      // per second

  // The flash's fade for the weapon's fire mode: several pellets fade slowest, semi-automatic
  // single pellets at 3.5 per second, automatic ones fastest.
  static float FlashReduction(const WeaponBehaviour& weapon);

  // At the weapon's start: the flash renderers and light hidden, the tint read, the fade set,
  // the mesh's rest roll and position kept.
  void Start(WeaponBehaviour& weapon);
  // The mesh that rolls and takes the shade (weaponMesh, else the child named "Model"), its
  // rest roll and position.
  void StartMesh(WeaponBehaviour& weapon);
  // One shot's flash, light and smoke.
  void Flash(WeaponBehaviour& weapon, const ShotView& view, engine::Random& random);
  // Every frame: the flash fades and hides at 0; the light holds, then dims and goes off.
  void Fade(WeaponBehaviour& weapon, float frameTime, double now);
  // Where the muzzle smoke and the tracers leave from.
  glm::vec3 SmokePoint(const WeaponBehaviour& weapon, const ShotView& view) const;
  glm::vec3 TracerStart(const WeaponBehaviour& weapon, const ShotView& view) const;

  // The roll the mesh heads for: level within fireRate of a shot, else the backstab or block
  // pose's roll, else level.
  static float RollTarget(const WeaponBehaviour& weapon, bool aimed, bool canBackstab, double now);
  // After every frame: the mesh rolls about its forward axis through the muzzle.
  void Roll(WeaponBehaviour& weapon, const RollView& view);
  // Every frame: the weapon's colour eases toward white, or toward shadeColor while the line
  // to the sun is blocked (sunBlocked is asked only every updateInterval seconds).
  void Shade(WeaponBehaviour& weapon, double now, float smoothFrameTime,
             const std::function<bool()>& sunBlocked);

  SceneObject* mesh() const { return mesh_.get(); }
  float flashAlpha() const { return flashAlpha_; }
  double lightStartTime() const { return lightStart_; }

 private:
  void ApplyShade(float smoothFrameTime, engine::Color target, bool onlyWhileAbove,
                  WeaponBehaviour& weapon);
  float flashAlpha_ = 0;
  double lightStart_ = -16;
  // The mesh's renderers that take the shade, and their own colours.
  std::vector<Ref<engine::MeshView>> shaded_;
  std::vector<engine::Color> ownColors_;
  Ref<SceneObject> mesh_;
  LocalAngle meshRoll_{engine::EulerAxis::Roll};  // read by the roll every frame
};

}  // namespace qm::game
