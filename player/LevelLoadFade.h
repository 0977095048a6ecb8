#pragma once
// The full-screen fade of the gameplay scene: a fade from a colour into the level once the
// scene has run 0.8 s, and a fade out to a colour that then reloads the scene (the restart).
// It lives on the overlay object (physics layer 14, kept out of the game's rays); the player
// wires it and starts the opening fade.
#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::engine {
class UiImage;
}

namespace qm::game {

class LevelLoadFade : public Component {
  QM_COMPONENT(LevelLoadFade, Component)
 public:
  static constexpr float FADE_IN_WAIT = 0.8f;       // scaled seconds of the scene before a fade-in
  static constexpr float HIDE_AFTER_RELOAD = 1.0f;  // scaled seconds

  Ref<SceneObject> overlay;    // its own object when empty
  Ref<engine::UiImage> image;  // the overlay's image

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // fadeLength in scaled seconds. fadeIn: from color to clear; otherwise from clear to color,
  // then the scene is loaded again.
  void FadeAndLoadLevel(engine::Color color, float fadeLength, bool fadeIn);
  void StopFades();
  Routine DoFadeIn(float fadeLength);
  Routine DoFadeOut(float fadeLength);

 private:
  SceneObject& Overlay();
  void SetAlpha(float alpha);
};

}  // namespace qm::game
