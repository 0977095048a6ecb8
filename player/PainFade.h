#pragma once
// The red flash over the screen when the player is hurt. It starts at full strength and fades
// out over the fade length ÷ 1.15 of game time; the overlay then switches itself off, so
// showing it again replays it. The player shows the overlay and starts the fade.
#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class UiImage;
}

namespace qm::game {

class PainFade : public Component {
  QM_COMPONENT(PainFade, Component)
 public:
  static constexpr float FADE_SPEED = 1.15f;  // elapsed time runs this much faster than play

  Ref<engine::UiImage> image;  // the overlay's image; its own object's when empty

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Restarts the flash in color (its alpha is the flash's strength); fadeLength in scaled
  // seconds.
  void StartFade(engine::Color color, float fadeLength);
  Routine FadeIn(engine::Color color, float fadeLength);
  engine::UiImage* Image();
};

}  // namespace qm::game
