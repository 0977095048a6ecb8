#pragma once
// One campaign level's button on the level selection panel. From "LevelsCleared" it shows
// itself, when it first becomes active, as cleared (the scene's own look), as the next level to
// play (the highlighted sprite; it also makes its level the current one) or as locked (locked
// sprite, lock icon, no number, not clickable). Its click, bound in the scene, reaches
// MainMenuController::levelSelected with its level number.
#include <string>

#include "common/GameCommon.h"

namespace qm::engine {
class UiImage;
}

namespace qm::game {

class LevelButton : public Component {
  QM_COMPONENT(LevelButton, Component)
 public:
  static constexpr float NORMAL_SCALE = 0.8f;
  static constexpr float CHOSEN_SCALE = 1.0f;
  static constexpr std::string_view lockPath = "SimpleCircle/lock";

  int levelNumber = 1;        // 1-based campaign level
  std::string unlockedLevel;  // sprite of the next level to play
  std::string lockedLevel;    // sprite of a locked level
  Ref<engine::UiImage> btn_sprite;
  Ref<SceneObject> lockimg;  // found at creation under the button

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void HightLight(float v);
  void InitLevelBtn(std::string spr, bool status);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  SceneObject* FindChild(std::string_view path) const;
};

}  // namespace qm::game
