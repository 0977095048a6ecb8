/*
 * Casts one ray per call and turns its result into the trigger state that the weapon code can read
 * from InputControl.
 */
#include "player/AutoFire.h"

#include "common/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "player/WeaponBehaviour.h"
#include "session/GamePrefs.h"

namespace qm::game {

void UpdateAutoFire(PlayerCharacter& player) {
  // Leaves before touching fireHold, so the button's own value survives.
  if (GamePrefs::GetStringGameKeyValue("isManualShoot") == "YES") return;
  InputControl* input = player.InputComponent.get();
  if (!input) return;
  const CameraControl* view = player.CameraControlComponent.get();
  engine::Camera* camera = engine::Camera::Main(player.engine());
  if (!camera || (view && view->thirdPersonActive)) {
    // Releases the trigger explicitly; otherwise a hold from an earlier frame would last.
    input->fireHold = false;
    return;
  }
  const WeaponBehaviour* weapon = player.WeaponBehaviorComponent.get();
  const Transform& eye = camera->transform();
  const glm::vec3 aim = weapon ? weapon->weaponLookDirection : eye.forward();
  auto hit = player.engine().Service<engine::PhysicsWorld>().Raycast(
      eye.position(), aim, AUTO_FIRE_RANGE, static_cast<std::uint32_t>(player.bulletMask));
  player.hit3 = hit ? hit->collider : nullptr;
  // The nearest collider decides: a wall in front of a character gives false.
  input->fireHold = hit && hit->object->layer() == layer::CHARACTERS;
}

}  // namespace qm::game
