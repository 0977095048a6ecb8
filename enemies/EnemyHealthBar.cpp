/*
 * Puts a copy of the template bar on the HUD canvas and keeps it over the enemy from the
 * late-frame step. OnStart makes the copy and finds its fill image and opacity group.
 * updateBarValue then only sets the fill and opacity and raises isUpdate, while OnLateFrame moves
 * the bar, drains the opacity and runs the hide timer as long as that flag is up.
 */
#include "enemies/EnemyHealthBar.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace qm::game {

void EnemyHealthBar::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("healthPanel", healthPanel);
  v.Field("healthPanelOffset", healthPanelOffset);
  v.Field("HP", HP);
  v.Field("canvas", canvas);
  v.Field("Bar", Bar);
  v.Field("CG", CG);
  v.Field("isUpdate", isUpdate);
  v.Field("isStar", isStar);
  v.Field("timeToStay", timeToStay);
  v.Field("timer", timer);
}

void EnemyHealthBar::DescribeMethods(MethodTable& m) {
  m.Method("updateBarValue", &EnemyHealthBar::updateBarValue);
  m.Method("DestroyHealthBar", &EnemyHealthBar::DestroyHealthBar);
}

void EnemyHealthBar::OnStart() {
  canvas = engine().FindByTag("MainCanvas");
  if (engine::Camera* main = engine::Camera::Main(engine())) View = main;
  if (!canvas) return;  // a scene without the HUD canvas: no bar
  if (!healthPanel) {
    Log::Debug("enemy", "{} has no health bar template", object().Path());
    return;
  }
  SceneObject* bar = engine().CreateCopy(*healthPanel, canvas.get());
  if (!bar) return;
  bar->name = "EnemyHealthBar";
  HP = bar;
  // Both anchors go to the canvas's zero corner, because PlaceOnScreen writes an offset measured
  // from there.
  if (auto* rect = bar->Get<engine::UiRect>()) rect->anchorMin = rect->anchorMax = {0, 0};
  if (!Bar) {
    Transform* child = bar->transform().FindChild("Bar");
    if (child) Bar = child->object().Get<engine::UiImage>();
  }
  CG = bar->Get<engine::UiGroup>();
  if (Bar) Bar->fillAmount = 1;
  SetAlpha(0);
}

void EnemyHealthBar::updateBarValue(float value) {
  if (!Bar) return;
  Bar->fillAmount = value;
  isUpdate = true;
  if (isStar) {
    // The owner's set-up call: the bar stays hidden until the first hit.
    SetAlpha(0);
    isStar = false;
  } else {
    SetAlpha(1);
  }
}

void EnemyHealthBar::OnLateFrame() {
  if (!HP || !View) return;
  PlaceOnScreen();
  if (!isUpdate) return;
  const float dt = clock().frameTime();
  // Updates do not restart the timer. With timeToStay 2, an update at 0 s fades out by 1 s, and
  // another at 1.5 s is cut off at 2 s.
  timer += dt;
  if (timer >= timeToStay) {
    timer = 0;
    SetAlpha(0);
    isUpdate = false;
  }
  if (CG && CG->alpha > 0) CG->alpha = std::max(0.0f, CG->alpha - dt);
}

void EnemyHealthBar::PlaceOnScreen() {
  const glm::vec3 above = transform().position() + glm::vec3(0, healthPanelOffset, 0);
  const glm::vec3 screen = View->WorldToScreen(above);
  // Behind the camera the projection mirrors the point onto the screen: no bar there.
  const bool inFront = screen.z > 0;
  // Switched only on a change, so SetShown is not called every frame.
  if (HP->selfShown() != inFront) HP->SetShown(inFront);
  if (!inFront || !canvas) return;
  auto* rect = HP->Get<engine::UiRect>();
  if (!rect) return;
  const engine::UiRect::Layout frame = engine::UiRect::Resolve(*canvas);
  const glm::vec2 perUnit = frame.pixelsPerUnit;
  if (perUnit.x <= 0 || perUnit.y <= 0) return;
  // From pixels to canvas units: with the frame's corner at (0, 0) and 2 pixels per unit, the
  // screen point (960, 540) becomes the offset (480, 270).
  rect->offset = (glm::vec2(screen.x, screen.y) - frame.rect.min) / perUnit;
}

void EnemyHealthBar::SetAlpha(float alpha) {
  if (CG) CG->alpha = alpha;
}

void EnemyHealthBar::DestroyHealthBar() {
  if (HP) Destroy(HP.get());
  // With HP empty, OnLateFrame returns at its first check.
  HP = nullptr;
}

void EnemyHealthBar::changeMainCamera(engine::Camera* cam) {
  View = cam;
  Log::Debug("enemy", "camera is assigned");
}

QM_REGISTER_COMPONENT(EnemyHealthBar)

}  // namespace qm::game
