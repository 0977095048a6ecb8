/*
 * Maps navigation statuses to display names, derives voxel sizes from an agent's dimensions and
 * measures a path along its corners.
 */
#include "engine/nav/NavTypes.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>

namespace qm::engine {

namespace {
// Indexed by the enum's value, so the order must match NavStatus.
constexpr std::array<std::string_view, 6> STATUS_NAMES = {"Complete", "Partial",   "Blocked",
                                                          "OffMesh",  "NoSurface", "Failed"};
}

std::span<const std::string_view> FieldEnumNames(NavStatus) {
  return STATUS_NAMES;
}

std::string_view NavStatusName(NavStatus status) {
  const auto index = static_cast<std::size_t>(status);
  return index < STATUS_NAMES.size() ? STATUS_NAMES[index] : "?";
}

NavBuildSettings WithAgentVoxels(NavBuildSettings settings) {
  constexpr float SMALLEST_CELL = 0.01f;  // metres, as the surface's field ranges allow
  settings.cellSize = std::max(settings.agentRadius / 2, SMALLEST_CELL);
  float height = settings.cellSize / 2;
  height = std::min(height, settings.agentHeight / 3);
  // A climb of zero sets no limit. With radius 0.4 the cell is 0.2 across and 0.1 up; a climb of
  // 0.05 lowers the latter to 0.05. The minimum comes last and wins over both limits.
  if (settings.maxClimb > 0) height = std::min(height, settings.maxClimb);
  settings.cellHeight = std::max(height, SMALLEST_CELL);
  return settings;
}

float NavPath::Length() const {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace qm::engine
