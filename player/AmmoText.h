#pragma once
// One of the held weapon's ammunition texts on the HUD (the text or its shadow): the weapon
// writes its rounds in the clip, its reserve and whether it reloads every frame, and the text
// is redrawn only when a number changed: "Ammo : 30 / 150", or "Ammo : 150" for a weapon
// without a clip.
#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class AmmoText : public Component {
  QM_COMPONENT(AmmoText, Component)
 public:
  static constexpr int NOTHING_SHOWN = -512;

  int ammoGui = 0;   // rounds in the clip
  int ammoGui2 = 0;  // reserve
  bool showMags = true;
  int oldAmmo = NOTHING_SHOWN;
  int oldAmmo2 = NOTHING_SHOWN;
  engine::Color textColor = engine::Color::White;
  Ref<engine::UiText> uiTextComponent;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
  void OnFrame() override;
};

}  // namespace qm::game
