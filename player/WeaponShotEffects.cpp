/*
 * Draws a shot's flash, light and smoke, then rolls and tints the weapon mesh from frame to frame.
 * Flash sets an alpha and a light start time that Fade runs down on later frames. StartMesh
 * records the mesh, its rest pose and its renderers' colours, which Roll and Shade work from, so
 * it has to run before them. State is split: smoothed values and cached components live in the
 * weapon, while the flash alpha, light time and mesh lists live here.
 */
#include "player/WeaponShotEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/ParticleSource.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "player/TurnAbout.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

namespace {

// The renderer picked by the last shot comes first, so Fade dims the one that Flash showed. Null
// when the weapon has none.
engine::MeshView* FlashRenderer(const WeaponBehaviour& weapon) {
  if (engine::MeshView* chosen = weapon.muzzleRendererComponent.get()) return chosen;
  if (engine::MeshView* fp = weapon.FPmuzzleRenderer.get()) return fp;
  return weapon.muzzleFlash ? weapon.muzzleFlash->GetInChildren<engine::MeshView>(true) : nullptr;
}

// The light found is stored in the weapon, and Fade reads that field directly without searching.
engine::Light* MuzzleLight(WeaponBehaviour& weapon) {
  if (!weapon.muzzleLightComponent && weapon.muzzleLightObj)
    weapon.muzzleLightComponent = weapon.muzzleLightObj->GetInChildren<engine::Light>(true);
  return weapon.muzzleLightComponent.get();
}

engine::ParticleSource* MuzzleSmoke(WeaponBehaviour& weapon) {
  if (!weapon.muzzleSmokeComponent && weapon.muzzleSmokeParticles)
    weapon.muzzleSmokeComponent =
        weapon.muzzleSmokeParticles->GetInChildren<engine::ParticleSource>(true);
  return weapon.muzzleSmokeComponent.get();
}

void ShowRenderer(engine::MeshView* renderer, bool shown) {
  if (renderer) renderer->object().SetShown(shown);
}

// The shade's colour property, written as Material::SetColor writes it (the first property of
// the name, or a new one), here in the loop over the weapon's meshes that writes it every frame.
void WriteShadeColor(engine::Material& material, engine::Color value) {
  constexpr std::string_view PROPERTY = "_Color";
  for (engine::MaterialColor& property : material.colors) {
    if (property.name == PROPERTY) {
      property.value = value;
      return;
    }
  }
  // Reached only when no property has the name yet; later frames then find it in the loop.
  material.SetColor(PROPERTY, value);
}

}  // namespace

// The pellet count is tested before the fire mode, so a semi-automatic shotgun fades at 2 per
// second. From alpha 0.5 that takes 0.25 s, against about 0.14 s at 3.5 and 0.08 s at 6.5.
float WeaponShotEffects::FlashReduction(const WeaponBehaviour& weapon) {
  if (weapon.projectileCount > 1) return PELLETS_FADE;
  return weapon.semiAuto ? SEMI_FADE : AUTOMATIC_FADE;
}

// Without a muzzleFlash object nothing here happens, not even hiding the light. The mesh is left
// to StartMesh.
void WeaponShotEffects::Start(WeaponBehaviour& weapon) {
  if (!weapon.muzzleFlash) return;
  if (!weapon.FPmuzzleRenderer)
    weapon.FPmuzzleRenderer = weapon.muzzleFlash->GetInChildren<engine::MeshView>(true);
  if (engine::MeshView* fp = weapon.FPmuzzleRenderer.get())
    weapon.muzzleFlashColor = fp->material().GetColor("_TintColor", fp->material().color);
  ShowRenderer(weapon.FPmuzzleRenderer.get(), false);
  ShowRenderer(weapon.TPmuzzleRenderer.get(), false);
  if (engine::Light* light = MuzzleLight(weapon)) light->SetEnabled(false);
  weapon.muzzleFlashReduction = FlashReduction(weapon);
}

// While the breath is held only the flash appears, in the water colour. In third person the light
// stays out but the smoke is still emitted.
void WeaponShotEffects::Flash(WeaponBehaviour& weapon, const ShotView& view,
                              engine::Random& random) {
  if (!weapon.muzzleFlash) return;
  if (!view.holdingBreath) {
    if (engine::Light* light = MuzzleLight(weapon); light && !view.thirdPerson) {
      light->intensity = LIGHT_INTENSITY;
      light->SetEnabled(true);
      lightStart_ = view.now;
    }
    if (engine::ParticleSource* smoke = MuzzleSmoke(weapon); smoke && weapon.useMuzzleSmoke) {
      engine::Color tint = weapon.muzzleSmokeColor;
      tint.a = weapon.muzzleSmokeAlpha;
      smoke->startColor = tint;
      smoke->transform().SetPosition(SmokePoint(weapon, view));
      // The emission rate serves as a particle count for one shot, rounded to the nearest whole
      // number.
      smoke->Emit(static_cast<int>(std::lround(smoke->emissionRate)), random);
    }
  }
  // This must be set before FlashRenderer is asked, because that returns this field first. Third
  // person falls back to the first-person renderer when it has none of its own.
  weapon.muzzleRendererComponent = view.thirdPerson && weapon.TPmuzzleRenderer
                                       ? weapon.TPmuzzleRenderer
                                       : weapon.FPmuzzleRenderer;
  engine::MeshView* renderer = FlashRenderer(weapon);
  if (!renderer) return;
  engine::Color color = view.holdingBreath ? view.waterFlashColor : engine::Color::White;
  flashAlpha_ = random.Range(FLASH_ALPHA_MIN, FLASH_ALPHA_MAX);
  color.a = flashAlpha_;
  // Fade rewrites the material from this stored colour, changing only its alpha.
  weapon.muzzleFlashColor = color;
  renderer->material().color = color;
  renderer->material().SetColor("_TintColor", color);
  renderer->object().SetShown(true);
  Transform& t = renderer->transform();
  glm::vec3 angles = t.localEulerAngles();
  // Only the roll is replaced, so successive flashes look different while still facing the same
  // way.
  angles.z = random.Range(0.0f, 360.0f);
  t.SetLocalEulerAngles(angles);
}

void WeaponShotEffects::Fade(WeaponBehaviour& weapon, float frameTime, double now) {
  if (engine::MeshView* renderer = FlashRenderer(weapon);
      renderer && renderer->object().selfShown()) {
    // At 6.5 per second a 0.02 s frame takes 0.13 off, so 0.5 becomes 0.37.
    flashAlpha_ = std::max(0.0f, flashAlpha_ - weapon.muzzleFlashReduction * frameTime);
    weapon.muzzleFlashColor.a = flashAlpha_;
    renderer->material().color = weapon.muzzleFlashColor;
    renderer->material().SetColor("_TintColor", weapon.muzzleFlashColor);
    if (flashAlpha_ <= 0) renderer->object().SetShown(false);
  }
  engine::Light* light = weapon.muzzleLightComponent.get();
  if (!light || !light->enabled()) return;
  // The light keeps full intensity until muzzleLightDelay seconds after the shot; a new shot
  // restarts the wait.
  if (now - lightStart_ <= weapon.muzzleLightDelay) return;
  light->intensity = std::max(0.0f, light->intensity - weapon.muzzleLightReduction * frameTime);
  if (light->intensity <= 0) light->SetEnabled(false);
}

// Rest pose and colours are taken as they stand now, so call this before Roll or Shade has altered
// them. shaded_ and ownColors_ are filled in step and share an index.
void WeaponShotEffects::StartMesh(WeaponBehaviour& weapon) {
  SceneObject* mesh = weapon.weaponMesh.get();
  if (!mesh) {
    if (Transform* model = weapon.transform().FindChild("Model")) mesh = &model->object();
  }
  mesh_ = mesh;
  shaded_.clear();
  ownColors_.clear();
  if (!mesh) return;
  // Brings the angle into the signed range, so a rest roll of 350 is kept as -10.
  weapon.initialRollAngle = engine::DeltaAngle(0, mesh->transform().localEulerAngles().z);
  weapon.weaponMeshInitalPos = mesh->transform().localPosition();
  weapon.initialWeaponMeshScale = mesh->transform().localScale();
  for (engine::MeshView* view : mesh->GetAllInChildren<engine::MeshView>(true)) {
    if (view == weapon.ignoreMeshShading.get()) continue;
    shaded_.emplace_back(view);
    ownColors_.push_back(view->material().color);
  }
}

float WeaponShotEffects::RollTarget(const WeaponBehaviour& weapon, bool aimed, bool canBackstab,
                                    double now) {
  // A recent shot outranks both poses: with fireRate 0.1, a shot at 10.0 holds the target level
  // until 10.1.
  if (now - weapon.shootStartTime < weapon.fireRate) return 0;
  if (canBackstab) return weapon.backstabRoll;
  if (aimed && weapon.zoomIsBlock) return weapon.blockRoll;
  return 0;
}

void WeaponShotEffects::Roll(WeaponBehaviour& weapon, const RollView& view) {
  // A paused frame leaves the smoothing and the mesh as they were.
  if (view.frameTime <= 0) return;
  weapon.weapRollAmt = RollTarget(weapon, view.aimed, view.canBackstab, view.now);
  weapon.weapRollAmtSmoothed =
      engine::DampDegrees(weapon.weapRollAmtSmoothed, weapon.weapRollAmt, weapon.rollAngleVel,
                          ROLL_SMOOTH, view.frameTime);
  // Moves at most 7 units per second, so going from 0 to full strafe takes about 0.14 s.
  weapon.strafeSmoothed =
      engine::StepTowards(weapon.strafeSmoothed, view.strafeInput, 7 * view.smoothFrameTime);
  // An absolute roll, not a step. With rest -10, pose 30, full strafe at strafeRoll 3 and the rest
  // 0, it is -10 + 30 - 3 = 17.
  weapon.rollRot = weapon.initialRollAngle + weapon.weapRollAmtSmoothed +
                   view.sightsSide * weapon.rollSwayAmt + view.pivotRoll -
                   weapon.strafeSmoothed * weapon.strafeRoll - view.bobRoll + view.swayRoll;
  SceneObject* mesh = mesh_.get();
  if (!mesh) return;
  Transform& t = mesh->transform();
  // Rolling about the muzzle also shifts the mesh's position, so aiming brings it slowly back to
  // its rest place.
  if (view.aimed && !weapon.zoomIsBlock)
    t.SetLocalPosition(engine::StepTowards(t.localPosition(), weapon.weaponMeshInitalPos,
                                           0.05f * view.smoothFrameTime));
  glm::vec3 through =
      weapon.muzzleFlash ? weapon.muzzleFlash->transform().position() : t.position();
  if (!weapon.muzzleFlash && weapon.shotOrigin) through = weapon.shotOrigin->transform().position();
  // Turns only by what is missing, the short way round: a mesh at 350 heading for 10 turns 20
  // degrees, not -340.
  weapon.rollNeutralAngle = engine::DeltaAngle(meshRoll_.Of(t), weapon.rollRot);
  TurnAbout(t, through, t.forward(), weapon.rollNeutralAngle);
}

// With shadeWeapon off the colour still eases back to white. With it on but no sun object, the
// colours stay as they are.
void WeaponShotEffects::Shade(WeaponBehaviour& weapon, double now, float smoothFrameTime,
                              const std::function<bool()>& sunBlocked) {
  if (!weapon.shadeWeapon) {
    weapon.shaded = false;
    ApplyShade(smoothFrameTime, engine::Color::White, false, weapon);
    return;
  }
  if (!weapon.sunLightObj) return;
  if (now - weapon.lastUpdate >= weapon.updateInterval) {
    weapon.lastUpdate = now;
    // In manual mode sunBlocked is not asked, and shaded keeps whatever value it was given.
    if (!weapon.manualShadingMode) weapon.shaded = sunBlocked();
  }
  if (weapon.shaded)
    ApplyShade(smoothFrameTime, weapon.shadeColor, true, weapon);
  else
    ApplyShade(smoothFrameTime, engine::Color::White, false, weapon);
}

void WeaponShotEffects::ApplyShade(float smoothFrameTime, engine::Color target, bool onlyWhileAbove,
                                   WeaponBehaviour& weapon) {
  engine::Color& c = weapon.smoothedColor;
  // Darkening compares red alone and stops once red is down to the target. Each step covers a
  // share of the remaining gap: a 0.02 s frame takes 10%, so 1 heading for 0.5 becomes 0.95.
  if (!onlyWhileAbove || c.r > target.r) c = engine::Lerp(c, target, SHADE_EASE * smoothFrameTime);
  for (std::size_t i = 0; i < shaded_.size(); ++i) {
    engine::MeshView* view = shaded_[i].get();
    // A renderer that is gone is skipped rather than erased, which keeps the indices matched to
    // ownColors_.
    if (!view) continue;
    const engine::Color own = ownColors_[i];
    engine::Material& material = view->material();
    // Multiplies the recorded colour, not the current one, so the shade does not build up over
    // frames: 0.8 under a shade of 0.5 stays 0.4.
    material.color = {own.r * c.r, own.g * c.g, own.b * c.b, own.a};
    WriteShadeColor(material, c);
  }
}

glm::vec3 WeaponShotEffects::SmokePoint(const WeaponBehaviour& weapon, const ShotView& view) const {
  if (view.thirdPerson && weapon.thirdPersonSmokePos)
    return weapon.thirdPersonSmokePos->transform().position();
  const glm::vec3& o = weapon.muzzleSmokeOffset;
  glm::vec3 point = view.cameraPosition + view.cameraForward * weapon.smokeForward +
                    weapon.weaponLookDirection * o.z;
  // Aiming drops the sideways and upward offsets, leaving the smoke on the line of sight.
  if (!view.aimed) point += view.cameraRight * o.x + view.cameraUp * o.y;
  return point;
}

// Unlike the smoke, tracers keep their full offset while aimed and have no separate third-person
// point.
glm::vec3 WeaponShotEffects::TracerStart(const WeaponBehaviour& weapon,
                                         const ShotView& view) const {
  const glm::vec3& o = weapon.tracerOffset;
  return view.cameraPosition + view.cameraRight * o.x + view.cameraUp * o.y +
         view.cameraForward * weapon.smokeForward + weapon.weaponLookDirection * o.z;
}

}  // namespace qm::game
