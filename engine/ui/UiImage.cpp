#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"

namespace qm::engine {
namespace {
constexpr std::string_view FILL_NAMES[] = {"Whole", "Width", "Height", "Ring"};
}

std::span<const std::string_view> FieldEnumNames(UiFill) {
  return FILL_NAMES;
}

QM_REGISTER_COMPONENT(UiImage)

void UiImage::VisitFields(FieldVisitor& v) {
  UiGraphic::VisitFields(v);
  v.Field("sprite", sprite);
  v.Field("fill", fill);
  v.Field("fillAmount", fillAmount);
  v.Field("fillFromEnd", fillFromEnd);
  v.Field("sizeToSprite", sizeToSprite);
}

void UiImage::OnCreate() {
  ApplySpriteSize();
}

void UiImage::SetSprite(std::string name) {
  sprite = std::move(name);
  ApplySpriteSize();
}

void UiImage::SetFillAmount(float amount) {
  fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

const Sprite* UiImage::FindSprite() const {
  return engine().Service<UiSprites>().Find(sprite);
}

void UiImage::ApplySpriteSize() {
  if (!sizeToSprite) return;
  const Sprite* found = FindSprite();
  UiRect* rect = Get<UiRect>();
  if (found && rect) rect->size = found->size;
}

void UiImage::BuildOwnMesh(UiMesh& mesh) const {
  const PixelRect rect = UiRect::Resolve(object()).rect;
  Color tint = color;
  if (const Sprite* found = FindSprite(); found && found->flat()) {
    tint = {tint.r * found->color.r, tint.g * found->color.g, tint.b * found->color.b,
            tint.a * found->color.a};
  }
  tint.a *= UiGroup::StateOf(object()).alpha;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  glm::vec2 low = rect.min, high = rect.max, uvLow{0, 0}, uvHigh{1, 1};
  const int axis = fill == UiFill::Width ? 0 : fill == UiFill::Height ? 1 : -1;
  if (axis >= 0) {
    const float length = (rect.max[axis] - rect.min[axis]) * amount;
    if (fillFromEnd) {
      low[axis] = rect.max[axis] - length;
      uvLow[axis] = 1 - amount;
    } else {
      high[axis] = rect.min[axis] + length;
      uvHigh[axis] = amount;
    }
  }
  // A radial fill is cut by the window's shader from fillAmount; the mesh stays the full quad.
  if (amount <= 0 && fill != UiFill::Whole) return;
  mesh.AddQuad(low, high, tint, uvLow, uvHigh);
}

}  // namespace qm::engine
