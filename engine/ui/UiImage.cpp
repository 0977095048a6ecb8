/*
 * Builds an image's quad or ring fan in screen pixels from three things resolved at build time:
 * the rect from UiRect, the sprite from UiSprites and the alpha from UiGroup. The fill settings
 * then decide which part of the rect gets geometry. Setting a sprite, unlike building the mesh,
 * can also change the object's UiRect.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"

namespace qm::engine {
namespace {
constexpr std::string_view FILL_NAMES[] = {"Whole", "Width", "Height", "Ring"};
constexpr float TURN = 2 * std::numbers::pi_v<float>;

// The point of the rect's edge that the clock hand at angle (radians, clockwise from the top)
// points at from the centre.
glm::vec2 EdgeAt(const PixelRect& rect, float angle) {
  const glm::vec2 centre = rect.center();
  const glm::vec2 half = (rect.max - rect.min) * 0.5f;
  const glm::vec2 hand{std::sin(angle), std::cos(angle)};
  float reach = std::numeric_limits<float>::max();
  // The hand stops at whichever side it meets first, and a component near zero is skipped because
  // it never meets that pair of sides. In a 200x100 rect at 45 degrees the sides allow 141 and the
  // top 70.7, so the point lies 50 right of and 50 above the centre.
  if (std::fabs(hand.x) > 1e-6f) reach = std::min(reach, half.x / std::fabs(hand.x));
  if (std::fabs(hand.y) > 1e-6f) reach = std::min(reach, half.y / std::fabs(hand.y));
  return centre + hand * reach;
}

// The part of the rect a clock hand sweeps from the top through amount of a turn (clockwise,
// or counter-clockwise from the end): a fan round the centre through the corners it passes.
void AddRing(UiMesh& mesh, const PixelRect& rect, float amount, bool fromEnd, Color tint) {
  const glm::vec2 size = rect.max - rect.min;
  // An empty rect would make the uv division below divide by zero.
  if (size.x <= 0 || size.y <= 0) return;
  const auto vertex = [&](glm::vec2 p) {
    mesh.vertices.push_back({p, (p - rect.min) / size, tint});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  };
  // The arguments are x then y because angles start at the top, not at the right. A 200x100 rect
  // gives about 63 degrees, and the other corners follow by symmetry.
  const float corner = std::atan2(size.x, size.y);  // the top-right corner's angle
  const float corners[] = {corner, TURN / 2 - corner, TURN / 2 + corner, TURN - corner};
  const float end = amount * TURN;
  std::vector<float> angles{0};
  // Each corner passed needs its own vertex, or the triangle across it would cut it off. In a
  // square, an amount of 0.25 gives 0, 45 and 90 degrees: two triangles.
  for (float c : corners)
    if (c < end) angles.push_back(c);
  angles.push_back(end);
  const std::uint32_t centre = vertex(rect.center());
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    // Mirroring the angles still lands on corners, because the corner angles are symmetric about
    // the top.
    const float angle = fromEnd ? TURN - angles[i] : angles[i];
    const std::uint32_t current = vertex(EdgeAt(rect, angle));
    if (i > 0) mesh.indices.insert(mesh.indices.end(), {centre, previous, current});
    previous = current;
  }
}

}  // namespace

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
  // The name goes in first, since ApplySpriteSize looks up the current one.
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
  // An unresolved sprite or a missing UiRect leaves the size as it was.
  if (found && rect) rect->size = found->size;
}

void UiImage::BuildOwnMesh(UiMesh& mesh) const {
  const PixelRect rect = UiRect::Resolve(object()).rect;
  Color tint = color;
  // A flat sprite's colour is multiplied into the vertices.
  if (const Sprite* found = FindSprite(); found && found->flat()) {
    tint = {tint.r * found->color.r, tint.g * found->color.g, tint.b * found->color.b,
            tint.a * found->color.a};
  }
  tint.a *= UiGroup::StateOf(object()).alpha;
  // Clamped again because fillAmount is public and read from scene files, so it need not have come
  // through SetFillAmount.
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  glm::vec2 low = rect.min, high = rect.max, uvLow{0, 0}, uvHigh{1, 1};
  const int axis = fill == UiFill::Width ? 0 : fill == UiFill::Height ? 1 : -1;
  // Position and uv are cut together, so the sprite is cropped and not squeezed. For x from 100 to
  // 300 and amount 0.25, the quad covers 100 to 150 with u 0 to 0.25, or from the end 250 to 300
  // with u 0.75 to 1.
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
  if (amount <= 0 && fill != UiFill::Whole) return;
  // A full ring covers the whole rect, so it falls through to the plain quad.
  if (fill == UiFill::Ring && amount < 1) {
    AddRing(mesh, rect, amount, fillFromEnd, tint);
    return;
  }
  mesh.AddQuad(low, high, tint, uvLow, uvHigh);
}

}  // namespace qm::engine
