/*
 * Builds a graphic's mesh in two stages: the derived class fills an empty mesh through
 * BuildOwnMesh, then the object's enabled modifiers rewrite it in turn, each seeing the result of
 * the one before.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiMeshModifier.h"

namespace qm::engine {

void UiGraphic::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("color", color);
  v.Field("catchesPointer", catchesPointer);
}

float UiGraphic::EffectiveAlpha() const {
  // A colour alpha of 0.5 under a group of 0.5 gives 0.25.
  return color.a * UiGroup::StateOf(object()).alpha;
}

UiMesh UiGraphic::BuildMesh() const {
  UiMesh mesh;
  BuildOwnMesh(mesh);
  for (UiMeshModifier* modifier : object().GetAll<UiMeshModifier>()) {
    if (modifier->enabled()) modifier->ModifyMesh(mesh);
  }
  return mesh;
}

}  // namespace qm::engine
