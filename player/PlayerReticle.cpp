/*
 * Drives two HUD images, the crosshair and the hit marker, from the state of the player, the held
 * weapon and the camera. The flags, colours and image references live on PlayerCharacter, and
 * SetUp has to fill them before the per-frame steps can show anything. UpdateAlpha works out
 * reticleColor and UpdateReticle applies it with the aiming sprite, while crosshairTextureState
 * tells both which sprite is showing. Place then moves the two images to one viewport point. A
 * null image, weapon or camera is tolerated throughout.
 */
#include "player/PlayerReticle.h"

#include "engine/audio/SoundSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "player/CameraControl.h"
#include "player/IronSights.h"
#include "player/PlayerCharacter.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"
#include "player/WeaponPivot.h"
#include "session/SessionEvents.h"

namespace qm::game {

namespace {

void SetImageShown(engine::UiImage* image, bool shown) {
  if (image) image->SetEnabled(shown);
}

bool ThirdPerson(const PlayerCharacter& player) {
  const CameraControl* camera = player.CameraControlComponent.get();
  return camera && camera->thirdPersonActive;
}

}  // namespace

void PlayerReticle::SetUp(PlayerCharacter& player) {
  if (SceneObject* reticle = player.crosshairUiObj.get()) {
    player.crosshairUiImage = reticle->Get<engine::UiImage>();
    player.crosshairUiRect = reticle->Get<engine::UiRect>();
  }
  if (SceneObject* marker = player.hitmarkerUiObj.get()) {
    player.hitmarkerUiImage = marker->Get<engine::UiImage>();
    player.hitmarkerUiRect = marker->Get<engine::UiRect>();
  }
  engine::UiImage* reticle = player.crosshairUiImage.get();
  engine::UiImage* marker = player.hitmarkerUiImage.get();
  // An empty aimingReticle leaves the image with the sprite it already has.
  if (reticle && !player.aimingReticle.empty()) reticle->SetSprite(player.aimingReticle);
  if (marker) {
    if (!player.hitmarkerReticle.empty()) marker->SetSprite(player.hitmarkerReticle);
    marker->SetEnabled(false);
  }
  player.pickupReticleColor.a = PICKUP_ALPHA;
  // Has to be read before the zero-alpha write below, because UpdateAlpha uses this alpha as the
  // reticle's normal strength.
  if (reticle) player.initialReticleColor = reticle->color;
  if (!player.crosshairEnabled) {
    player.reticleColor.a = 0;
    if (reticle) reticle->color = player.reticleColor;
    if (marker) marker->color = player.reticleColor;
  } else {
    player.reticleColor.a = player.initialReticleColor.a;
    if (marker) marker->color = player.hitmarkerColor;
  }
}

void PlayerReticle::UpdateHitmarker(PlayerCharacter& player) {
  const double now = player.clock().time();
  engine::UiImage* marker = player.hitmarkerUiImage.get();
  // hitMarkerState makes the tick sound once per showing. A hit at 10.0 shows the marker until
  // 10.3; another at 10.2 moves the end to 10.5 without a second tick, since the flag is still
  // set.
  if (now - player.hitTime < HIT_MARKER_SECONDS) {
    const WeaponBehaviour* weapon = player.WeaponBehaviorComponent.get();
    const bool melee = weapon && (weapon->meleeSwingDelay != 0 || weapon->meleeActive);
    if (player.hitMarkerState || melee) return;
    SetImageShown(marker, true);
    if (engine::SoundSource* tick = player.hitmarkfx.get(); tick && !player.hitMarker.empty())
      tick->PlayOnce(player.hitMarker, 1);
    player.hitMarkerState = true;
  } else {
    player.hitMarkerState = false;
    SetImageShown(marker, false);
  }
}

void PlayerReticle::UpdateVisibility(PlayerCharacter& player) {
  const double now = player.clock().time();
  const WeaponBehaviour* weapon = player.WeaponBehaviorComponent.get();
  const IronSights* sights = player.Sights();
  const bool reloading = sights && sights->reloading;
  const bool zoomIsBlock = weapon && weapon->zoomIsBlock;
  const bool showsZoomed = weapon && weapon->showZoomedCrosshair;
  // Zooming hides the reticle unless the player aims freely with a weapon whose zoom is not a
  // block, or the weapon asks for a zoomed crosshair. Reloading hides it in all of these cases,
  // but third person overrides the whole result below.
  const bool show =
      !reloading && (!player.zoomed || (player.dzAiming && !zoomIsBlock) || showsZoomed);
  engine::UiImage* reticle = player.crosshairUiImage.get();
  if (show || ThirdPerson(player)) {
    const bool reloadDone = !weapon || weapon->bulletsToReload == weapon->bulletsPerClip ||
                            weapon->lastReloadEnded(now);
    // Failing this test does not hide the reticle, it only leaves it as it was. After a zoom that
    // stopped at 5.0 it comes back once the clock passes 5.2.
    if (now > player.aim.zoomStopTime + SHOW_AFTER_AIM_SECONDS && reloadDone) {
      player.crosshairVisibleState = true;
      SetImageShown(reticle, true);
    }
    return;
  }
  // Unarmed hands, and melee weapons whose zoom is not a block, keep whatever visibility they had.
  const bool keepsReticle =
      weapon && (weapon->unarmed || (weapon->meleeSwingDelay > 0 && !weapon->zoomIsBlock));
  if (keepsReticle) return;
  player.crosshairVisibleState = false;
  SetImageShown(reticle, false);
}

WeaponPivot* PlayerReticle::Pivot(PlayerCharacter& player) {
  if (!pivot_) pivot_ = player.engine().FindFirst<WeaponPivot>(true);
  return pivot_.get();
}

void PlayerReticle::UpdateAlpha(PlayerCharacter& player) {
  const WeaponBehaviour* weapon = player.WeaponBehaviorComponent.get();
  const WeaponPivot* pivot = Pivot(player);
  const float initial = player.initialReticleColor.a;
  float alpha = initial;
  if (!player.crosshairEnabled || (weapon && !weapon->showAimingCrosshair)) {
    alpha = 0;
  } else if (pivot && pivot->deadzoneZooming) {
    // Third person keeps the initial alpha. Otherwise a zoomed player gets 1, and an unzoomed one
    // the initial alpha with sway leading or 0 without it.
    if (!ThirdPerson(player)) alpha = player.zoomed ? 1 : (pivot->swayLeadingMode ? initial : 0);
  } else if (pivot && pivot->deadzoneLooking) {
    alpha = 1;
  }
  player.reticleColor.a = alpha;
  // While the pick-up sprite shows, reticleColor is still kept up to date but not applied, so the
  // pick-up colour survives until UpdateReticle(true) restores the aiming one.
  if (engine::UiImage* reticle = player.crosshairUiImage.get();
      reticle && !player.crosshairTextureState)
    reticle->color = player.reticleColor;
}

void PlayerReticle::UpdateReticle(PlayerCharacter& player, bool reticleType) {
  engine::UiImage* reticle = player.crosshairUiImage.get();
  if (reticleType) {
    if (reticle) {
      reticle->SetSprite(player.aimingReticle);
      reticle->color = player.reticleColor;
    }
    player.crosshairTextureState = false;
    session::ShowUseButton(false);
  } else {
    if (reticle) {
      reticle->SetSprite(player.pickupTex);
      reticle->color = player.pickupReticleColor;
    }
    player.crosshairTextureState = true;
    session::ShowUseButton(true);
  }
}

void PlayerReticle::Place(PlayerCharacter& player) {
  // Viewport coordinates run from 0 to 1, so this is the screen centre. It stands unless an armed
  // weapon is aimed freely, or raycastCrosshair is set, and there is a camera.
  glm::vec3 at{0.5f, 0.5f, 0};
  const WeaponBehaviour* weapon = player.WeaponBehaviorComponent.get();
  const SmoothLook* look = player.MouseLookComponent.get();
  engine::Camera* camera = engine::Camera::Main(player.engine());
  if (((look && look->dzAiming) || player.raycastCrosshair) && weapon && !weapon->unarmed &&
      camera) {
    const glm::vec3 from = camera->transform().position();
    auto& physics = player.engine().Service<engine::PhysicsWorld>();
    auto hit = physics.Raycast(from, weapon->weaponLookDirection, PLACEMENT_RAY,
                               static_cast<std::uint32_t>(player.rayMask));
    // A miss still needs a point to project, so one far along the weapon's direction is used.
    const glm::vec3 aimed = hit ? hit->point : from + weapon->weaponLookDirection * MISS_DISTANCE;
    at = camera->WorldToViewport(aimed);
  }
  player.camCrosshairPos = at;
  for (engine::UiRect* rect : {player.crosshairUiRect.get(), player.hitmarkerUiRect.get()}) {
    if (!rect) continue;
    // Equal anchors pin the rectangle to a single point instead of stretching it between two.
    rect->anchorMin = rect->anchorMax = glm::vec2(at.x, at.y);
  }
  player.hitmarkerColor.a = HIT_MARKER_ALPHA;
  if (engine::UiImage* marker = player.hitmarkerUiImage.get())
    marker->color = player.hitmarkerColor;
}

}  // namespace qm::game
