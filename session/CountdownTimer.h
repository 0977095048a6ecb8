#pragma once
// The countdown of the bomb and hostage levels, on the UI's timer object. Shown, it starts from
// totalTime whole seconds and counts down in scaled time (frozen while paused); once less than
// a second is left it calls its expiry, once: the bomb detonates or the hostages burn.
#include <string>

#include "common/GameCommon.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class GameController;

class CountdownTimer : public Component {
  QM_COMPONENT(CountdownTimer, Component)
 public:
  Ref<engine::UiText> timerText;
  int totalTime = 15;  // seconds
  float timeLeft = 0;  // seconds
  int tempTime = 0;
  int previousTime = 0;
  Ref<GameController> gc;
  std::string addtionalText;  // after " sec "
  bool detonateBomb = false;  // expiry detonates the bomb, else it burns the hostages

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  bool expired_ = false;
};

}  // namespace qm::game
