/*
 * Looks up two scene components once when the scene object starts and keeps references to them for
 * others.
 */
#include "session/KeyboardControllerStub.h"

#include "session/GameController.h"
#include "session/TouchInputController.h"

namespace qm::game {

void KeyboardControllerStub::OnStart() {
  controller = engine().FindFirst<GameController>();
  mbController = engine().FindFirst<TouchInputController>();
}

QM_REGISTER_COMPONENT(KeyboardControllerStub)

}  // namespace qm::game
