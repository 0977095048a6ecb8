#include "engine/ui/UiText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace qm::engine {
namespace {
constexpr std::string_view ALIGNMENT_NAMES[] = {
    "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};
}

std::span<const std::string_view> FieldEnumNames(UiTextAlignment) {
  return ALIGNMENT_NAMES;
}

QM_REGISTER_COMPONENT(UiText)

void UiText::VisitFields(FieldVisitor& v) {
  UiGraphic::VisitFields(v);
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  v.Field("alignment", alignment);
  v.Field("inWorld", inWorld);
  v.Field("worldScale", worldScale);
}

// Headless there are no glyphs: the mesh is the text's box, which is what modifiers and
// tests look at; the window's text renderer lays the glyphs out inside it.
void UiText::BuildOwnMesh(UiMesh& mesh) const {
  if (text.empty() || inWorld) return;
  const PixelRect rect = UiRect::Resolve(object()).rect;
  Color tint = color;
  tint.a = EffectiveAlpha();
  mesh.AddQuad(rect.min, rect.max, tint);
}

}  // namespace qm::engine
