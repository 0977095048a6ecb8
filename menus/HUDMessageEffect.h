#pragma once
// A HUD notice (the head-shot notice) that rises and fades each time its object is switched
// on, then switches itself off so its owner can replay it by switching it on again. It plays
// the sound on its object, if there is one, as it comes on. Positions are the notice's local
// offset in canvas units; times are game time: transparent after about 0.77 s, off after about
// 1.44 s.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

class HUDMessageEffect : public Component {
  QM_COMPONENT(HUDMessageEffect, Component)
 public:
  static constexpr glm::vec3 START_POSITION{0, 50, 0};
  static constexpr glm::vec3 RISE_TARGET{0, 150, 0};
  static constexpr float RISE_FACTOR = 1.6f;  // share of the way per second
  static constexpr float FADE_RATE = 1.3f;    // alpha per second
  static constexpr float END_HEIGHT = 140;

 protected:
  void OnEnabled() override;

 private:
  Routine RiseAndFade(Ref<engine::UiText> text);
  glm::vec3 LocalPosition() const;
  void SetLocalPosition(glm::vec3 position);
};

}  // namespace qm::game
