// World poses (and the Euler angles read back from rotations) are cached and worked out again
// only after a change at or above a transform: a cached pose must never outlive a move of any
// ancestor, a reparent or a scale change, and a pose set to what it already is must not count
// as a move (physics would push it again). A move alone keeps the world rotations and most of
// the matrices: what is kept must be what a fresh product gives, to the bit, signs of zero too.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace qm::engine {
namespace {

// The world matrix from the local poses alone, walking up the parents every time.
glm::mat4 FreshWorldMatrix(const Transform& t) {
  const glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) *
                          glm::toMat4(t.localRotation()) * glm::scale(glm::mat4(1), t.localScale());
  return t.parent() ? FreshWorldMatrix(*t.parent()) * local : local;
}

glm::quat FreshWorldRotation(const Transform& t) {
  return t.parent() ? glm::normalize(FreshWorldRotation(*t.parent()) * t.localRotation())
                    : t.localRotation();
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Bit for bit, but for a NaN, which need only be a NaN: which of two NaNs an operation passes
// on is the compiler's choice (glm's own inverse gives other NaNs optimised than unoptimised).
bool SameOrBothNaN(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      const bool bothNaN = std::isnan(a[c][r]) && std::isnan(b[c][r]);
      if (!bothNaN && !SameBits(a[c][r], b[c][r])) return false;
    }
  return true;
}

// Every world value a transform hands out, against the fresh walk, bit for bit.
void ExpectFresh(const Transform& t) {
  SCOPED_TRACE(t.object().name);
  const glm::mat4 expected = FreshWorldMatrix(t);
  EXPECT_TRUE(SameBits(t.localToWorld(), expected)) << "matrix";
  EXPECT_TRUE(SameBits(t.worldToLocal(), glm::inverse(expected))) << "inverse";
  EXPECT_TRUE(SameBits(t.rotation(), FreshWorldRotation(t))) << "rotation";
  const glm::vec3 position =
      t.parent() ? glm::vec3(FreshWorldMatrix(*t.parent()) * glm::vec4(t.localPosition(), 1))
                 : t.localPosition();
  EXPECT_TRUE(SameBits(t.position(), position)) << "position";
  // The world scale is the product from the root down.
  std::vector<const Transform*> line;
  for (const Transform* at = &t; at; at = at->parent())
    line.insert(line.begin(), at);
  glm::vec3 fromTop = line.front()->localScale();
  for (std::size_t i = 1; i < line.size(); ++i)
    fromTop = fromTop * line[i]->localScale();
  EXPECT_TRUE(SameBits(t.worldScale(), fromTop)) << "scale";
}

// root -> middle -> leaf, and a second root to move things under.
struct Chain {
  explicit Chain(Engine& engine)
      : root(engine.CreateObject("Root").transform()),
        middle(engine.CreateObject("Middle", &root.object()).transform()),
        leaf(engine.CreateObject("Leaf", &middle.object()).transform()),
        other(engine.CreateObject("Other").transform()) {
    root.SetLocalPose({1, 2, 3}, EulerToQuat({0, 30, 0}));
    middle.SetLocalPose({0, 1, 4}, EulerToQuat({10, 0, 0}));
    middle.SetLocalScale({2, 2, 2});
    leaf.SetLocalPose({0.5f, 0, -1}, EulerToQuat({0, 0, 45}));
    other.SetLocalPose({-7, 0, 2}, EulerToQuat({0, -90, 0}));
  }
  Transform& root;
  Transform& middle;
  Transform& leaf;
  Transform& other;
};

struct Edit {
  std::string name;
  std::function<void(Chain&)> apply;
};

void PrintTo(const Edit& edit, std::ostream* out) {
  *out << edit.name;
}

class TransformCacheTest : public ::testing::TestWithParam<Edit> {};

TEST_P(TransformCacheTest, TheLeafsWorldPoseAfterTheEditIsWhatAFreshWalkGives) {
  Engine engine;
  Chain chain(engine);
  // Every cache of the chain filled before the edit.
  (void)chain.leaf.localToWorld();
  (void)chain.leaf.worldToLocal();
  (void)chain.leaf.rotation();
  (void)chain.leaf.worldScale();
  (void)chain.leaf.eulerAngles();
  (void)chain.leaf.localEulerAngles();
  (void)chain.other.worldToLocal();

  GetParam().apply(chain);

  const Transform& leaf = chain.leaf;
  const glm::mat4 expected = FreshWorldMatrix(leaf);
  EXPECT_EQ(leaf.localToWorld(), expected);
  EXPECT_EQ(leaf.worldToLocal(), glm::inverse(expected));
  EXPECT_EQ(leaf.rotation(), FreshWorldRotation(leaf));
  ASSERT_NE(leaf.parent(), nullptr);
  EXPECT_EQ(leaf.position(),
            glm::vec3(FreshWorldMatrix(*leaf.parent()) * glm::vec4(leaf.localPosition(), 1)));
  EXPECT_EQ(leaf.PointToLocal(leaf.position()),
            glm::vec3(glm::inverse(expected) * glm::vec4(leaf.position(), 1)));
  // The angles read back are those of the rotation now, to the bit.
  const glm::vec3 euler = leaf.eulerAngles();
  const glm::vec3 freshEuler = QuatToEuler(FreshWorldRotation(leaf));
  EXPECT_EQ(std::memcmp(&euler, &freshEuler, sizeof euler), 0) << "world angles";
  const glm::vec3 localEuler = leaf.localEulerAngles();
  const glm::vec3 freshLocalEuler = QuatToEuler(leaf.localRotation());
  EXPECT_EQ(std::memcmp(&localEuler, &freshLocalEuler, sizeof euler), 0) << "local angles";
  for (const Transform* t : {&chain.root, &chain.middle, &chain.leaf, &chain.other})
    ExpectFresh(*t);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TransformCacheTest,
    ::testing::Values(
        Edit{"RootMoved",
             [](Chain& c) {
               c.root.SetPosition({5, 0, -5});
             }},
        Edit{"RootTurned",
             [](Chain& c) {
               c.root.SetRotation(EulerToQuat({0, 120, 0}));
             }},
        Edit{"RootScaled",
             [](Chain& c) {
               c.root.SetLocalScale({1, 3, 1});
             }},
        Edit{"MiddleScaled",
             [](Chain& c) {
               c.middle.SetLocalScale({1, 0.5f, 3});
             }},
        Edit{"MiddleMovedTwiceWithAReadBetween",
             [](Chain& c) {
               c.middle.SetLocalPose({4, 0, 0}, EulerToQuat({0, 0, 30}));
               (void)c.leaf.position();
               c.middle.SetLocalPosition({0, -2, 1});
             }},
        Edit{"MiddleMovedLocally",
             [](Chain& c) {
               c.middle.SetLocalPosition({2, 2, 2});
             }},
        Edit{"MiddleTurnedInWorld",
             [](Chain& c) {
               c.middle.Rotate({0, 45, 0}, true);
             }},
        Edit{"LeafTurnedLocally",
             [](Chain& c) {
               c.leaf.SetLocalEulerAngles({0, 0, 50});
             }},
        Edit{"LeafTurnedInWorld",
             [](Chain& c) {
               c.leaf.SetRotation(EulerToQuat({5, 200, 0}));
             }},
        Edit{"LeafMovedInWorld",
             [](Chain& c) {
               c.leaf.SetPosition({0, 0, 0});
             }},
        Edit{"MiddleReparentedKeepingItsWorldPose",
             [](Chain& c) { c.middle.Reparent(&c.other, true); }},
        Edit{"MiddleReparentedKeepingItsLocalPose",
             [](Chain& c) { c.middle.Reparent(&c.other, false); }},
        Edit{"LeafReparentedUnderTheRoot", [](Chain& c) { c.leaf.Reparent(&c.root, false); }},
        Edit{"NewParentMovedAfterTheReparent",
             [](Chain& c) {
               c.middle.Reparent(&c.other, false);
               (void)c.leaf.position();
               c.other.SetPosition({3, 3, 3});
             }},
        Edit{"RootMovedTwiceWithAReadBetween",
             [](Chain& c) {
               c.root.SetPosition({9, 9, 9});
               (void)c.leaf.position();
               c.root.SetPosition({-9, 0, 1});
             }},
        Edit{"MiddleTurnedAboutAPoint",
             [](Chain& c) {
               c.middle.RotateAbout({0, 0, 0}, {0, 1, 0}, 90);
             }},
        Edit{"MiddleMovedAcrossZeroOnEveryAxisWithReadsBetween",
             [](Chain& c) {
               c.middle.SetLocalPosition({-1, -0.0f, 2});
               (void)c.leaf.localToWorld();
               c.middle.SetLocalPosition({0, 3, -0.0f});
               (void)c.leaf.position();
               c.middle.SetLocalPosition({-0.0f, -3, -1});
             }},
        Edit{"MiddleMovedThroughInfinity",
             [](Chain& c) {
               c.middle.SetLocalPosition({std::numeric_limits<float>::infinity(), 0, 0});
               (void)c.leaf.localToWorld();
               c.middle.SetLocalPosition({1, 2, 3});
             }},
        Edit{"RootMirroredThenMoved",
             [](Chain& c) {
               c.root.SetLocalScale({-1, 1, -2});
               (void)c.leaf.localToWorld();
               c.root.SetLocalPosition({-3, 0, -0.0f});
             }},
        Edit{"MiddleMovedAfterTheLeafsDirectionsWereRead",
             [](Chain& c) {
               (void)c.leaf.forward();
               (void)c.leaf.worldScale();
               c.middle.SetLocalPosition({0, -1, 0});
               (void)c.leaf.forward();
               c.root.SetLocalPosition({2, 0, 0});
             }},
        Edit{"MiddleMovedThenTurnedWithReadsBetween",
             [](Chain& c) {
               c.middle.SetLocalPosition({1, 1, -1});
               (void)c.leaf.rotation();
               (void)c.leaf.position();
               c.middle.SetLocalRotation(EulerToQuat({0, 0, 80}));
             }},
        Edit{"MiddleMovedUnderAMovedRoot",
             [](Chain& c) {
               (void)c.leaf.position();
               c.middle.SetLocalPosition({5, 0, 1});
               c.root.SetLocalPosition({0, 7, 0});
             }},
        Edit{"MiddlesPoseSetWithTheRotationItHas",
             [](Chain& c) {
               c.middle.SetLocalPose({3, -2, 0}, c.middle.localRotation());
             }},
        Edit{"LeafMovedAfterItsParentsPositionWasRead",
             [](Chain& c) {
               (void)c.middle.position();
               c.leaf.SetLocalPosition({-4, 0.25f, 0});
               (void)c.leaf.position();
               c.middle.SetLocalScale({1, 1, -1});
             }},
        Edit{"LeafMovedAloneAndMiddleTurned",
             [](Chain& c) {
               c.leaf.SetLocalPosition({0.75f, 0, -2});
               c.middle.SetLocalRotation(EulerToQuat({0, 0, 80}));
             }},
        Edit{"MiddleReparentedAfterItsPositionWasRead",
             [](Chain& c) {
               (void)c.leaf.position();
               c.leaf.Reparent(&c.other, false);
             }}),
    [](const ::testing::TestParamInfo<Edit>& info) { return info.param.name; });

// A move alone keeps the first three columns of the local matrix: they hold zeros whose signs
// follow the coordinates' signs and turn on every rotation and scale. Every pairing of a pose
// (signed zeros in the rotation, mirrored scales, parts that are not finite) and a later move,
// at the root and below a turned parent, against the fresh product.
TEST(TransformTest, AMoveAloneGivesTheMatrixAFreshProductGivesForEverySignOfZero) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  const glm::vec3 positions[] = {{0, 0, 0},        {-0.0f, -0.0f, -0.0f}, {1, -1, 0},
                                 {-1, 1, -0.0f},   {-0.0f, 2, -3},        {0.5f, -0.0f, -0.0f},
                                 {-2, -2, -2},     {3, 0, -0.0f},         {INF, 1, 1},
                                 {-0.0f, -INF, 0}, {3e38f, 3e38f, -1}};
  const glm::quat rotations[] = {{1, 0, 0, 0},
                                 {1, -0.0f, -0.0f, -0.0f},
                                 {-0.0f, 1, -0.0f, 0},
                                 {0, -0.0f, -1, -0.0f},
                                 {0.5f, -0.5f, 0.5f, -0.5f},
                                 {0.70710677f, -0.0f, -0.70710677f, 0},
                                 {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}};
  const glm::vec3 scales[] = {{1, 1, 1}, {-1, 2, -0.5f}, {1, -0.0f, 1}, {INF, 1, 1}};
  Engine engine;
  Transform& parent = engine.CreateObject("Parent").transform();
  parent.SetLocalPose({1, -2, 0}, EulerToQuat({0, 90, 0}));
  Transform& child = engine.CreateObject("Child", &parent.object()).transform();
  Transform& root = engine.CreateObject("Root").transform();
  int mismatches = 0;
  for (Transform* t : {&root, &child})
    for (const glm::quat& rotation : rotations)
      for (const glm::vec3& scale : scales)
        for (const glm::vec3& from : positions)
          for (const glm::vec3& to : positions) {
            t->SetLocalScale(scale);
            t->SetLocalPose(from, rotation);
            (void)t->localToWorld();
            t->SetLocalPosition(to);
            if (!SameOrBothNaN(t->localToWorld(), FreshWorldMatrix(*t))) ++mismatches;
          }
  EXPECT_EQ(mismatches, 0);
  // Both moved alone: the parent's last column changes under the child's kept columns.
  for (const glm::quat& parentRotation : rotations)
    for (const glm::quat& rotation : rotations)
      for (const glm::vec3& scale : scales)
        for (const glm::vec3& from : positions)
          for (const glm::vec3& to : positions) {
            parent.SetLocalPose(from, parentRotation);
            child.SetLocalScale(scale);
            child.SetLocalPose(from, rotation);
            (void)child.localToWorld();
            parent.SetLocalPosition(to);
            child.SetLocalPosition(from * 2.0f);
            if (!SameOrBothNaN(child.localToWorld(), FreshWorldMatrix(child))) ++mismatches;
          }
  EXPECT_EQ(mismatches, 0) << "under a moved parent";
}

// The inverse is worked out four lanes at a time: it must be glm's, to the bit, for any pose
// under any parent (mirrored, flattened to nothing, or thrown to infinity included).
TEST(TransformTest, TheWorldInverseIsGlmsInverseToTheBit) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-100, 100);
  std::uniform_real_distribution<float> unit(-1, 1);
  const glm::vec3 oddScales[] = {{1, 1, 1},          {-1, 1, 1},        {0, 1, 1},
                                 {1e-20f, 1e20f, 1}, {-0.0f, -0.0f, 2}, {INF, 1, 1}};
  Engine engine;
  Transform& parent = engine.CreateObject("Parent").transform();
  Transform& child = engine.CreateObject("Child", &parent.object()).transform();
  int mismatches = 0;
  for (int i = 0; i < 3000; ++i) {
    for (Transform* t : {&parent, &child}) {
      const glm::quat turn(unit(random), unit(random), unit(random), unit(random));
      t->SetLocalPose({spread(random), spread(random), spread(random)}, turn);
      t->SetLocalScale(i % 5 == 0 ? oddScales[(i / 5) % std::size(oddScales)]
                                  : glm::vec3(spread(random), spread(random), spread(random)));
    }
    if (i % 7 == 0) child.SetLocalPosition({-0.0f, INF, 0});
    for (const Transform* t : {&parent, &child})
      if (!SameOrBothNaN(t->worldToLocal(), glm::inverse(t->localToWorld()))) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(TransformTest, SettingThePoseItAlreadyHasIsNoChange) {
  // Each of these hands back exactly the stored value (no trip through a parent's inverse).
  Engine engine;
  Chain chain(engine);
  const std::uint64_t stamp = chain.leaf.WorldChangeStamp();
  const std::uint64_t latest = Transform::LatestChangeStamp();
  chain.middle.SetLocalPosition(chain.middle.localPosition());
  chain.middle.SetLocalRotation(chain.middle.localRotation());
  chain.middle.SetLocalPose(chain.middle.localPosition(), chain.middle.localRotation());
  chain.middle.SetLocalScale(chain.middle.localScale());
  chain.root.SetPosition(chain.root.position());
  chain.other.SetRotation(glm::quat(1, 0, 0, 0));
  chain.other.SetRotation(glm::quat(1, 0, 0, 0));
  const std::uint64_t afterFirstTurn = Transform::LatestChangeStamp();
  chain.other.SetRotation(glm::quat(1, 0, 0, 0));
  EXPECT_EQ(chain.leaf.WorldChangeStamp(), stamp);
  EXPECT_EQ(afterFirstTurn, latest + 1);
  EXPECT_EQ(Transform::LatestChangeStamp(), afterFirstTurn);
}

TEST(TransformTest, AChangeAboveStampsEveryTransformBelow) {
  Engine engine;
  Chain chain(engine);
  const std::uint64_t before = chain.leaf.WorldChangeStamp();
  chain.root.SetPosition(chain.root.position() + glm::vec3(0, 0.25f, 0));
  EXPECT_GT(chain.leaf.WorldChangeStamp(), before);
}

// A watcher (the physics world) is told of a change to a watched transform or to any transform
// above one, and of nothing else.
TEST(TransformTest, AWatchSeesChangesAtAndAboveItAndFollowsAReparent) {
  Engine engine;
  Chain chain(engine);
  chain.middle.AddWatch();
  auto seen = [](const std::function<void()>& change) {
    const std::uint64_t before = Transform::LatestWatchedChangeStamp();
    change();
    return Transform::LatestWatchedChangeStamp() != before;
  };
  EXPECT_TRUE(seen([&] { chain.middle.SetLocalPosition({0, 5, 0}); }));
  EXPECT_TRUE(seen([&] { chain.root.Rotate({0, 10, 0}); }));
  EXPECT_FALSE(seen([&] { chain.leaf.SetLocalPosition({1, 1, 1}); })) << "below the watch";
  EXPECT_FALSE(seen([&] { chain.other.SetPosition({2, 2, 2}); })) << "another tree";
  EXPECT_TRUE(seen([&] { chain.middle.Reparent(&chain.other, false); }));
  EXPECT_TRUE(seen([&] { chain.other.SetPosition({3, 3, 3}); })) << "its new parent";
  EXPECT_FALSE(seen([&] { chain.root.SetPosition({4, 4, 4}); })) << "its old parent";
  chain.middle.RemoveWatch();
  EXPECT_FALSE(seen([&] { chain.other.SetPosition({5, 5, 5}); })) << "the watch is gone";
  chain.leaf.AddWatch();
  chain.leaf.AddWatch();
  chain.leaf.RemoveWatch();
  EXPECT_TRUE(seen([&] { chain.other.SetPosition({6, 6, 6}); })) << "one of two watches left";
}

TEST(TransformTest, NegativeZeroForZeroIsAChange) {
  // The two compare equal, yet lead elsewhere (atan2, a division): the new value must stick.
  Engine engine;
  Transform& t = engine.CreateObject("Zero").transform();
  t.SetLocalPosition({0, 0, 0});
  const std::uint64_t before = t.changeStamp();
  t.SetLocalPosition({-0.0f, 0, 0});
  EXPECT_GT(t.changeStamp(), before);
  EXPECT_TRUE(std::signbit(t.localPosition().x));
}

}  // namespace
}  // namespace qm::engine
