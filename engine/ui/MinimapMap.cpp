/*
 * Projects markers onto a flat map centred on the player and lists the ones that show. Refresh
 * turns the arrow, asks MarkerPosition about each enabled marker and writes the answer to the
 * marker's icon and to shown_. MarkerPosition stores nothing, so between refreshes it answers from
 * the present transforms.
 */
#include "engine/ui/MinimapMap.h"

#include <glm/geometric.hpp>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/ui/MinimapMarker.h"
#include "engine/ui/UiRect.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(MinimapMap)

void MinimapMap::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("player", player);
  v.Field("unitsPerMetre", unitsPerMetre);
  v.Field("radius", radius);
  v.Field("rotateWithPlayer", rotateWithPlayer);
  v.Field("cameraHeight", cameraHeight);
  v.Field("arrow", arrow);
}

float MinimapMap::playerYaw() const {
  const SceneObject* target = player.get();
  if (!target) return 0;
  // From the forward vector rather than Euler angles: pitch and roll never leak into it.
  const glm::vec3 forward = target->transform().forward();
  // With x before z the angle runs from +Z toward +X: forward (1, 0, 0) gives atan2(1, 0), which
  // is 90.
  return std::atan2(forward.x, forward.z) * RAD_TO_DEG;
}

std::optional<glm::vec2> MinimapMap::MarkerPosition(const MinimapMarker& marker,
                                                    bool* onEdge) const {
  const SceneObject* target = player.get();
  if (!target) return std::nullopt;
  const glm::vec3 d = marker.transform().position() - target->transform().position();
  // Height is dropped and world z becomes the map's y.
  glm::vec2 mapped{d.x, d.z};
  if (rotateWithPlayer) {
    const float yaw = playerYaw() * DEG_TO_RAD;
    const glm::vec2 forward{std::sin(yaw), std::cos(yaw)};
    // At yaw 90 forward is (1, 0) and right is (0, -1), so a marker 10 m along +X maps to (0, 10),
    // straight up.
    const glm::vec2 right{std::cos(yaw), -std::sin(yaw)};
    mapped = {glm::dot(mapped, right), glm::dot(mapped, forward)};
  }
  mapped *= unitsPerMetre;
  const float length = glm::length(mapped);
  if (onEdge) *onEdge = false;
  if (length > radius) {
    if (!marker.clampToEdge) return std::nullopt;
    // Keeps the direction and shortens the length: with radius 100, a marker at length 250 is
    // scaled by 0.4 onto the rim.
    mapped *= radius / length;
    if (onEdge) *onEdge = true;
  }
  return mapped;
}

void MinimapMap::Refresh() {
  shown_.clear();
  if (UiRect* arrowRect = arrow.get()) {
    // The arrow points the player's way on a fixed map, straight up on a turning one.
    const float roll = rotateWithPlayer ? 0 : -playerYaw();
    arrowRect->transform().SetLocalRotation(EulerToQuat({0, 0, roll}));
  }
  for (MinimapMarker* marker : engine().FindAll<MinimapMarker>()) {
    if (!marker->enabled()) continue;
    bool edge = false;
    const std::optional<glm::vec2> at = MarkerPosition(*marker, &edge);
    if (UiRect* icon = marker->iconRect.get()) {
      icon->object().SetShown(at.has_value());
      if (at) icon->offset = *at;
    }
    if (at) shown_.push_back({marker, *at, edge});
  }
}

}  // namespace qm::engine
