#include "player/WeaponShotEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

namespace {

engine::MeshView* FlashRenderer(const WeaponBehaviour& weapon) {
  if (engine::MeshView* chosen = weapon.muzzleRendererComponent.get()) return chosen;
  if (engine::MeshView* fp = weapon.FPmuzzleRenderer.get()) return fp;
  return weapon.muzzleFlash ? weapon.muzzleFlash->GetInChildren<engine::MeshView>(true) : nullptr;
}

engine::Light* MuzzleLight(WeaponBehaviour& weapon) {
  if (!weapon.muzzleLightComponent && weapon.muzzleLightObj)
    weapon.muzzleLightComponent = weapon.muzzleLightObj->GetInChildren<engine::Light>(true);
  return weapon.muzzleLightComponent.get();
}

engine::ParticleSystem* MuzzleSmoke(WeaponBehaviour& weapon) {
  if (!weapon.muzzleSmokeComponent && weapon.muzzleSmokeParticles)
    weapon.muzzleSmokeComponent =
        weapon.muzzleSmokeParticles->GetInChildren<engine::ParticleSystem>(true);
  return weapon.muzzleSmokeComponent.get();
}

void ShowRenderer(engine::MeshView* renderer, bool shown) {
  if (renderer) renderer->object().SetShown(shown);
}

}  // namespace

float WeaponShotEffects::FlashReduction(const WeaponBehaviour& weapon) {
  if (weapon.projectileCount > 1) return PELLETS_FADE;
  return weapon.semiAuto ? SEMI_FADE : AUTOMATIC_FADE;
}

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

void WeaponShotEffects::Flash(WeaponBehaviour& weapon, const ShotView& view,
                              engine::Random& random) {
  if (!weapon.muzzleFlash) return;
  if (!view.holdingBreath) {
    if (engine::Light* light = MuzzleLight(weapon); light && !view.thirdPerson) {
      light->intensity = LIGHT_INTENSITY;
      light->SetEnabled(true);
      lightStart_ = view.now;
    }
    if (engine::ParticleSystem* smoke = MuzzleSmoke(weapon); smoke && weapon.useMuzzleSmoke) {
      engine::Color tint = weapon.muzzleSmokeColor;
      tint.a = weapon.muzzleSmokeAlpha;
      smoke->startColor = tint;
      smoke->transform().SetPosition(SmokePoint(weapon, view));
      smoke->Emit(static_cast<int>(std::lround(smoke->emissionRate)), random);
    }
  }
  weapon.muzzleRendererComponent = view.thirdPerson && weapon.TPmuzzleRenderer
                                       ? weapon.TPmuzzleRenderer
                                       : weapon.FPmuzzleRenderer;
  engine::MeshView* renderer = FlashRenderer(weapon);
  if (!renderer) return;
  engine::Color color = view.holdingBreath ? view.waterFlashColor : engine::Color::White;
  flashAlpha_ = random.Range(FLASH_ALPHA_MIN, FLASH_ALPHA_MAX);
  color.a = flashAlpha_;
  weapon.muzzleFlashColor = color;
  renderer->material().color = color;
  renderer->material().SetColor("_TintColor", color);
  renderer->object().SetShown(true);
  Transform& t = renderer->transform();
  glm::vec3 angles = t.localEulerAngles();
  angles.z = random.Range(0.0f, 360.0f);
  t.SetLocalEulerAngles(angles);
}

void WeaponShotEffects::Fade(WeaponBehaviour& weapon, float frameTime, double now) {
  if (engine::MeshView* renderer = FlashRenderer(weapon);
      renderer && renderer->object().selfShown()) {
    flashAlpha_ = std::max(0.0f, flashAlpha_ - weapon.muzzleFlashReduction * frameTime);
    weapon.muzzleFlashColor.a = flashAlpha_;
    renderer->material().color = weapon.muzzleFlashColor;
    renderer->material().SetColor("_TintColor", weapon.muzzleFlashColor);
    if (flashAlpha_ <= 0) renderer->object().SetShown(false);
  }
  engine::Light* light = weapon.muzzleLightComponent.get();
  if (!light || !light->enabled()) return;
  if (now - lightStart_ <= weapon.muzzleLightDelay) return;
  light->intensity = std::max(0.0f, light->intensity - weapon.muzzleLightReduction * frameTime);
  if (light->intensity <= 0) light->SetEnabled(false);
}

glm::vec3 WeaponShotEffects::SmokePoint(const WeaponBehaviour& weapon, const ShotView& view) const {
  if (view.thirdPerson && weapon.thirdPersonSmokePos)
    return weapon.thirdPersonSmokePos->transform().position();
  const glm::vec3& o = weapon.muzzleSmokeOffset;
  glm::vec3 point = view.cameraPosition + view.cameraForward * weapon.smokeForward +
                    weapon.weaponLookDirection * o.z;
  if (!view.aimed) point += view.cameraRight * o.x + view.cameraUp * o.y;
  return point;
}

glm::vec3 WeaponShotEffects::TracerStart(const WeaponBehaviour& weapon,
                                         const ShotView& view) const {
  const glm::vec3& o = weapon.tracerOffset;
  return view.cameraPosition + view.cameraRight * o.x + view.cameraUp * o.y +
         view.cameraForward * weapon.smokeForward + weapon.weaponLookDirection * o.z;
}

}  // namespace qm::game
