#pragma once
// The player's use action, owned by PlayerCharacter: the use button's press and release, and the
// use ray from the camera that finds what can be used ahead. Over a pickup or usable object
// (tagged "Usable") it shows the pick-up reticle and the HUD's use button with the pickup's
// icon, and a short tap of the button (under 0.4 s, released over the same object) sends it
// "PickUpItem" with the player and "ActivateObject" the frame after the release. Over a
// friendly NPC that follows on use, a fresh press tells it to follow or stay; with nothing in
// reach, a fresh press on the ground ahead sends the followers there (at most every 0.5 s).
// It also tells whether a melee weapon faces an unaware NPC's back (canBackstab). In the zombie
// mode a health pack is taken by looking at it, once per look. Times are scaled seconds.
#include "common/EnemyLink.h"
#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class PlayerCharacter;

class PlayerUse {
 public:
  static constexpr double TAP_SECONDS = 0.4;
  static constexpr double COMMAND_SECONDS = 0.5;
  static constexpr double AFTER_SPRINT_SECONDS = 0.4;
  static constexpr float EXTRA_REACH = 10;      // metres beyond reachDistance
  static constexpr float GROUND_RAY = 500;      // metres, the followers' move order
  static constexpr float BEHIND_CAMERA = 0.5f;  // metres past the third-person camera's distance

  // Steps 10 to 13 of the player's frame.
  void Update(PlayerCharacter& player);

 private:
  void Latch(PlayerCharacter& player);
  bool Blocked(const PlayerCharacter& player) const;
  void NothingInReach(PlayerCharacter& player, glm::vec3 from, glm::vec3 direction);
  void OverUsable(PlayerCharacter& player, engine::Collider& collider);
  void ChooseIcon(PlayerCharacter& player, SceneObject& usable);
  // npc: what the use ray's reading found of an NPC on struck (nothing off the characters'
  // layer), read once for the frame.
  void OverOther(PlayerCharacter& player, SceneObject& struck,
                 const EnemyLink::NpcUnderSights& npc);
  void AimingReticleBack(PlayerCharacter& player);

  Ref<engine::Collider> lastHit_;  // what the use ray met last frame
  Ref<SceneObject> lookedAtPack_;  // the health pack a zombie-mode look has taken already
};

}  // namespace qm::game
