/*
 * Turns the object each frame by speed degrees about one axis, using the enum's value as an index.
 */
#include "menus/AxisSpinner.h"

#include <array>

namespace qm::game {

namespace {
// In the order of RotateAxis, as is the table in OnFrame.
constexpr std::array<std::string_view, 3> AXIS_NAMES{"x", "y", "z"};
}  // namespace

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
  transform().Rotate(axes[static_cast<int>(axis)] * speed);
}

QM_REGISTER_COMPONENT(AxisSpinner)

}  // namespace qm::game
