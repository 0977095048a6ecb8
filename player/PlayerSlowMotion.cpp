/*
 * Moves the clock's time scale a little each frame towards bulletTimeSpeed or back to 1, with
 * bullettimefxstate remembering whether the entry sound and move speed have been applied.
 */
#include "player/PlayerSlowMotion.h"

#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"

namespace qm::game {

void PlayerSlowMotion::Update(PlayerCharacter& player) {
  if (!player.allowBulletTime) return;
  engine::Clock& clock = player.clock();
  const float scale = clock.timeScale();
  for (engine::SoundSource* source : {player.otherfx.get(), player.hitmarkfx.get()})
    if (source) source->pitch = scale;
  // Shrinking the step with the scale keeps the number of physics steps per real second: 0.02 at
  // scale 0.5 becomes 0.01.
  if (scale > 0 && !player.restarting) clock.SetPhysicsStep(player.initialFixedTime * scale);
  // A pause (time scale 0) belongs to the pause: this frame's step still has the time of the
  // frame before it, and easing would undo the pause.
  if (scale == 0) return;
  const float step = EASE_PER_SECOND * clock.frameTime();
  PlayerMotor* motor = player.FPSWalkerComponent.get();
  if (player.bulletTimeActive) {
    if (!player.bullettimefxstate) {
      if (player.otherfx && !player.enterBulletTimeFx.empty())
        player.otherfx->PlayOnce(player.enterBulletTimeFx, 1);
      if (motor) motor->moveSpeedMult = player.sloMoMoveSpeed;
      player.bullettimefxstate = true;
    }
    clock.SetTimeScale(engine::StepTowards(scale, player.bulletTimeSpeed, step));
    return;
  }
  if (player.bullettimefxstate) {
    if (player.otherfx && !player.exitBulletTimeFx.empty())
      player.otherfx->PlayOnce(player.exitBulletTimeFx, 1);
    if (motor) motor->moveSpeedMult = 1;
    player.bullettimefxstate = false;
  }
  // At 0.9 the gap of 0.1 still eases; at 0.96 the gap of 0.04 snaps, as does a scale above 1,
  // where the gap is negative.
  if (1 - std::abs(scale) > SNAP_WITHIN) {
    clock.SetTimeScale(engine::StepTowards(scale, 1, step));
  } else {
    clock.SetTimeScale(1);
  }
}

}  // namespace qm::game
