#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/terrain/Terrain.h"

namespace qm::engine {
namespace {

// A 100 × 20 × 100 m terrain with its corner at (−50, 2, −50): 3 × 3 height samples (a peak
// in the middle, a raised far row) and a 4 × 4 alpha map of two layers.
class TerrainTest : public ::testing::Test {
 protected:
  TerrainTest() {
    SceneObject& object = engine.CreateObject("Ground");
    object.transform().SetPosition({-50, 2, -50});
    object.SetShown(false);
    terrain = &object.Add<Terrain>();
    terrain->size = {100, 20, 100};
    terrain->heightResolution = 3;
    terrain->heights = {0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0.5f};
    terrain->alphaResolution = 4;
    terrain->layerCount = 2;
    for (int z = 0; z < 4; ++z) {
      for (int x = 0; x < 4; ++x) {
        const float w = static_cast<float>(x + 4 * z) / 16;
        terrain->alphaWeights.push_back(w);
        terrain->alphaWeights.push_back(1 - w);
      }
    }
    object.SetShown(true);
  }
  static std::vector<float> Weights(int x, int z) {
    const float w = static_cast<float>(x + 4 * z) / 16;
    return {w, 1 - w};
  }
  Engine engine;
  Terrain* terrain = nullptr;
};

struct HeightCase {
  glm::vec3 point;
  float expected;
};

TEST_F(TerrainTest, HeightIsBilinearAtTheCentreTheFarEdgeAndClampedOffTheTerrain) {
  const HeightCase cases[] = {
      {{0, 100, 0}, 22},    // the centre sample: the peak, 2 + 1 × 20 (y of the point ignored)
      {{-25, 0, -25}, 7},   // a quarter of the peak, halfway between the corner and the peak
      {{-50, 0, -50}, 2},   // the corner
      {{50, 0, 50}, 12},    // the far corner
      {{25, 0, 50}, 12},    // along the far edge
      {{50, 0, 0}, 2},      // the right edge, level with the peak
      {{500, 0, 500}, 12},  // off the terrain beyond the far corner: the far corner
      {{-500, 0, 0}, 2},    // off the near side: the near edge
      {{0, 0, 80}, 12},     // off the far side
      {{0, 0, 25}, 17},     // between the peak (22) and the far row (12)
  };
  for (const HeightCase& c : cases) {
    EXPECT_FLOAT_EQ(terrain->HeightAt(c.point), c.expected) << c.point.x << ", " << c.point.z;
  }
}

struct CellCase {
  glm::vec3 point;
  TerrainCell expected;
};

TEST_F(TerrainTest, CellsOfWorldPointsAreTruncatedAndClampedToTheMap) {
  const CellCase cases[] = {
      {{0, 0, 0}, {2, 2}},                                     // the centre
      {{-49.9f, 0, -49.9f}, {0, 0}},                           // just inside the corner
      {{-25.01f, 0, -50}, {0, 0}},                             // just short of the second cell
      {{-25, 0, -50}, {1, 0}},       {{50, 0, 50}, {3, 3}},    // the far edge reads the last cell
      {{49.99f, 0, 0}, {3, 2}},      {{-60, 0, 200}, {0, 3}},  // off the terrain on two sides
      {{1e30f, 0, -1e30f}, {3, 0}},                            // far off: no overflow
  };
  for (const CellCase& c : cases) {
    const TerrainCell cell = terrain->CellAt(c.point);
    EXPECT_EQ(cell, c.expected) << c.point.x << ", " << c.point.z << " → " << cell.x << ", "
                                << cell.z;
  }
}

TEST_F(TerrainTest, LayerWeightsAtCellsAndPointsNeverReadOutsideTheMap) {
  EXPECT_EQ(terrain->LayerWeightsAt(1, 2), Weights(1, 2));
  EXPECT_EQ(terrain->LayerWeightsAt(99, -5), Weights(3, 0));
  EXPECT_EQ(terrain->LayerWeightsAt(glm::vec3(0, 0, 0)), Weights(2, 2));
  EXPECT_EQ(terrain->LayerWeightsAt(glm::vec3(50, 0, 50)), Weights(3, 3));
  EXPECT_EQ(terrain->LayerWeightsAt(glm::vec3(-1000, 0, 1000)), Weights(0, 3));
}

TEST_F(TerrainTest, MapsThatDoNotMatchTheirResolutionReadFlatAndEmpty) {
  SceneObject& object = engine.CreateObject("Broken");
  object.SetShown(false);
  Terrain& broken = object.Add<Terrain>();
  broken.heightResolution = 4;
  broken.heights = {0, 1, 0};
  broken.alphaResolution = 2;
  broken.layerCount = 3;
  broken.alphaWeights = {1, 0};
  object.SetShown(true);
  EXPECT_TRUE(engine.log().Contains("'Broken': the height map has 3 samples, 4×4 expected"));
  EXPECT_TRUE(engine.log().Contains("'Broken': the alpha map has 2 weights"));
  EXPECT_EQ(broken.HeightAt({10, 0, 10}), 0);
  EXPECT_EQ(broken.LayerWeightsAt(0, 0), (std::vector<float>{0, 0, 0}));
}

TEST_F(TerrainTest, EditingHeightsIsCheckedAndBumpsTheVersionTheColliderFollows) {
  const std::uint64_t version = terrain->heightsVersion();
  EXPECT_FALSE(terrain->SetHeights(3, {0, 1}));
  EXPECT_EQ(terrain->heightsVersion(), version);
  EXPECT_FALSE(terrain->SetHeightsBlock(2, 2, 2, std::vector<float>{1, 1, 1, 1}));
  EXPECT_TRUE(terrain->SetHeightsBlock(1, 1, 1, std::vector<float>{0.25f}));
  EXPECT_GT(terrain->heightsVersion(), version);
  EXPECT_FLOAT_EQ(terrain->HeightAt({0, 0, 0}), 7);
  // An empty block changes nothing but still counts as a refresh.
  EXPECT_TRUE(terrain->SetHeightsBlock(0, 0, 0, {}));

  const TerrainHeightfield field = terrain->Heightfield();
  EXPECT_EQ(field.samplesX, 3);
  EXPECT_EQ(field.corner, glm::vec3(-50, 2, -50));
  EXPECT_FLOAT_EQ(field.heights[4], 5);  // metres
  EXPECT_FLOAT_EQ(field.heights[8], 10);
  EXPECT_TRUE(terrain->SetAlphaMap(1, 1, {1}));
  EXPECT_EQ(terrain->LayerWeightsAt(glm::vec3(0, 0, 0)), (std::vector<float>{1}));
  EXPECT_EQ(Terrain::Active(engine), terrain);
}

}  // namespace
}  // namespace qm::engine
