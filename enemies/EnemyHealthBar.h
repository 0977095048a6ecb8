#pragma once
// A health bar on the HUD canvas (the object tagged "MainCanvas") above an enemy, shown for a
// moment after each hit: at full opacity, fading out within a second, and hidden at the latest
// timeToStay seconds after the first update of a series. The enemy that owns it calls
// updateBarValue once at its set-up (the bar stays hidden) and after each hit. Without a canvas
// the enemy simply has no bar.
#include "common/GameCommon.h"

namespace qm::engine {
class Camera;
class UiGroup;
class UiImage;
}  // namespace qm::engine

namespace qm::game {

class EnemyHealthBar : public Component {
  QM_COMPONENT(EnemyHealthBar, Component)
 public:
  Ref<SceneObject> healthPanel;     // template of the bar
  float healthPanelOffset = 0.35f;  // metres above the enemy's origin
  Ref<SceneObject> HP;              // the bar made at start
  Ref<SceneObject> canvas;
  Ref<engine::UiImage> Bar;  // the fill image
  Ref<engine::UiGroup> CG;   // the bar's opacity
  bool isUpdate = false;
  bool isStar = true;
  Ref<engine::Camera> View;
  float timeToStay = 2;  // seconds of the hide timer
  float timer = 0;       // seconds

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // value: the share of health left, 0..1.
  void updateBarValue(float value);
  void DestroyHealthBar();
  void changeMainCamera(engine::Camera* cam);

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  void PlaceOnScreen();
  void SetAlpha(float alpha);
};

}  // namespace qm::game
