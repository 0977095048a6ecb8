#pragma once
// One panel of the illustrated intro. The panel's animation calls these by name at its frames:
// the black fades of the fader, the switch to the next panel, and its sounds. The last panel
// (no next) shows the loading screen and loads the scene "AgentIntro".
#include <string>
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class IntroSequenceStep : public Component {
  QM_COMPONENT(IntroSequenceStep, Component)
 public:
  static constexpr std::string_view INTRO_END_SCENE = "AgentIntro";

  Ref<SceneObject> Fader;  // carries a BlackFadeIn and a BlackFadeOut
  Ref<SceneObject> Next;   // the next panel, or none
  Ref<SceneObject> Parent;
  Ref<SceneObject> loadingScreen;
  std::vector<std::string> Sounds;  // clip names, played by index

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void Fade_In();
  void Fade_Out();
  void Change_Anim();
  void Play_Sound(int S_Num);

 private:
  void EnableFade(std::string_view on, std::string_view off);
};

}  // namespace qm::game
