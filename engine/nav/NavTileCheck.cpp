#include "engine/nav/NavTileCheck.h"

#include <fmt/core.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace qm::engine::nav_detail {
namespace {

// Far above any tile a level bakes, and small enough that no size below overflows.
constexpr int MAX_COUNT = 1 << 22;
// A tile's extent across (x and z), in metres. Detour makes the tile's size its grid cell and
// walks every cell a query box covers: a tile a micrometre wide makes one query billions of
// cells.
constexpr float MIN_TILE_SIZE = 0.1f;
constexpr float MAX_TILE_SIZE = 100000;

std::size_t Align4(std::size_t size) {
  return (size + 3) & ~std::size_t{3};
}

// Copies element i of the array at `offset`: the tile bytes need not be aligned.
template <class T>
T At(const unsigned char* data, std::size_t offset, int i) {
  T value;
  std::memcpy(&value, data + offset + sizeof(T) * static_cast<std::size_t>(i), sizeof(T));
  return value;
}

}  // namespace

bool CheckTileData(const unsigned char* data, std::size_t size, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = "the tile " + why;
    return false;
  };
  if (!data || size < sizeof(dtMeshHeader)) return fail("is too short for its header");
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
    return fail("is not a navigation mesh of this version");
  for (const int count :
       {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
        h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase}) {
    if (count < 0 || count > MAX_COUNT) return fail(fmt::format("holds a count of {}", count));
  }
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(h.bmin[axis]) || !std::isfinite(h.bmax[axis]) || h.bmax[axis] < h.bmin[axis])
      return fail(fmt::format("has bounds that are not a box ({} to {} on axis {})", h.bmin[axis],
                              h.bmax[axis], axis));
  }
  for (const int axis : {0, 2}) {
    const float extent = h.bmax[axis] - h.bmin[axis];
    if (extent < MIN_TILE_SIZE || extent > MAX_TILE_SIZE)
      return fail(fmt::format("is {} m across on axis {}", extent, axis));
  }
  if (!std::isfinite(h.bvQuantFactor) || h.bvQuantFactor <= 0)
    return fail(fmt::format("has a bounding quantisation of {}", h.bvQuantFactor));
  // Detour threads its free list through the links: with none it writes before the array.
  if (h.maxLinkCount < 1) return fail("has no room for links");
  const auto n = [](int count) { return static_cast<std::size_t>(count); };
  // The sections in Detour's order, each aligned to 4 bytes.
  const std::size_t verts = Align4(sizeof(dtMeshHeader));
  const std::size_t polys = verts + Align4(sizeof(float) * 3 * n(h.vertCount));
  const std::size_t links = polys + Align4(sizeof(dtPoly) * n(h.polyCount));
  const std::size_t detailMeshes = links + Align4(sizeof(dtLink) * n(h.maxLinkCount));
  const std::size_t detailVerts =
      detailMeshes + Align4(sizeof(dtPolyDetail) * n(h.detailMeshCount));
  const std::size_t detailTris = detailVerts + Align4(sizeof(float) * 3 * n(h.detailVertCount));
  const std::size_t bvNodes = detailTris + Align4(4 * n(h.detailTriCount));
  const std::size_t offMesh = bvNodes + Align4(sizeof(dtBVNode) * n(h.bvNodeCount));
  const std::size_t end = offMesh + Align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
  if (end > size) return fail(fmt::format("needs {} bytes for its counts but has {}", end, size));
  // As Detour's builder lays a tile out, and as its loader takes for granted: the ground
  // polygons first, each with its detail mesh, then one polygon per off-mesh link.
  if (h.offMeshBase + h.offMeshConCount != h.polyCount || h.detailMeshCount != h.offMeshBase)
    return fail("has polygon counts that do not add up");
  for (int v = 0; v < 3 * h.vertCount; ++v)
    if (!std::isfinite(At<float>(data, verts, v)))
      return fail(fmt::format("vertex {} is not a number", v / 3));

  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly poly = At<dtPoly>(data, polys, p);
    if (poly.vertCount > DT_VERTS_PER_POLYGON)
      return fail(fmt::format("polygon {} has {} corners", p, poly.vertCount));
    const bool link = p >= h.offMeshBase;
    if (poly.getType() != (link ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND) ||
        (link ? poly.vertCount != 2 : poly.vertCount < 3))
      return fail(fmt::format("polygon {} is not the kind its place in the tile says", p));
    for (int v = 0; v < poly.vertCount; ++v) {
      if (poly.verts[v] >= h.vertCount)
        return fail(fmt::format("polygon {} names vertex {} of {}", p, poly.verts[v], h.vertCount));
      const unsigned short neighbour = poly.neis[v];
      if (neighbour != 0 && !(neighbour & DT_EXT_LINK) && neighbour > h.polyCount)
        return fail(fmt::format("polygon {} names neighbour {} of {}", p, neighbour, h.polyCount));
    }
    if (p >= h.detailMeshCount) continue;
    const dtPolyDetail detail = At<dtPolyDetail>(data, detailMeshes, p);
    if (std::uint64_t{detail.vertBase} + detail.vertCount > n(h.detailVertCount) ||
        std::uint64_t{detail.triBase} + detail.triCount > n(h.detailTriCount))
      return fail(fmt::format("detail mesh {} lies outside the detail arrays", p));
    for (int t = 0; t < detail.triCount; ++t) {
      for (int corner = 0; corner < 3; ++corner) {
        const unsigned char index = data[detailTris + 4 * (detail.triBase + n(t)) + n(corner)];
        if (index >= poly.vertCount + detail.vertCount)
          return fail(fmt::format("detail triangle of polygon {} names vertex {}", p, index));
      }
    }
  }
  for (int b = 0; b < h.bvNodeCount; ++b) {
    const dtBVNode node = At<dtBVNode>(data, bvNodes, b);
    // A leaf names a ground polygon; an inner node skips its subtree, never backwards or past
    // the end.
    const bool fits = node.i >= 0 ? node.i < h.offMeshBase : -node.i <= h.bvNodeCount - b;
    if (!fits) return fail(fmt::format("bounding node {} holds {}", b, node.i));
  }
  for (int c = 0; c < h.offMeshConCount; ++c) {
    const dtOffMeshConnection link = At<dtOffMeshConnection>(data, offMesh, c);
    if (link.poly != static_cast<unsigned short>(h.offMeshBase + c))
      return fail(fmt::format("off-mesh link {} names polygon {}", c, link.poly));
    for (int i = 0; i < 6; ++i)
      if (!std::isfinite(link.pos[i]) || !(link.rad >= 0) || !std::isfinite(link.rad))
        return fail(fmt::format("off-mesh link {} is not a number", c));
  }
  return true;
}

}  // namespace qm::engine::nav_detail
