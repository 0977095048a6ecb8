#pragma once
// A prop that turns once per frame by a fixed number of degrees about its local x, y or z axis
// (not scaled by frame time).
#include <span>
#include <string_view>

#include "common/GameCommon.h"

namespace qm::game {

enum class RotateAxis { x, y, z };
std::span<const std::string_view> FieldEnumNames(RotateAxis);

class AxisSpinner : public Component {
  QM_COMPONENT(AxisSpinner, Component)
 public:
  RotateAxis axis = RotateAxis::y;
  float speed = 0;  // degrees per frame

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnFrame() override;
};

}  // namespace qm::game
