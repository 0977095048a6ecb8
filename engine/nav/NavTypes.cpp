#include "engine/nav/NavTypes.h"

#include <glm/geometric.hpp>

#include <array>

namespace qm::engine {

namespace {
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

float NavPath::Length() const {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace qm::engine
