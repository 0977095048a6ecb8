#pragma once
// The scene-wide render settings: fog and ambient light. RenderState holds the active values;
// game code reads, changes, saves and restores them as a whole (copy the struct). Distances in
// metres.
#include <span>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace qm::engine {

enum class FogFalloff { Linear, Exponential, ExponentialSquared };

std::span<const std::string_view> FieldEnumNames(FogFalloff);

struct EnvironmentSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogFalloff fogFalloff = FogFalloff::ExponentialSquared;
  float fogDensity = 0.01f;  // per metre (exponential modes)
  float fogStart = 0;        // metres (linear mode)
  float fogEnd = 300;        // metres (linear mode)
  Color ambientLight{0.2f, 0.2f, 0.2f, 1};

  // How much of a surface at that distance shows through the fog, 1 (clear) to 0 (all fog):
  //   Linear             (fogEnd − d) / (fogEnd − fogStart), clamped
  //   Exponential        e^(−density · d)
  //   ExponentialSquared e^(−(density · d)²)
  // 1 when fog is off.
  float Visibility(float distance) const;

  friend bool operator==(const EnvironmentSettings&, const EnvironmentSettings&) = default;

  void VisitFields(FieldVisitor& v);
};

}  // namespace qm::engine
