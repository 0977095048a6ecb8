#pragma once
// A HUD readout of one of the player's numbers ("Health : 90"): the player writes the value to
// show, the text is redrawn only when it changes. A shadow copy under the text shows the same
// value. Each kind gives its label and keeps its own field names in scene files.
#include <string_view>

#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class StatText : public Component {
  QM_COMPONENT(StatText, Component)
 public:
  float value = 0;          // the value to show
  float shownValue = -512;  // the value shown; never a real value, so the first frame draws
  engine::Color textColor = engine::Color::White;
  Ref<engine::UiText> text;

 protected:
  explicit StatText(std::string_view label) : label_(label) {}
  void OnStart() override;
  void OnFrame() override;
  // The number written for a value.
  virtual float Displayed(float shown) const { return shown; }

 private:
  std::string_view label_;  // a literal of the derived class
};

}  // namespace qm::game
