/*
 * Recolours a mesh in two passes: the first finds the lowest and highest vertex, the second blends
 * each vertex by its height between them.
 */
#include "menus/UIVerticalGradient.h"

#include <algorithm>

namespace qm::game {

void UIVerticalGradient::VisitFields(FieldVisitor& v) {
  UiMeshModifier::VisitFields(v);
  v.Field("topColor", topColor);
  v.Field("bottomColor", bottomColor);
}

void UIVerticalGradient::ModifyMesh(engine::UiMesh& mesh) {
  // On an empty range minmax_element returns end iterators, which must not be dereferenced.
  if (!enabled() || mesh.vertices.empty()) return;
  const auto [low, high] =
      std::minmax_element(mesh.vertices.begin(), mesh.vertices.end(),
                          [](const engine::UiVertex& a, const engine::UiVertex& b) {
                            return a.position.y < b.position.y;
                          });
  const float bottom = low->position.y;
  const float height = high->position.y - bottom;
  for (engine::UiVertex& vertex : mesh.vertices) {
    // With bottom 10 and height 40, a vertex at y 30 gets t 0.5. Zero height takes 0 and avoids
    // the division.
    const float t = height > 0 ? (vertex.position.y - bottom) / height : 0;
    vertex.color = engine::Lerp(bottomColor, topColor, t);
  }
}

QM_REGISTER_COMPONENT(UIVerticalGradient)

}  // namespace qm::game
