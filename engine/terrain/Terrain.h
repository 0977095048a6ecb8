#pragma once
// A height-mapped terrain. Its object's position is the terrain's minimum corner; it spans
// size.x metres along +X (width), size.z along +Z (length) and rises up to size.y (height).
// Rotation and scale of the object are ignored, as a terrain always lies flat.
//
// Height map: heightResolution × heightResolution samples in 0..1 (times size.y), row by row
// along +Z: heights[z * heightResolution + x]. Sample (0, 0) sits at the corner and sample
// (res−1, res−1) at the far corner; heights between samples are bilinear.
// Alpha map: alphaResolution × alphaResolution cells, each with layerCount texture weights:
// alphaWeights[(z * alphaResolution + x) * layerCount + layer]. Cell x of a world point is
// (p.x − corner.x) ÷ width × alphaResolution truncated toward zero, then clamped to the map,
// so the far edge and points off the terrain read the nearest edge cell and never outside.
//
// A map whose sample count does not match its resolution is one log line when the terrain is
// created and reads as flat (heights) or as all zero weights (alpha map).
//
// Physics: a Collider with shape HeightField on the same object makes the terrain solid ground,
// built from Heightfield(); heightsVersion() grows with every change of the heights, and the
// collider rebuilds at the next physics step.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace qm::engine {

// The height map in the layout a physics height field takes: rows along +Z, world metres.
struct TerrainHeightfield {
  int samplesX = 0;
  int samplesZ = 0;
  std::vector<float> heights;  // metres above the terrain's corner, samplesX × samplesZ
  glm::vec3 corner{0, 0, 0};   // world position of sample (0, 0) at height 0
  glm::vec3 size{0, 0, 0};     // width, height, length in metres
};

// A cell of the alpha map.
struct TerrainCell {
  int x = 0;
  int z = 0;
  friend bool operator==(const TerrainCell&, const TerrainCell&) = default;
};

class Terrain : public Component {
  QM_COMPONENT(Terrain, Component)

 public:
  glm::vec3 size{100, 30, 100};  // width (x), height (y), length (z), metres
  int heightResolution = 0;      // samples per side; 0 or 1 gives a flat terrain
  std::vector<float> heights;    // 0..1, see above
  int alphaResolution = 0;       // cells per side
  int layerCount = 0;
  std::vector<float> alphaWeights;
  std::vector<std::string> layerTextures;  // texture name of each layer

  Terrain();
  ~Terrain() override;
  Terrain(const Terrain&) = delete;
  Terrain& operator=(const Terrain&) = delete;

  void VisitFields(FieldVisitor& v) override;

  // The first terrain of the running game (the first a walk of the loaded scenes meets), or
  // null. Asked every physics step: with at most one terrain alive it needs no walk.
  static Terrain* Active(Engine& engine);

  glm::vec3 corner() const;
  // World height of the surface under a point (its y is ignored); the nearest edge off it.
  float HeightAt(glm::vec3 worldPosition) const;
  // The alpha-map cell under a point, clamped to the map.
  TerrainCell CellAt(glm::vec3 worldPosition) const;
  // The weights of every layer at a cell (indices clamped to the map); layerCount zeros for a
  // missing alpha map.
  std::vector<float> LayerWeightsAt(int cellX, int cellZ) const;
  std::vector<float> LayerWeightsAt(glm::vec3 worldPosition) const;

  // Replace the maps, checking their sizes (a mismatch is a log line and changes nothing).
  bool SetHeights(int resolution, std::vector<float> samples);
  // Writes a block of samples with its corner at sample (x, z); rows of `width` samples.
  bool SetHeightsBlock(int x, int z, int width, std::span<const float> samples);
  bool SetAlphaMap(int resolution, int layers, std::vector<float> weights);

  TerrainHeightfield Heightfield() const;
  std::uint64_t heightsVersion() const { return heightsVersion_; }

 protected:
  void OnCreate() override;

 private:
  bool HeightsValid() const;
  bool AlphaValid() const;
  float Sample(int x, int z) const;

  std::uint64_t heightsVersion_ = 1;
};

}  // namespace qm::engine
