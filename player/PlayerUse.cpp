/*
 * Turns the use button and a ray from the camera into pickups, orders to NPCs and the HUD prompt.
 * Update works in a fixed order: Latch notes the button's edges, Blocked may skip the ray, the
 * ray's result goes to NothingInReach, OverUsable or OverOther, and the button state is stored
 * last. The order matters because Latch needs lastHit_ from the frame before, and the handlers
 * compare the old pickUpBtnState with the button as it is now. The chosen sprite is left in the
 * player's pickupTex, which PlayerReticle displays.
 */
#include "player/PlayerUse.h"

#include "common/EnemyLink.h"
#include "common/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "player/AmmoPickup.h"
#include "player/CameraControl.h"
#include "player/HealthPickup.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "player/WeaponPickup.h"
#include "session/GamePrefs.h"
#include "session/SessionEvents.h"

namespace qm::game {

namespace {

const std::string& OrDefault(const std::string& own, const std::string& fallback) {
  return own.empty() ? fallback : own;
}

// pickUpBtnState is true when the button was up at the end of the last Update, so together with a
// held button it is true for the first frame of a press.
bool FreshPress(const PlayerCharacter& player) {
  const InputControl* input = player.InputComponent.get();
  return player.pickUpBtnState && input && input->useHold;
}

void CancelSprint(PlayerCharacter& player) {
  if (PlayerMotor* motor = player.FPSWalkerComponent.get()) motor->cancelSprint = true;
}

}  // namespace

void PlayerUse::Latch(PlayerCharacter& player) {
  const InputControl* input = player.InputComponent.get();
  const bool held = input && input->useHold;
  const double now = player.clock().time();
  if (held && !player.useState) {
    player.usePressTime = now;
    // This frame's ray has not been cast yet, so the press is tied to what the last cast met.
    player.objToPickup = lastHit_;
    player.useState = true;
  } else if (!held && player.useState) {
    player.useReleaseTime = now;
    player.useState = false;
    player.pressButtonUpState = false;
  }
}

bool PlayerUse::Blocked(const PlayerCharacter& player) const {
  const double now = player.clock().time();
  const IronSights* sights = player.Sights();
  const WeaponBehaviour* weapon = player.WeaponBehaviorComponent.get();
  const PlayerWeapons* weapons = player.PlayerWeaponsComponent.get();
  const PlayerMotor* motor = player.FPSWalkerComponent.get();
  if (sights && sights->reloading) return true;
  if (weapon && !weapon->lastReloadEnded(now)) return true;
  if (weapons && weapons->switching) return true;
  if (!motor) return false;
  // Moving forward while able to run blocks use, and so do the moments after a sprint: one that
  // stopped at 20.0 blocks until 20.4.
  return motor->holdingObject || (motor->canRun && motor->inputY > 0) ||
         now - motor->sprintStopTime < AFTER_SPRINT_SECONDS;
}

void PlayerUse::AimingReticleBack(PlayerCharacter& player) {
  // The test keeps the sprite change and the use-button event from being repeated on every frame
  // without a target.
  if (player.crosshairTextureState) player.UpdateReticle(true);
}

void PlayerUse::Update(PlayerCharacter& player) {
  // 10.
  Latch(player);
  // 11.
  if (Blocked(player)) {
    // No ray is cast on a blocked frame, so an earlier reading must not linger here. lastHit_ is
    // left as it was.
    player.canBackstab = false;
    AimingReticleBack(player);
  } else {
    // 12.
    engine::Camera* camera = engine::Camera::Main(player.engine());
    const WeaponBehaviour* weapon = player.WeaponBehaviorComponent.get();
    const CameraControl* view = player.CameraControlComponent.get();
    const PlayerMotor* motor = player.FPSWalkerComponent.get();
    if (camera) {
      const Transform& eye = camera->transform();
      const bool thirdPerson = view && view->thirdPersonActive;
      const glm::vec3 direction =
          thirdPerson || !weapon ? eye.forward() : weapon->weaponLookDirection;
      // In third person the ray starts beyond the camera's distance, so nothing between the camera
      // and that point is hit. Distances of 2 and 1 put the start 3.5 m ahead of the camera.
      const glm::vec3 from =
          thirdPerson ? eye.position() + eye.forward() * (view->zoomDistance +
                                                          view->currentDistance + BEHIND_CAMERA)
                      : eye.position();
      const float reach =
          player.reachDistance + (motor ? motor->playerHeightMod : 0.0f) + EXTRA_REACH;
      auto& physics = player.engine().Service<engine::PhysicsWorld>();
      auto hit =
          physics.Raycast(from, direction, reach, static_cast<std::uint32_t>(player.rayMask));
      if (!hit) {
        lastHit_.Reset();
        lookedAtPack_.Reset();
        NothingInReach(player, eye.position(), direction);
      } else {
        lastHit_ = hit->collider;
        SceneObject& struck = *hit->object;
        const EnemyLink::NpcUnderSights npc = struck.layer() == layer::CHARACTERS
                                                  ? EnemyLink::Npc(struck)
                                                  : EnemyLink::NpcUnderSights{};
        player.canBackstab = weapon && weapon->meleeSwingDelay > 0 && npc.found &&
                             npc.playerIsBehind && npc.health > 0;
        player.AIComponent = npc.found ? &struck : nullptr;
        if (struck.tag == "Usable") {
          OverUsable(player, *hit->collider);
        } else {
          lookedAtPack_.Reset();
          OverOther(player, struck, npc);
        }
      }
    }
  }
  // 13.
  const InputControl* input = player.InputComponent.get();
  // This runs on blocked frames too. A press begun during a reload is therefore no longer fresh
  // when the block ends, and gives no order.
  player.pickUpBtnState = !(input && input->useHold);
}

void PlayerUse::NothingInReach(PlayerCharacter& player, glm::vec3 from, glm::vec3 direction) {
  player.canBackstab = false;
  AimingReticleBack(player);
  const double now = player.clock().time();
  if (now - player.moveCommandedTime <= COMMAND_SECONDS) return;
  // Only a fresh press gives the order, so the long ray waits for one. Skipping it leaves the
  // physics world as it was: the reach ray just before brought it up to date.
  if (!FreshPress(player)) return;
  auto& physics = player.engine().Service<engine::PhysicsWorld>();
  auto ground =
      physics.Raycast(from, direction, GROUND_RAY, static_cast<std::uint32_t>(player.rayMask));
  // A press aimed at anything but the world layer gives no order and does not start the wait
  // before the next one.
  if (!ground || ground->object->layer() != layer::WORLD) return;
  EnemyLink::MoveFollowers(player.engine(), ground->point);
  player.moveCommandedTime = now;
  player.pickUpBtnState = false;
}

void PlayerUse::OverUsable(PlayerCharacter& player, engine::Collider& collider) {
  const double now = player.clock().time();
  SceneObject& usable = collider.object();
  // 1. A tap released over the same object.
  if (player.pickUpBtnState && player.usePressTime - player.useReleaseTime < TAP_SECONDS &&
      now < player.usePressTime + TAP_SECONDS && player.objToPickup.get() == &collider) {
    // For a press at 10.0 and a release at 10.2, pickUpBtnState is still false on the release
    // frame. On the next, say at 10.22, it is true and 10.22 < 10.4, so the messages go out. Held
    // until 10.5, the same press sends nothing.
    usable.SendUp("PickUpItem", engine::Arg(&player.object()));
    usable.SendUp("ActivateObject");
    player.pickUpBtnState = false;
    CancelSprint(player);
    // Update sets pickUpBtnState again at its end, so that flag alone would not stop a repeat. A
    // press time of -8 fails the time test for a clock that starts at 0, and clearing the object
    // fails the other one.
    player.usePressTime = -8;
    player.objToPickup.Reset();
  }
  // 2.
  const InputControl* input = player.InputComponent.get();
  // While the button is down the earlier sprite stays, and the taking of a health pack by look
  // inside ChooseIcon waits as well.
  if (!(input && input->useHold)) ChooseIcon(player, usable);
  // 3.
  player.UpdateReticle(false);
}

void PlayerUse::ChooseIcon(PlayerCharacter& player, SceneObject& usable) {
  if (auto* pickup = usable.GetInParent<WeaponPickup>()) {
    session::SetUseButtonIcon(player.weaponSprite);
    const PlayerWeapons* weapons = player.PlayerWeaponsComponent.get();
    const WeaponBehaviour* given = weapons ? weapons->WeaponAt(pickup->weaponNumber) : nullptr;
    const std::string& own = OrDefault(pickup->weaponPickupReticle, player.pickupReticle);
    // The carried case comes first, so a weapon the player already has never shows the swap
    // sprite. With 2 of 2 weapons carried, a new one that counts towards the total shows it if
    // useSwapReticle is set.
    if (given && (given->haveWeapon || given->dropWillDupe)) {
      player.pickupTex = pickup->removeOnUse ? own : player.noPickupReticle;
    } else if (weapons && given && weapons->totalWeapons == weapons->maxWeapons &&
               given->addsToTotalWeaps && player.useSwapReticle) {
      player.pickupTex = player.swapReticle;
    } else {
      player.pickupTex = own;
    }
    return;
  }
  if (auto* pack = usable.GetInParent<HealthPickup>()) {
    if (GamePrefs::GetStringGameKeyValue(GamePrefs::gameModeKey) == "Zombies") {
      // Taken by looking at it, once per look: a full-health player hears the full sound once.
      if (lookedAtPack_.get() != &pack->object()) {
        // Remembered while the ray stays on the pack, so the message is not sent every frame.
        // Update forgets it when the ray meets nothing or something not usable.
        lookedAtPack_ = &pack->object();
        usable.SendUp("PickUpItem", engine::Arg(&player.object()));
      }
    } else {
      session::SetUseButtonIcon(player.radarSprite);
    }
    player.pickupTex = OrDefault(pack->healthPickupReticle, player.pickupReticle);
    return;
  }
  lookedAtPack_.Reset();
  if (auto* ammo = usable.GetInParent<AmmoPickup>()) {
    session::SetUseButtonIcon(
        ammo->weaponNumber == AmmoPickup::GRENADE_WEAPON ? player.grenadeSprite : player.amoSprite);
    player.pickupTex = OrDefault(ammo->ammoPickupReticle, player.pickupReticle);
    return;
  }
  player.pickupTex = player.pickupReticle;
}

void PlayerUse::OverOther(PlayerCharacter& player, SceneObject& struck,
                          const EnemyLink::NpcUnderSights& npc) {
  // Sweeping over something not usable during a tap cancels the tap, even if the ray returns to
  // the first object before the release.
  player.objToPickup.Reset();
  if (struck.layer() == layer::CHARACTERS) {
    if (npc.found && npc.faction == 1 && npc.followOnUse && npc.brainEnabled) {
      player.pickupTex = player.pickupReticle;
      player.UpdateReticle(false);
      if (FreshPress(player)) {
        EnemyLink::CommandNpc(struck);
        player.pickUpBtnState = false;
        CancelSprint(player);
      }
      return;
    }
  }
  AimingReticleBack(player);
}

}  // namespace qm::game
