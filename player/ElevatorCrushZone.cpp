/*
 * Kills on entry and re-arms on exit: both trigger handlers share fxPlayed, which blocks repeats,
 * and crushTime, which tells the exit handler how long ago the crush was.
 */
#include "player/ElevatorCrushZone.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PooledSoundPlayer.h"

namespace qm::game {

void ElevatorCrushZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("squishSnd", squishSnd);
}

void ElevatorCrushZone::OnTriggerBegin(engine::Collider& other) {
  if (other.object().tag != "Player" || fxPlayed) return;
  PlayerCharacter* player = other.object().GetInParent<PlayerCharacter>();
  if (!player) return;
  player->ApplyDamage(player->maximumHitPoints + 1, nullptr, false);
  if (!squishSnd.empty()) {
    PooledSoundPlayer::PlayClipAt(squishSnd, player->transform().position(), 0.75f, 1, 1, 1, 500);
  }
  crushTime = clock().time();
  fxPlayed = true;
}

void ElevatorCrushZone::OnTriggerEnd(engine::Collider& other) {
  if (other.object().tag != "Player") return;
  // An exit within the first second leaves the zone disarmed until a later exit. After a crush at
  // 10.0, leaving at 10.5 changes nothing, while leaving at 11.2 re-arms it.
  if (clock().time() - crushTime > 1) fxPlayed = false;
}

QM_REGISTER_COMPONENT(ElevatorCrushZone)

}  // namespace qm::game
