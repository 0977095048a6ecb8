/*
 * Turns props by a small Euler step each frame: two components build it from a unit axis and a
 * speed, the third scales a vector by frame time.
 */
#include "menus/Spinners.h"

#include <array>

namespace qm::game {

namespace {
// The order must match RotateAxis, as must the axes table in AxisSpinner::OnFrame.
constexpr std::array<std::string_view, 3> AXIS_NAMES{"x", "y", "z"};

void TurnLocal(Transform& t, float degrees, glm::vec3 axis) {
  t.Rotate(axis * degrees);
}
}  // namespace

// The span views a constant with static lifetime, so it stays valid after the return. The
// argument's value is unused; its type picks the overload.
std::span<const std::string_view> FieldEnumNames(RotateAxis) {
  return AXIS_NAMES;
}

void AxisSpinner::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("axis", axis);
  v.Field("speed", speed);
}

void AxisSpinner::OnFrame() {
  const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // The enum value is the index: y is 1 and gives {0, 1, 0}, so speed 2 turns by {0, 2, 0}.
  TurnLocal(transform(), speed, axes[static_cast<int>(axis)]);
}

void ConstantRotation::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("RotationAmount", RotationAmount);
}

void ConstantRotation::OnFrame() {
  transform().Rotate(RotationAmount * engine().clock().frameTime());
}

void ZSpinner::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("speed", speed);
}

void ZSpinner::OnFrame() {
  TurnLocal(transform(), speed, {0, 0, 1});
}

QM_REGISTER_COMPONENT(AxisSpinner)
QM_REGISTER_COMPONENT(ConstantRotation)
QM_REGISTER_COMPONENT(ZSpinner)

}  // namespace qm::game
