#pragma once
// The gameplay scene's keyboard-control placeholder: finds the session controller and the touch
// input glue when it starts, and does nothing else.
#include "common/GameCommon.h"

namespace qm::game {

class GameController;
class TouchInputController;

class KeyboardControllerStub : public Component {
  QM_COMPONENT(KeyboardControllerStub, Component)
 public:
  Ref<GameController> controller;
  Ref<TouchInputController> mbController;

 protected:
  void OnStart() override;
};

}  // namespace qm::game
