#pragma once
// Widens a menu background by a quarter on very wide screens (wider than about 2.16 : 1), so
// it still reaches both sides; the height is left as it is.
#include "common/GameCommon.h"

namespace qm::engine {
class UiRect;
}

namespace qm::game {

class BackgroundAspectFix : public Component {
  QM_COMPONENT(BackgroundAspectFix, Component)
 public:
  static constexpr float WIDENING = 1.25f;

  Ref<engine::UiRect> rect;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnStart() override;
};

}  // namespace qm::game
