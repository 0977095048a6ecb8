#pragma once
// A panel element that fades in to its designed opacity each time its object is switched on:
// the image on the object, or else its text. The designed opacity is the alpha the graphic
// had when the object was first switched on, so a panel switched off in mid-fade and on again
// still reaches its full design instead of the faint alpha it was left at.
#include "common/GameCommon.h"

namespace qm::engine {
class UiGraphic;
}

namespace qm::game {

class UIFadeIn : public Component {
  QM_COMPONENT(UIFadeIn, Component)
 public:
  static constexpr float FADE_RATE = 0.9f;  // alpha per second of game time

  float targetAlpha = 1;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;

 private:
  Ref<engine::UiGraphic> graphic_;
  bool targetTaken_ = false;
};

}  // namespace qm::game
