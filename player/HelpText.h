#pragma once
// The desktop help line "Press F1 for controls": shown from the start, it fades out over a
// second once the player has moved and fadeTime (5 s) has passed since the start, and stays
// hidden from then on. Times are scaled seconds.
#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class HelpText : public Component {
  QM_COMPONENT(HelpText, Component)
 public:
  static constexpr float MOVE_INPUT = 0.75f;  // stick or key input that counts as moving
  static constexpr double FADE_SECONDS = 1;

  engine::Color textColor = engine::Color::White;
  bool helpTextState = true;
  bool helpTextEnabled = false;
  double startTime = 0;
  bool initialHide = true;
  bool moveState = true;  // the player has not moved yet
  bool F1pressed = false;
  bool fadeState = false;  // faded out
  double moveTime = 0;
  float fadeTime = 5;
  Ref<SceneObject> playerObj;
  Ref<engine::UiText> uiTextComponent;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace qm::game
