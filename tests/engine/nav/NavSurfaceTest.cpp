/*
 * Follows navigation from triangles to answers: which faces count as floor, which components are
 * collected, what a baked surface replies to queries, and when a mesh comes from the cache file.
 * Most scenes are a floor whose top is at y = 0 plus a box or two, so expected points and lengths
 * can be worked out by hand. Walkable edges lie an agent radius (0.4) inside the real ones.
 * Several tests query without building first, which relies on the surface baking on demand. The
 * fixture empties the cache folder for each test, so a first bake there cannot be a cached one.
 */
#include <cmath>
#include <fstream>

#include "NavFixture.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace qm::engine::testing {
namespace {

using NavSurfaceTest = NavTest;

// A 10 m square floor as one quad; clockwise seen from above is the engine's front face.
NavGeometry FloorQuad(bool clockwiseFromAbove) {
  NavGeometry g;
  const glm::vec3 a{-5, 0, -5}, b{-5, 0, 5}, c{5, 0, 5}, d{5, 0, -5};
  if (clockwiseFromAbove) {
    // For a, b, c the cross product (b - a) x (c - a) is (0, 100, 0), pointing up; swapping the
    // last two corners, as the other branch does, turns it to (0, -100, 0).
    g.AddTriangle(a, b, c);
    g.AddTriangle(a, c, d);
  } else {
    g.AddTriangle(a, c, b);
    g.AddTriangle(a, d, c);
  }
  return g;
}

TEST(NavGeometryTest, OnlyFloorsWoundClockwiseFromAboveAreWalkable) {
  struct Case {
    bool clockwise;
    bool walkable;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    std::vector<unsigned char> tile;
    std::string error;
    // The return value is the whole check: a floor that faces down leaves nothing to walk on, and
    // the build is expected to fail.
    EXPECT_EQ(NavMeshBuilder::Build(FloorQuad(c.clockwise), NavBuildSettings{}, tile, error),
              c.walkable)
        << "clockwise " << c.clockwise << ": " << error;
  }
}

TEST(NavGeometryTest, BoxFacesPointOutwardEvenUnderAMirroringScale) {
  for (float mirror : {1.0f, -1.0f}) {
    NavGeometry g;
    // A scale of -1 on one axis reverses the winding of each transformed triangle, so AddBox has
    // to reverse the order again or the floors of mirrored boxes would face down.
    const glm::mat4 m = glm::scale(glm::mat4(1.0f), glm::vec3(mirror, 1, 1));
    g.AddBox(m, {0, 0, 0}, {2, 2, 2});
    ASSERT_EQ(g.TriangleCount(), 12);
    for (int t = 0; t < 12; ++t) {
      const glm::vec3 a = g.vertices[g.indices[t * 3]], b = g.vertices[g.indices[t * 3 + 1]],
                      c = g.vertices[g.indices[t * 3 + 2]];
      const glm::vec3 normal = glm::cross(b - a, c - a);
      // The box is centred on the origin, so the vector to a triangle's centroid points out of the
      // box. On the face x = 1 the normal is (4, 0, 0) and the centroid's x is 1, which gives 4;
      // an inward normal would give -4.
      EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f), 0)
          << "triangle " << t << " mirror " << mirror;
    }
  }
}

TEST_F(NavSurfaceTest, CollectsObstacleBoxesAndStaticBoxCollidersOnly) {
  SceneObject& root = engine.CreateObject("Level");
  AddBox(root, {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& wall = engine.CreateObject("StaticWall", &root);
  wall.Add<Collider>().size = {1, 2, 1};
  SceneObject& crate = engine.CreateObject("Crate", &root);
  // This object and the three after it must each stay out for a different reason: a rigid body, a
  // trigger, a shape that is not a box, and a hidden parent.
  crate.Add<Collider>();
  crate.Add<RigidBody>();
  SceneObject& trigger = engine.CreateObject("Trigger", &root);
  trigger.Add<Collider>().isTrigger = true;
  SceneObject& ball = engine.CreateObject("Ball", &root);
  ball.Add<Collider>().shape = ColliderShape::Sphere;
  SceneObject& hidden = engine.CreateObject("Hidden", &root);
  // The box itself is not hidden, only its parent, so the collection has to respect the state of
  // the objects above it.
  AddBox(hidden, {0, 0, 0}, {1, 1, 1});
  hidden.SetShown(false);
  // The floor box and the static wall: two boxes of twelve triangles.
  EXPECT_EQ(CollectNavGeometry(root).TriangleCount(), 24);
}

TEST_F(NavSurfaceTest, NearestPointFindsTheFloorWithinTheDistance) {
  SceneObject& level = MakeLevel("Level");
  AddBox(level, {0, 1, 0}, {4, 2, 4});  // a block: its top is walkable, 2 m up
  NavSurface& surface = *level.Get<NavSurface>();
  // Row by row, the distance decides. (6, 1.5, 6) is 1.5 above the floor with only 1 allowed. From
  // x = 12 the walkable edge at 10 - 0.4 = 9.6 is 2.4 away, within 3; from x = 30 it is 20.4 away,
  // beyond 5.
  struct Case {
    glm::vec3 point;
    float maxDistance;
    bool found;
    glm::vec3 expected;
  } cases[] = {
      {{6, 0.5f, 6}, 1.0f, true, {6, 0, 6}},     // straight down onto the floor
      {{-6, -0.3f, 3}, 1.0f, true, {-6, 0, 3}},  // from below the floor's top
      {{0, 2.3f, 0}, 0.5f, true, {0, 2, 0}},     // onto the block's top
      {{6, 1.5f, 6}, 1.0f, false, {}},           // too high above the floor
      {{30, 0, 0}, 5.0f, false, {}},             // off the level
      {{12, 0, 0}, 3.0f, true, {9.6f, 0, 0}},    // floor edge, kept a radius in
  };
  for (const Case& c : cases) {
    const auto nearest = surface.NearestPoint(c.point, c.maxDistance);
    ASSERT_EQ(nearest.has_value(), c.found) << c.point.x << "," << c.point.y << "," << c.point.z;
    if (!c.found) continue;
    EXPECT_NEAR(nearest->x, c.expected.x, 0.21f);
    EXPECT_NEAR(nearest->y, c.expected.y, 0.06f);  // one cell height
    EXPECT_NEAR(nearest->z, c.expected.z, 0.21f);
  }
}

TEST_F(NavSurfaceTest, FindPathGoesAroundAWallAndRaycastStopsAtIt) {
  SceneObject& level = MakeLevel("Level");
  AddBox(level, {0, 1, -2}, {0.5f, 2, 16});  // wall from z = -10 to 6: the way round is north
  NavSurface& surface = *level.Get<NavSurface>();
  const NavPath path = surface.FindPath({-5, 0, 0}, {5, 0, 0});
  ASSERT_EQ(path.status, NavStatus::Complete);
  // A straight path has two corners, its start and its end, so a third proves a turn.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(Distance2D(path.corners.front(), {-5, 0, 0}), 0, 0.01f);
  EXPECT_NEAR(Distance2D(path.corners.back(), {5, 0, 0}), 0, 0.01f);
  // Round the wall's end (x = +-0.25, z = 6) kept an agent radius (0.4) away from it.
  const float around = 2 * std::hypot(4.35f, 6.4f) + 1.3f;
  // Each leg runs from x = 5 to 0.65 and from z = 0 to 6.4, about 7.74 m, and 1.3 m passes the
  // wall's end: about 16.8 m in all, against 10 m straight through.
  EXPECT_GT(path.Length(), around - 0.3f);
  EXPECT_LT(path.Length(), around + 0.4f);
  for (glm::vec3 corner : path.corners)
    EXPECT_NEAR(corner.y, 0, 0.06f);

  const NavRayHit blocked = surface.Raycast({-5, 0, 0}, {5, 0, 0});
  EXPECT_EQ(blocked.status, NavStatus::Blocked);
  // The ray stops at the edge of the mesh, not at the wall's face, hence the radius taken off; the
  // normal points back towards the start.
  EXPECT_NEAR(blocked.point.x, -0.25f - 0.4f, 0.25f);
  EXPECT_NEAR(blocked.normal.x, -1, 0.05f);
  const NavRayHit clear = surface.Raycast({-5, 0, 8}, {5, 0, 8});
  EXPECT_EQ(clear.status, NavStatus::Complete);
  EXPECT_NEAR(clear.distance, 10, 0.01f);

  // The target is 30 m beyond the floor's edge, near no polygon at all. That is a different answer
  // from a target on a mesh that cannot be reached, which gives a partial path.
  const NavPath offMesh = surface.FindPath({-5, 0, 0}, {40, 0, 0});
  EXPECT_EQ(offMesh.status, NavStatus::OffMesh);
  EXPECT_TRUE(offMesh.corners.empty());
}

TEST_F(NavSurfaceTest, AQueryGivesTheSamePathWhateverTheQueriesBeforeItLeftBehind) {
  // The surface reuses its scratch space from query to query: a short path after a long one
  // must not carry the long one's tail.
  SceneObject& level = MakeLevel("Level");
  AddBox(level, {0, 1, -2}, {0.5f, 2, 16});
  NavSurface& surface = *level.Get<NavSurface>();
  const NavPath straightFirst = surface.FindPath({-5, 0, 8}, {-4, 0, 8});
  const NavPath round = surface.FindPath({-5, 0, 0}, {5, 0, 0});
  const NavPath straightAfter = surface.FindPath({-5, 0, 8}, {-4, 0, 8});
  ASSERT_EQ(straightFirst.status, NavStatus::Complete);
  // Guards the test itself: unless the middle path has more corners, there would be no tail to
  // leave behind.
  ASSERT_GT(round.corners.size(), straightFirst.corners.size());
  EXPECT_EQ(straightAfter.status, straightFirst.status);
  EXPECT_EQ(straightAfter.corners, straightFirst.corners);
}

TEST_F(NavSurfaceTest, FindPathToAnUnreachableIslandIsPartial) {
  SceneObject& level = MakeLevel("Level", {10, 10});
  // It spans x = 17 to 23 while the near floor ends at 5. The target therefore lies on the mesh,
  // and the path ends at the closest edge, 5 - 0.4 = 4.6.
  AddBox(level, {20, -0.5f, 0}, {6, 1, 6});  // a separate floor, no way across
  const NavPath path = level.Get<NavSurface>()->FindPath({0, 0, 0}, {20, 0, 0});
  ASSERT_EQ(path.status, NavStatus::Partial);
  EXPECT_NEAR(path.corners.back().x, 4.6f, 0.25f);  // the near floor's edge
}

TEST_F(NavSurfaceTest, CachedMeshIsReusedAndBakedAgainWhenTheGeometryChanges) {
  struct Run {
    glm::vec3 wallCenter;
    bool fromCache;
  } runs[] = {{{0, 1, -2}, false}, {{0, 1, -2}, true}, {{1, 1, -2}, false}, {{1, 1, -2}, true}};
  std::uint64_t firstKey = 0;
  float firstLength = 0;
  for (const Run& run : runs) {
    // A new engine for each run: only the files in the shared cache folder carry over from one run
    // to the next.
    Engine other;
    other.Service<Navigation>().SetCacheDirectory(cacheDir);
    SceneObject& root = other.CreateObject("Level");
    NavSurface& surface = root.Add<NavSurface>();
    for (auto [center, size] : {std::pair{glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20)},
                                std::pair{run.wallCenter, glm::vec3(0.5f, 2, 16)}}) {
      SceneObject& box = other.CreateObject("Box", &root);
      box.transform().SetPosition(center);
      box.Add<NavObstacleBox>().size = size;
    }
    // The step has to come after the boxes are added, since the surface was created before them
    // and must bake with them in place.
    other.StepFrame();  // bakes at OnStart
    ASSERT_TRUE(surface.built());
    EXPECT_EQ(surface.loadedFromCache(), run.fromCache) << run.wallCenter.x;
    EXPECT_TRUE(std::filesystem::exists(surface.cacheFile()));
    const float length = surface.FindPath({-5, 0, 0}, {5, 0, 0}).Length();
    // Zero stands for "no run yet", so the first run records its key and length. The second has
    // the same wall and must match both; the last two have it 1 m further along x and must get
    // another key.
    if (firstKey == 0) {
      firstKey = surface.cacheKey();
      firstLength = length;
    } else if (run.wallCenter.x == 0) {
      EXPECT_EQ(surface.cacheKey(), firstKey);
      EXPECT_FLOAT_EQ(length, firstLength);  // the same mesh, loaded
    } else {
      EXPECT_NE(surface.cacheKey(), firstKey);
    }
  }
}

TEST_F(NavSurfaceTest, ADamagedCacheFileIsNamedInOneLineAndBakedAgain) {
  SceneObject& level = MakeLevel("Level");
  NavSurface& surface = *level.Get<NavSurface>();
  ASSERT_TRUE(surface.EnsureBuilt());
  const std::filesystem::path file = surface.cacheFile();
  {
    // The inner block closes the stream, so the text is on disk before Rebuild reads it. It is 23
    // bytes long, shorter than the cache file's 40-byte header.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "QMNAVMSH but not really";
  }
  ASSERT_TRUE(surface.Rebuild());
  EXPECT_FALSE(surface.loadedFromCache());
  // The log is not cleared after the first bake, so this also shows that a normal bake logs no
  // line naming the file.
  EXPECT_EQ(engine.log().Count(file.string()), 1);
  ASSERT_TRUE(surface.Rebuild());  // the bake rewrote it
  EXPECT_TRUE(surface.loadedFromCache());
}

TEST_F(NavSurfaceTest, ALevelWithNoGeometryLogsAndAnswersNoSurface) {
  SceneObject& root = engine.CreateObject("Empty");
  NavSurface& surface = root.Add<NavSurface>();
  // The failure is reported by the return value and the log, and later queries still answer, with
  // a status or an empty optional.
  EXPECT_FALSE(surface.EnsureBuilt());
  EXPECT_TRUE(engine.log().Contains("has no navigation mesh"));
  EXPECT_EQ(surface.FindPath({0, 0, 0}, {1, 0, 0}).status, NavStatus::NoSurface);
  EXPECT_FALSE(surface.NearestPoint({0, 0, 0}, 10).has_value());
}

TEST_F(NavSurfaceTest, OnlyTheActiveLevelsSurfaceIsUsed) {
  ASSERT_TRUE(engine.scenes().LoadFile(std::filesystem::path(QM_TEST_DATA_DIR) / "nav" /
                                       "two-levels.json"));
  engine.StepFrame();
  SceneObject* levelA = engine.FindByName("LevelA");
  // LevelB starts hidden, so it is looked up with the extra flag that LevelA does not need.
  SceneObject* levelB = engine.FindByName("LevelB", true);
  NavAgent* walker = engine.FindByName("Walker")->Get<NavAgent>();
  ASSERT_TRUE(levelA && levelB && walker);
  NavSurface* surfaceA = levelA->Get<NavSurface>();
  NavSurface* surfaceB = levelB->Get<NavSurface>();
  EXPECT_EQ(navigation().activeSurface(), surfaceA);
  EXPECT_TRUE(surfaceA->built());
  EXPECT_FALSE(surfaceB->built());  // never shown: never baked

  // On A the wall is in the way.
  walker->MoveTo({5, 0, 0});
  engine.StepFrame();
  EXPECT_EQ(walker->surface(), surfaceA);
  EXPECT_GT(walker->distanceLeft(), 14.0f);

  // Switch levels: B (no wall) becomes the active surface and the agent walks straight.
  levelA->SetShown(false);
  levelB->SetShown(true);
  // The switch takes effect within a frame: the newly shown level bakes and the agent changes
  // surface here, so the checks must follow the step.
  engine.StepFrame();
  EXPECT_EQ(navigation().activeSurface(), surfaceB);
  EXPECT_TRUE(surfaceB->built());
  EXPECT_EQ(walker->surface(), surfaceB);
  EXPECT_TRUE(walker->MoveTo({5, 0, 0}));
  engine.StepFrame();
  // Measured from where the walker stands now, since it may already have moved during the step.
  // With no wall, the path left equals the straight distance.
  EXPECT_NEAR(walker->distanceLeft(), Distance2D(walker->transform().position(), {5, 0, 0}), 0.1f);
  EXPECT_GE(StepUntil([&] { return walker->arrived(); }, 300), 0);

  // Showing A again makes it the most recently activated: agents go back to it.
  levelA->SetShown(true);
  engine.StepFrame();
  // LevelB is still shown, so two surfaces are available and the order of activation alone
  // decides.
  EXPECT_EQ(navigation().activeSurface(), surfaceA);
  EXPECT_EQ(walker->surface(), surfaceA);
}

TEST_F(NavSurfaceTest, QueriesFollowTheWorldOffset) {
  SceneObject& level = MakeLevel("Level");
  NavSurface& surface = *level.Get<NavSurface>();
  ASSERT_TRUE(surface.EnsureBuilt());
  const glm::vec3 shift{-500, 3, 250};
  // Set after the bake: the mesh stays in the level's own coordinates and queries are shifted on
  // the way in and out. The floor's top is now at y = 3 in the world.
  surface.worldOffset = shift;
  const auto nearest = surface.NearestPoint(shift + glm::vec3(2, 0.5f, 2), 1);
  ASSERT_TRUE(nearest.has_value());
  EXPECT_NEAR(nearest->y, shift.y, 0.06f);
  // Without the shift the point that used to lie on the floor is hundreds of metres from the mesh.
  EXPECT_FALSE(surface.NearestPoint({2, 0.5f, 2}, 1).has_value());
  const NavPath path = surface.FindPath(shift + glm::vec3(-3, 0, 0), shift + glm::vec3(3, 0, 0));
  ASSERT_EQ(path.status, NavStatus::Complete);
  EXPECT_NEAR(path.corners.back().x, shift.x + 3, 0.01f);
  EXPECT_FALSE(surface.loadedFromCache());  // no bake happened for the shift
}

}  // namespace
}  // namespace qm::engine::testing
