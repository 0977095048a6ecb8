#pragma once
// Props that turn on their own once per frame: AxisSpinner and ZSpinner by a fixed number of
// degrees each frame (not scaled by frame time), ConstantRotation by degrees per second of game
// time, all about the object's local axes.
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

class ConstantRotation : public Component {
  QM_COMPONENT(ConstantRotation, Component)
 public:
  glm::vec3 RotationAmount{0, 0, 0};  // degrees per second about the local x, y, z

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnFrame() override;
};

class ZSpinner : public Component {
  QM_COMPONENT(ZSpinner, Component)
 public:
  float speed = 0;  // degrees per frame about the local z axis

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnFrame() override;
};

}  // namespace qm::game
