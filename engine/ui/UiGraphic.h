#pragma once
// What UiText and UiImage share: a colour with alpha, whether fingers land on it, and the mesh
// built for the renderer (with the object's mesh modifiers applied).
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiMesh.h"

namespace qm::engine {

class UiGraphic : public Component {
  QM_COMPONENT(UiGraphic, Component)
 public:
  Color color = Color::White;
  bool catchesPointer = true;  // fingers land on it (and go to the controls above it)

  void VisitFields(FieldVisitor& v) override;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // Own alpha times the alphas of the groups above.
  float EffectiveAlpha() const;
  // The graphic's vertices in screen pixels, modifiers applied.
  UiMesh BuildMesh() const;

 protected:
  virtual void BuildOwnMesh(UiMesh& mesh) const = 0;
};

}  // namespace qm::engine
