#pragma once
// The HUD's health readout ("Health : 90"): the player writes the value to show, the text is
// redrawn only when it changes. A shadow copy under the text shows the same value.
#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class HealthText : public Component {
  QM_COMPONENT(HealthText, Component)
 public:
  float healthGui = 0;        // the value to show
  float oldHealthGui = -512;  // the value shown; never a real value, so the first frame draws
  engine::Color textColor = engine::Color::White;
  bool showNegativeHP = true;  // false shows "Health : 0" for a negative value
  Ref<engine::UiText> guiTextComponent;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace qm::game
