#pragma once
// The bake: a triangle soup through the Recast pipeline (voxels, regions, polygons, detail
// heights) into one Detour navigation mesh tile, returned as the tile's bytes so a fresh bake
// and a cached one load the same way. Driven by NavSurface; Recast stays inside the source.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavTypes.h"

namespace qm::engine {

class NavMeshBuilder {
 public:
  // Format of the tile bytes and the cache file; part of the cache key.
  static constexpr std::uint32_t FORMAT_VERSION = 1;
  // Area flags every baked polygon carries (Detour's default filter drops flags 0).
  static constexpr unsigned short WALKABLE_FLAG = 1;

  // False with a reason when the geometry gives no walkable polygon or a step fails.
  static bool Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                    std::vector<unsigned char>& tileData, std::string& error);
  // The cache key: the triangles, the settings and the format.
  static std::uint64_t Hash(const NavGeometry& geometry, const NavBuildSettings& settings);
};

}  // namespace qm::engine
