/*
 * Turns the held aim request into the player's zoomed flag, using one latch for the press and one
 * for the release so that each acts once. Anything that forbids aiming counts as a release, even
 * with the button still down.
 */
#include "player/PlayerAim.h"

#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/MotorState.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

float PlayerAim::ZoomDelayFor(int zoomMode) {
  switch (zoomMode) {
    case 0:
      return 0;
    case 1:
      return 999;
    default:
      return 0.4f;
  }
}

void PlayerAim::Update(PlayerCharacter& player) {
  SceneObject& owner = player.object();
  InputControl* input =
      player.InputComponent ? player.InputComponent.get() : owner.Get<InputControl>();
  IronSights* sights = player.Sights();
  PlayerMotor* motor =
      player.FPSWalkerComponent ? player.FPSWalkerComponent.get() : owner.Get<PlayerMotor>();
  WeaponBehaviour* weapon = player.WeaponBehaviorComponent.get();
  MotorState m = ReadMotor(motor);
  double now = player.clock().time();
  float scale = player.clock().timeScale();

  // 3.
  zoomDelay = ZoomDelayFor(sights ? sights->zoomMode : 2);
  // 5.
  bool zoomHold = input && input->zoomHold;
  bool canZoom = weapon ? weapon->canZoom : false;
  bool reloading = sights && sights->reloading;
  // While blockState is set the aim is refused; only letting go of the button clears it here.
  if (zoomHold && canZoom && !player.blockState && !reloading && !m.proneMove && !m.hideWeapon) {
    if (!zoomStartState) {
      zoomStart = now;
      zoomStartState = true;
      zoomEndState = false;
      // The limit follows the time scale because both times are scaled: 0.4 at half speed is 0.2
      // game seconds.
      if (zoomEnd - now < zoomDelay * scale) player.zoomed = !player.zoomed;
    }
  } else {
    if (!zoomHold) player.blockState = false;
    // In mode 2 at normal speed, a press at 10.0 released at 10.2 keeps the flipped aim, while one
    // released at 10.5 drops it.
    if (!zoomEndState) {
      zoomEnd = now;
      zoomEndState = true;
      zoomStartState = false;
      if (now - zoomStart > zoomDelay * scale) player.zoomed = false;
    }
  }
  // 6.
  if (m.proneMove) {
    player.zoomed = false;
    zoomEndState = true;
    zoomStartState = false;
  }
  // zoomBtnState lets zoomStopTime be stamped once per end of aim, not on each unaimed frame.
  if (!player.zoomed && !zoomBtnState) {
    zoomStopTime = now;
    zoomBtnState = true;
  }
  if (player.zoomed) zoomBtnState = false;
  // The motor walks at its aimed speed while aimed.
  if (motor) motor->zoomSpeed = player.zoomed;
}

}  // namespace qm::game
