#pragma once
// Shows the intro animation's object when its scene starts and records that the intro was
// played ("Animation" = "Played").
#include "common/GameCommon.h"

namespace qm::game {

class IntroAnimationPlayer : public Component {
  QM_COMPONENT(IntroAnimationPlayer, Component)
 public:
  static constexpr std::string_view animationKey = "Animation";

  Ref<SceneObject> Anim1;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnStart() override;
};

}  // namespace qm::game
