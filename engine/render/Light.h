#pragma once
// A light on its object (directional lights shine along the object's forward). Headless it
// holds the state; the desktop renderer lights with it. Range in metres, angles in degrees.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace qm::engine {

enum class LightKind { Directional, Point, Spot };

std::span<const std::string_view> FieldEnumNames(LightKind);

class Light : public Component {
  QM_COMPONENT(Light, Component)

 public:
  LightKind type = LightKind::Point;
  Color color;
  float intensity = 1;
  float range = 10;              // metres (point and spot lights)
  float spotAngle = 30;          // full cone angle, degrees (spot lights)
  std::string projectedTexture;  // texture name projected by the light (caustics, flashlight)
  bool castsShadows = false;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace qm::engine
