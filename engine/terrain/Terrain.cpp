/*
 * Answers height and layer-weight queries from two square grids stretched over size.x by size.z,
 * starting at the object's position; its rotation and scale are not applied. HeightAt and
 * Heightfield read the height grid, CellAt and LayerWeightsAt serve the alpha grid. HeightsValid
 * and AlphaValid guard the reads, so a map whose array does not match its resolution reads as flat
 * or zero. A process-wide list of live terrains lets Active skip the scene walk when at most one
 * terrain is attached in the engine.
 */
#include "engine/terrain/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/math/MathUtil.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(Terrain)

namespace {
// Every terrain alive in the process, in any engine, attached to an object or not.
std::vector<Terrain*>& LiveTerrains() {
  // Function-local, so the list exists by the time the first terrain's constructor asks for it,
  // whatever order the program's files initialise in.
  static std::vector<Terrain*> live;
  return live;
}

// Whether a walk of the loaded scenes (the active one, then the kept one; shown objects only)
// would stop at this terrain.
bool WalkFinds(Engine& engine, const Terrain& terrain) {
  const SceneObject& object = terrain.object();
  // When an object carries several terrains, only the one that Get returns counts as found.
  if (!object.shownInScene() || object.Get<Terrain>() != &terrain) return false;
  const Scene* scene = object.scene();
  return scene == &engine.scenes().active() || scene == &engine.scenes().kept();
}
}  // namespace

Terrain::Terrain() {
  LiveTerrains().push_back(this);
}

Terrain::~Terrain() {
  std::erase(LiveTerrains(), this);
}

void Terrain::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("size", size);
  v.Field("heightResolution", heightResolution);
  v.Field("heights", heights);
  v.Field("alphaResolution", alphaResolution);
  v.Field("layerCount", layerCount);
  v.Field("alphaWeights", alphaWeights);
  v.Field("layerTextures", layerTextures);
}

// No attached terrain in this engine gives null without a walk. A single one needs only the
// WalkFinds check, so that the shortcut gives the walk's answer even when the object is hidden or
// outside the loaded scenes.
Terrain* Terrain::Active(Engine& engine) {
  Terrain* only = nullptr;
  int count = 0;
  for (Terrain* terrain : LiveTerrains()) {
    // The attached test comes first, so engine() is asked only of terrains that are on an object.
    if (!terrain->attached() || &terrain->engine() != &engine) continue;
    only = terrain;
    ++count;
  }
  if (count == 0) return nullptr;
  if (count == 1) return WalkFinds(engine, *only) ? only : nullptr;
  return engine.FindFirst<Terrain>();  // which comes first is the walk's to say
}

void Terrain::OnCreate() {
  // A resolution of 1 or less counts as having no height map and is not reported.
  if (heightResolution > 1 && !HeightsValid())
    Log::Error("terrain", "'{}': the height map has {} samples, {}×{} expected; it reads as flat",
               object().Path(), heights.size(), heightResolution, heightResolution);
  if (alphaResolution > 0 && !AlphaValid())
    Log::Error("terrain",
               "'{}': the alpha map has {} weights, {}×{} cells × {} layers expected; it reads "
               "as zero",
               object().Path(), alphaWeights.size(), alphaResolution, alphaResolution, layerCount);
}

bool Terrain::HeightsValid() const {
  // Two samples a side are the least that enclose a square to interpolate in. The cast comes
  // before the product, so it is computed in size_t rather than int.
  return heightResolution > 1 &&
         heights.size() == static_cast<std::size_t>(heightResolution) * heightResolution;
}

bool Terrain::AlphaValid() const {
  return alphaResolution > 0 && layerCount > 0 &&
         alphaWeights.size() ==
             static_cast<std::size_t>(alphaResolution) * alphaResolution * layerCount;
}

glm::vec3 Terrain::corner() const {
  return transform().position();
}

// Rows run along x: at resolution 3, sample (1, 2) is index 2·3 + 1 = 7. Callers must have checked
// HeightsValid and kept both indices in range. The result is relative to the corner's height.
float Terrain::Sample(int x, int z) const {
  return heights[static_cast<std::size_t>(z) * heightResolution + x] * size.y;
}

// Blends along x on the two rows around the point, then between those rows along z. A point
// outside the terrain reads the height at its nearest edge, and p.y plays no part. With 3 samples
// over a size.x of 100, an offset of 75 gives fx = 1.5, hence x0 = 1 and tx = 0.5.
float Terrain::HeightAt(glm::vec3 p) const {
  const glm::vec3 origin = corner();
  if (!HeightsValid() || size.x <= 0 || size.z <= 0) return origin.y;
  const float last = static_cast<float>(heightResolution - 1);
  auto along = [&](float offset, float extent) {
    const float t = offset / extent;
    // NaN has to be caught here, because converting it to int below would be undefined.
    return std::isnan(t) ? 0.0f : Clamp(t, 0.0f, 1.0f) * last;
  };
  const float fx = along(p.x - origin.x, size.x);
  const float fz = along(p.z - origin.z, size.z);
  // The lower sample of the square the point is in; the far edge uses the last square.
  const int x0 = std::min(static_cast<int>(fx), heightResolution - 2);
  // With 3 samples, the far edge has fz = 2, so z0 is held at 1 and tz becomes 1: the last row is
  // reached without reading beyond it.
  const int z0 = std::min(static_cast<int>(fz), heightResolution - 2);
  const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
  const float near = Extrapolate(Sample(x0, z0), Sample(x0 + 1, z0), tx);
  const float far = Extrapolate(Sample(x0, z0 + 1), Sample(x0 + 1, z0 + 1), tx);
  return origin.y + Extrapolate(near, far, tz);
}

// Needs only the resolution and the size, so it gives a cell even when the weights themselves are
// not valid.
TerrainCell Terrain::CellAt(glm::vec3 p) const {
  if (alphaResolution <= 0 || size.x <= 0 || size.z <= 0) return {};
  const glm::vec3 origin = corner();
  // With 4 cells over 100 metres, an offset of 60 gives 2.4 and so cell 2; an offset of 100 gives
  // 4, which is clamped to 3.
  auto cell = [&](float offset, float extent) {
    // Truncation toward zero, then the clamp: far-off points must not overflow an int.
    double f = std::trunc(double(offset) / extent * alphaResolution);
    if (std::isnan(f)) f = 0;
    return static_cast<int>(std::clamp(f, 0.0, double(alphaResolution - 1)));
  };
  return {cell(p.x - origin.x, size.x), cell(p.z - origin.z, size.z)};
}

// The result has one entry per layer even when the map is invalid, in which case all are zero.
// Cell indices outside the grid read the nearest edge cell.
std::vector<float> Terrain::LayerWeightsAt(int cellX, int cellZ) const {
  std::vector<float> out(static_cast<std::size_t>(std::max(layerCount, 0)), 0.0f);
  if (!AlphaValid()) return out;
  const int x = std::clamp(cellX, 0, alphaResolution - 1);
  const int z = std::clamp(cellZ, 0, alphaResolution - 1);
  // A cell's weights lie side by side: with 4 cells a side and 3 layers, cell (2, 1) starts at
  // (1·4 + 2)·3 = 18.
  const std::size_t base = (static_cast<std::size_t>(z) * alphaResolution + x) * layerCount;
  std::copy_n(alphaWeights.begin() + static_cast<std::ptrdiff_t>(base), layerCount, out.begin());
  return out;
}

std::vector<float> Terrain::LayerWeightsAt(glm::vec3 worldPosition) const {
  const TerrainCell cell = CellAt(worldPosition);
  return LayerWeightsAt(cell.x, cell.z);
}

// A refused map leaves the old one and its version untouched. Samples are fractions of size.y, not
// metres.
bool Terrain::SetHeights(int resolution, std::vector<float> samples) {
  if (resolution < 2 || samples.size() != static_cast<std::size_t>(resolution) * resolution) {
    Log::Debug("terrain", "'{}': SetHeights: {} samples do not make a {}×{} map", object().Path(),
               samples.size(), resolution, resolution);
    return false;
  }
  heightResolution = resolution;
  heights = std::move(samples);
  ++heightsVersion_;
  return true;
}

bool Terrain::SetHeightsBlock(int x, int z, int width, std::span<const float> samples) {
  // The row count follows from the samples: 12 at width 4 make 3 rows, while 10 make 2, and 2·4 ≠
  // 10 gets the block refused below.
  const int rows = width > 0 ? static_cast<int>(samples.size()) / width : 0;
  if (!HeightsValid() || x < 0 || z < 0 || width < 0 ||
      static_cast<std::size_t>(rows) * width != samples.size() || x + width > heightResolution ||
      z + rows > heightResolution) {
    Log::Debug("terrain", "'{}': SetHeightsBlock at ({}, {}) of {} samples does not fit the map",
               object().Path(), x, z, samples.size());
    return false;
  }
  // Writing starts only after every check has passed, so a refused block changes nothing.
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < width; ++col)
      heights[static_cast<std::size_t>(z + row) * heightResolution + x + col] =
          samples[static_cast<std::size_t>(row) * width + col];
  ++heightsVersion_;
  return true;
}

bool Terrain::SetAlphaMap(int resolution, int layers, std::vector<float> weights) {
  if (resolution < 1 || layers < 1 ||
      weights.size() != static_cast<std::size_t>(resolution) * resolution * layers) {
    Log::Debug("terrain", "'{}': SetAlphaMap: {} weights do not make {}×{} cells of {} layers",
               object().Path(), weights.size(), resolution, resolution, layers);
    return false;
  }
  // Resolution, layer count and weights change together, because the index in LayerWeightsAt is
  // built from all three. The heights version is not raised.
  alphaResolution = resolution;
  layerCount = layers;
  alphaWeights = std::move(weights);
  return true;
}

// Copies the samples with size.y already multiplied in, so later edits to the terrain do not reach
// a field handed out before.
TerrainHeightfield Terrain::Heightfield() const {
  TerrainHeightfield field;
  field.corner = corner();
  field.size = size;
  if (!HeightsValid()) {
    // An invalid map becomes the smallest grid, 2×2 zeros, which matches the flat surface HeightAt
    // reports.
    field.samplesX = field.samplesZ = 2;
    field.heights.assign(4, 0.0f);
    return field;
  }
  field.samplesX = field.samplesZ = heightResolution;
  field.heights.reserve(heights.size());
  for (float h : heights)
    field.heights.push_back(h * size.y);
  return field;
}

}  // namespace qm::engine
