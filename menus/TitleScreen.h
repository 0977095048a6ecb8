#pragma once
// A title screen's start button: shows the loading cover and loads the main menu at once (not
// in the background); the title scene is replaced at the end of the frame.
#include "common/GameCommon.h"

namespace qm::game {

class TitleScreen : public Component {
  QM_COMPONENT(TitleScreen, Component)
 public:
  Ref<SceneObject> loadingScreen;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void startGameOnClick();
};

}  // namespace qm::game
