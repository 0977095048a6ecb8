#pragma once
// The HUD's thirst readout ("Thirst : 90"): the player writes the value to show, the text is
// redrawn only when it changes. A shadow copy under the text shows the same value.
#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class ThirstText : public Component {
  QM_COMPONENT(ThirstText, Component)
 public:
  float thirstGui = 0;        // the value to show
  float oldThirstGui = -512;  // the value shown; never a real value, so the first frame draws
  engine::Color textColor = engine::Color::White;
  Ref<engine::UiText> uiTextComponent;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace qm::game
