/*
 * Turns triangles into the bytes of one Detour tile by running a chain of Recast stages, each fed
 * by what earlier ones produced. Build refuses unusable input, derives a voxel configuration, then
 * goes from solid spans to open space, outlines, polygons and detail heights before Detour packs
 * the result. Each intermediate object sits in a unique_ptr with its own deleter, so an early
 * return on failure frees what was made so far. Hash stands apart from Build and must cover the
 * same settings, because a cached tile is looked up by that key alone.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

#include <fmt/core.h>

namespace qm::engine {

namespace {

// Keeps Recast's own error lines so a failed bake can say why.
class BuildContext : public rcContext {
 public:
  // Logging has to stay on, or doLog would not be reached and lastError would stay empty; timers
  // are off because nothing here reads them.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string lastError;

 protected:
  // A later error replaces an earlier one, and warnings and progress messages are dropped.
  void doLog(const rcLogCategory category, const char* message, const int) override {
    if (category == RC_LOG_ERROR) lastError = message;
  }
};

// Recast objects come from Recast's own allocator, so each type must go back through its matching
// free function; a plain delete would be wrong.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// One FNV-1a run that continues from the h passed in, so successive calls hash their data as if
// joined end to end, and the order of calls matters. It reads raw memory: pass only data without
// padding bytes, or equal values could hash differently.
void HashBytes(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
}

}  // namespace

std::uint64_t NavMeshBuilder::Hash(const NavGeometry& geometry, const NavBuildSettings& s) {
  std::uint64_t h = geometry.Hash();
  // A setting that changes the bake must be listed here, or altering it would still find the old
  // cached mesh. The raw float bits are hashed, so even 0.0 and -0.0 give different keys.
  const float settings[] = {s.agentRadius, s.agentHeight, s.maxClimb,
                            s.maxSlope,    s.cellSize,    s.cellHeight};
  HashBytes(h, settings, sizeof(settings));
  // Raising the format version changes the key, so the surface then looks for a differently named
  // cache file.
  const std::uint32_t version = FORMAT_VERSION;
  HashBytes(h, &version, sizeof(version));
  return h;
}

// tileData is emptied first and filled only by the last step, so after a failure it holds nothing.
// error is written only on failure.
bool NavMeshBuilder::Build(const NavGeometry& geometry, const NavBuildSettings& s,
                           std::vector<unsigned char>& tileData, std::string& error) {
  tileData.clear();
  if (geometry.empty()) {
    error = "no static geometry under the surface";
    return false;
  }
  // Written as !(x > 0) so that NaN is refused along with zero and negatives; both cell sizes are
  // divisors below. A radius of 0 is allowed and means no shrinking.
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0) {
    error = fmt::format("bad settings (cellSize {}, cellHeight {}, agentHeight {}, agentRadius {})",
                        s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius);
    return false;
  }
  BuildContext ctx;
  // Recast reads x, y, z as consecutive floats, so the vertices must be three tightly packed
  // floats each.
  const float* verts = &geometry.vertices[0].x;
  const int vertCount = static_cast<int>(geometry.vertices.size());
  const int* tris = geometry.indices.data();
  const int triCount = geometry.TriangleCount();

  // Voxel units: heights in cell heights, distances across in cell sizes.
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Rounding goes to the cautious side: height and radius up, climb down. With cellHeight 0.05 a
  // height of 1.83 becomes 37 cells and a climb of 0.42 becomes 8; with cellSize 0.2 a radius of
  // 0.5 becomes 3 cells, which is 0.6 m.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);  // long edges split every 12 m
  cfg.maxSimplificationError = 1.3f;                  // cells
  // Areas count cells, so their real size grows with the square of cellSize: at 0.2 m, 64 cells
  // are 2.56 square metres and the 400 below are 16; at 0.1 m they are 0.64 and 4.
  cfg.minRegionArea = 8 * 8;                          // cells: drops specks on props
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts, vertCount, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The grid size is rounded to whole cells, so an extent below half a cell gives 0: 0.08 m across
  // at cellSize 0.2 is refused here.
  if (cfg.width <= 0 || cfg.height <= 0) {
    error = "the geometry has no horizontal extent";
    return false;
  }

  // 1. Rasterise the triangles into solid spans; walkable where the front faces up enough.
  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    error = fmt::format("out of memory for a {}x{} voxel grid", cfg.width, cfg.height);
    return false;
  }
  // The zeros matter: the marking call only sets triangles that are flat enough and leaves the
  // rest alone. Steep triangles keep area 0 but are still rasterised, so they act as obstacles.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris, areas.data(), triCount, *solid,
                            cfg.walkableClimb)) {
    error = "rasterising failed: " + ctx.lastError;
    return false;
  }

  // 2. Drop what an agent cannot stand on: low overhangs, ledges, spans without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  // This and the next filter only take walkability away, while the one before can give it back to
  // low steps; run last, it could undo their work.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  // 3. Open space, shrunk by the agent radius, split into regions.
  std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "compacting the voxels failed: " + ctx.lastError;
    return false;
  }
  // The solid voxels are not read again, so their memory is released before the later stages
  // allocate theirs.
  solid.reset();
  // The order is fixed: erosion changes the walkable area that the distance field measures, and
  // the regions grow from that field. The border is 0 because there is a single tile with no
  // neighbours.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "building regions failed: " + ctx.lastError;
    return false;
  }

  // 4. Region outlines, then convex polygons, then the detail mesh that carries true heights.
  std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = "building contours failed: " + ctx.lastError;
    return false;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) {
    error = "building polygons failed: " + ctx.lastError;
    return false;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  // Heights are sampled from the compact heightfield, which is why chf has to outlive the polygon
  // stage.
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    error = "building detail heights failed: " + ctx.lastError;
    return false;
  }
  // The stages above can succeed with nothing left to walk on, so an empty result needs its own
  // check.
  if (mesh->npolys == 0) {
    error = "no walkable polygon (check the floor's winding, slope and headroom)";
    return false;
  }
  // Polygons with flags 0 never pass a query filter: mark every walkable one.
  for (int i = 0; i < mesh->npolys; ++i)
    mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? WALKABLE_FLAG : 0;

  // 5. One Detour tile.
  dtNavMeshCreateParams params;
  // Zeroing leaves the tile at grid position 0, 0 and without off-mesh connections.
  std::memset(&params, 0, sizeof(params));
  // Only pointers are stored, so mesh and detail must stay alive until the tile has been created.
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, taken from the settings and not from the rounded voxel counts in
  // cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  // Detour refuses, among other things, a tile whose vertex count does not fit its 16-bit indices,
  // hence the counts in the message.
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = fmt::format("creating the tile failed ({} polygons, {} vertices)", mesh->npolys,
                        mesh->nverts);
    return false;
  }
  // The bytes are copied out because Detour allocated them and they have to go back through
  // dtFree.
  tileData.assign(data, data + size);
  dtFree(data);
  return true;
}

}  // namespace qm::engine
