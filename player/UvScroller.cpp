/*
 * Computes the offset from total clock time instead of adding per frame, so frame rate doesn't
 * matter: speed 0.5 gives 1.5 widths after 3 seconds.
 */
#include "player/UvScroller.h"

#include "engine/core/Clock.h"
#include "engine/render/MeshView.h"

namespace qm::game {

void UvScroller::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("scrollSpeed_X", scrollSpeed_X);
  v.Field("scrollSpeed_Y", scrollSpeed_Y);
}

void UvScroller::OnFrame() {
  auto* renderer = Get<engine::MeshView>();
  if (!renderer) return;
  auto time = static_cast<float>(clock().time());
  renderer->material().mainTextureOffset = {time * scrollSpeed_X, time * scrollSpeed_Y};
}

QM_REGISTER_COMPONENT(UvScroller)

}  // namespace qm::game
