#pragma once
// The popup that congratulates the player on a completed objective: it grows in with a smoothed
// scale, types its message (the session controller's typewriter, run on the popup), waits a
// second and hides itself, so the next objective opens it from scale 0 again. All in scaled
// time: it freezes while the game is paused.
#include <string>

#include "common/GameCommon.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class ObjectiveCompletePanel : public Component {
  QM_COMPONENT(ObjectiveCompletePanel, Component)
 public:
  Ref<engine::UiText> description;
  float typeCharacterOffset = 0.05f;  // seconds between typed characters
  std::string message;
  bool isScaling = false;
  float targetScale = 0;
  float currentScale = 0;
  float currentVelocity = 0;
  float timeToScale = 0.15f;  // seconds

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void InitPanel(int index);
  static bool IsApproximately(float a, float b, float tolerance) {
    return a - b < tolerance && b - a < tolerance;
  }
  void ResetPanel();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
};

}  // namespace qm::game
