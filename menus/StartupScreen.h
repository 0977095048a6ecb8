#pragma once
// The game's first screen. Its play control writes the first-run defaults (only while
// "isfirsttime" reads 0, so a later choice of fire mode survives every launch) and, one second
// of game time later, puts the loading screen on the canvas; the loading screen's SceneLoader
// then brings up the main menu. A second tap on play while the first is under way does
// nothing: the menu loads once.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

class StartupScreen : public Component {
  QM_COMPONENT(StartupScreen, Component)
 public:
  static constexpr std::string_view firstTimeKey = "isfirsttime";
  static constexpr std::string_view manualShootKey = "isManualShoot";
  static constexpr float LOADING_DELAY = 1;  // seconds of game time from play to the loading screen

  Ref<SceneObject> CanvasObj;
  Ref<SceneObject> LoadingPrefab;  // a template whose root carries a SceneLoader
  std::string YourFirstGameLevelName = "MainMenu";

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void Play();
  void OnClickOk();
  // Hooks of the start-up screen's other controls; they do nothing.
  void OnPrivacyPolicy() {}
  void SettingOn() {}

 private:
  bool playing_ = false;
};

}  // namespace qm::game
