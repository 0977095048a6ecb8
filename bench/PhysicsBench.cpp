// Cost of the physics layer against bare Bullet on the same scene, measured in the same run:
// one Raycast and one SweepSphere (radius 0.3 m) straight down onto a static level mesh of
// 10k, 50k and 200k triangles (µs per query), and one physics step with 100 and 1,000 dynamic
// boxes falling onto a floor. Each benchmark times our call; the counter ratio_vs_bare is our
// time over bare Bullet's for the same work, timed just before in the same process (the
// target is under 1.10 for queries).
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

using qm::engine::Collider;
using qm::engine::ColliderShape;
using qm::engine::Engine;
using qm::engine::PhysicsWorld;
using qm::engine::RigidBody;
using Clock = std::chrono::steady_clock;

// A bumpy square grid of about `triangles` triangles, 1 m cells, centred on the origin.
struct Terrain {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  float half = 0;
  explicit Terrain(int triangles) {
    // Two triangles per cell give 2 × cells² in total, rounded down: 10000 gives sqrt(5000) =
    // 70.7, so 70 cells a side and 9800 triangles.
    const int cells = static_cast<int>(std::sqrt(triangles / 2.0));
    half = cells * 0.5f;
    // The bounds are inclusive because a row of 70 cells has 71 vertices; the index stride of
    // cells + 1 below relies on it.
    for (int z = 0; z <= cells; ++z)
      for (int x = 0; x <= cells; ++x)
        vertices.push_back({x - half, std::sin(x * 0.3f) * std::cos(z * 0.2f), z - half});
    for (int z = 0; z < cells; ++z) {
      for (int x = 0; x < cells; ++x) {
        // Corners of one cell: a and b lie on row z, c and d on row z + 1. With 70 cells, x = 0
        // and z = 1 give a = 71, b = 72, c = 142, d = 143. Both triangles are wound so that their
        // normals point up, towards the queries.
        const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
        indices.insert(indices.end(), {a, c, b, b, c, d});
      }
    }
  }
};

// The same mesh in a bare Bullet collision world.
struct BareLevel {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  btCollisionObject object;
  explicit BareLevel(const Terrain& t) : indices(t.indices) {
    for (const glm::vec3& v : t.vertices)
      vertices.insert(vertices.end(), {v.x, v.y, v.z});
    // Bullet keeps the pointers and strides instead of copying the data, so both vectors must be
    // full by now and must not be resized while the shape is in use.
    array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
        static_cast<int>(t.vertices.size()), vertices.data(), 3 * sizeof(btScalar));
    // The flags ask for quantized bounds and for the tree to be built at once, which keeps the
    // build out of the timed queries.
    shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
    object.setCollisionShape(shape.get());
    world.addCollisionObject(&object);
  }
};

struct OurLevel {
  Engine engine;
  PhysicsWorld* world = nullptr;
  explicit OurLevel(const Terrain& t) {
    Collider& c = engine.CreateObject("Level").Add<Collider>();
    c.shape = ColliderShape::Mesh;
    c.SetMesh(t.vertices, t.indices);
    world = &engine.Service<PhysicsWorld>();
  }
};

// Start points for the downward queries. The fixed seed repeats the same points on each run, and
// the 0.9 keeps them off the rim: with half = 35 they stay within ±31.5. The terrain's heights lie
// between -1 and 1, so a query of 100 m from y = 20 passes right through it.
std::vector<glm::vec3> Origins(const Terrain& t, int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-t.half * 0.9f, t.half * 0.9f);
  std::vector<glm::vec3> out;
  for (int i = 0; i < count; ++i)
    out.push_back({across(random), 20, across(random)});
  return out;
}

// Wall time of `rounds` calls on a monotonic clock. The call index restarts at 0 each time, so two
// workloads timed in turn walk the same inputs in the same order.
template <class F>
double SecondsFor(int rounds, F&& work) {
  const auto start = Clock::now();
  for (int i = 0; i < rounds; ++i)
    work(i);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr int CALIBRATION_QUERIES = 20000;

// Bare and ours timed in alternating rounds, the best round of each kept: the machine's other
// load then hits both alike.
template <class A, class B>
std::pair<double, double> BestOfRounds(int rounds, int perRound, A&& bare, B&& ours) {
  // The start values are far above any real round, so the first round replaces them. The two
  // minima may come from different rounds.
  double bestBare = 1e9, bestOurs = 1e9;
  for (int r = 0; r < rounds; ++r) {
    bestBare = std::min(bestBare, SecondsFor(perRound, bare));
    bestOurs = std::min(bestOurs, SecondsFor(perRound, ours));
  }
  return {bestBare, bestOurs};
}

// Both worlds are built from one terrain and queried from the same origins. The comparison with
// bare Bullet runs before the state loop, so it feeds the counters and is not part of the time the
// library reports.
void BM_PhysicsRaycast(benchmark::State& state) {
  const Terrain terrain(static_cast<int>(state.range(0)));
  BareLevel bare(terrain);
  OurLevel ours(terrain);
  const std::vector<glm::vec3> origins = Origins(terrain, 1024);
  auto bareRay = [&](int i) {
    // The mask wraps the index because there are 1024 origins, a power of two: i = 1024 reads
    // origin 0 again.
    const glm::vec3 o = origins[i & 1023];
    // A new callback for each ray: it holds the closest hit fraction so far, and a reused one
    // would cut later rays short at an earlier hit.
    btCollisionWorld::ClosestRayResultCallback cb(btVector3(o.x, o.y, o.z),
                                                  btVector3(o.x, o.y - 100, o.z));
    bare.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  };
  auto ourRay = [&](int i) {
    auto hit = ours.world->Raycast(origins[i & 1023], {0, -1, 0}, 100);
    benchmark::DoNotOptimize(hit);
  };
  SecondsFor(2000, bareRay);  // warm both
  SecondsFor(2000, ourRay);
  const auto [bareSeconds, ourSeconds] = BestOfRounds(7, CALIBRATION_QUERIES, bareRay, ourRay);
  int i = 0;
  for (auto _ : state)
    ourRay(i++);
  state.counters["ratio_vs_bare"] = ourSeconds / bareSeconds;
  // Seconds per round to microseconds per query: 0.02 s over 20000 queries is 1 µs.
  state.counters["bare_us"] = bareSeconds / CALIBRATION_QUERIES * 1e6;
  state.counters["ours_us"] = ourSeconds / CALIBRATION_QUERIES * 1e6;
}
BENCHMARK(BM_PhysicsRaycast)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsSweepSphere(benchmark::State& state) {
  const Terrain terrain(static_cast<int>(state.range(0)));
  BareLevel bare(terrain);
  OurLevel ours(terrain);
  const std::vector<glm::vec3> origins = Origins(terrain, 1024);
  btSphereShape sphere(0.3f);
  auto bareSweep = [&](int i) {
    const glm::vec3 o = origins[i & 1023];
    const btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 100, o.z);
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    // Both transforms have the identity rotation, so the sphere is moved without turning.
    bare.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
    benchmark::DoNotOptimize(cb.m_closestHitFraction);
  };
  auto ourSweep = [&](int i) {
    auto hit = ours.world->SweepSphere(origins[i & 1023], 0.3f, {0, -1, 0}, 100);
    benchmark::DoNotOptimize(hit);
  };
  SecondsFor(500, bareSweep);
  SecondsFor(500, ourSweep);
  // Here `rounds` is the number of queries in one round, 20000 / 8 = 2500; the seven rounds are
  // the literal below. The per-query counters must divide by this value and not by
  // CALIBRATION_QUERIES.
  const int rounds = CALIBRATION_QUERIES / 8;
  const auto [bareSeconds, ourSeconds] = BestOfRounds(7, rounds, bareSweep, ourSweep);
  int i = 0;
  for (auto _ : state)
    ourSweep(i++);
  state.counters["ratio_vs_bare"] = ourSeconds / bareSeconds;
  state.counters["bare_us"] = bareSeconds / rounds * 1e6;
  state.counters["ours_us"] = ourSeconds / rounds * 1e6;
}
BENCHMARK(BM_PhysicsSweepSphere)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMicrosecond);

// Boxes in a loose grid a little above a floor, so that they fall, land and jostle.
glm::vec3 BoxPosition(int i) {
  // Layers of 10 × 10 boxes, 1.5 m apart sideways and 1.2 m in height. Box 234 is at x = 4 × 1.5 -
  // 7 = -1, y = 0.6 + 2 × 1.2 = 3, z = 3 × 1.5 - 7 = -2.5. For boxes of 1 m this leaves the lowest
  // layer 0.1 m above the floor's top at y = 0.
  return {float(i % 10) * 1.5f - 7, 0.6f + float(i / 100) * 1.2f, float((i / 10) % 10) * 1.5f - 7};
}

struct BareBoxes {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Bullet takes half extents, so this floor measures 100 × 1 × 100 m; centred at y = -0.5, its
  // top is at y = 0.
  btBoxShape floorShape{btVector3(50, 0.5f, 50)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btCollisionObject floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  explicit BareBoxes(int count) {
    world.setGravity(btVector3(0, -9.81f, 0));
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&floor);
    btVector3 inertia;
    // One inertia serves all the boxes, as they share shape and mass. Left at zero it would stop
    // them from rotating.
    boxShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < count; ++i) {
      const glm::vec3 p = BoxPosition(i);
      // Without a motion state the body takes its pose from m_startWorldTransform, which starts as
      // identity, so setting the origin is enough.
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      world.addRigidBody(bodies.back().get());
    }
  }
  // The bodies and the floor are declared after the world and so are destroyed before it; they
  // have to leave the world first, or it would hold dangling pointers.
  ~BareBoxes() {
    for (auto& b : bodies)
      world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
};

struct OurBoxes {
  Engine engine;
  PhysicsWorld* world = nullptr;
  explicit OurBoxes(int count) {
    SceneObject& floor = engine.CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.Add<Collider>().SetSize({100, 1, 100});
    for (int i = 0; i < count; ++i) {
      SceneObject& box = engine.CreateObject("Box");
      box.transform().SetPosition(BoxPosition(i));
      box.Add<Collider>();
      box.Add<RigidBody>();
    }
    world = &engine.Service<PhysicsWorld>();
  }
  using SceneObject = qm::engine::SceneObject;
};

// A step's cost changes as the boxes fall, touch and settle, so each measurement starts from a
// newly built pile and covers the same 100 steps. The pile cannot be replayed in place, hence one
// pass for each side instead of the best of several rounds.
void BM_PhysicsStepBoxes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  constexpr int STEPS = 100;  // two seconds of falling and landing
  double bareSeconds = 0, ourSeconds = 0;
  {
    BareBoxes bare(count);
    // With zero substeps allowed, Bullet advances by exactly the time given, so one call is one
    // step of 0.02 s, set against one PhysicsStep.
    bareSeconds = SecondsFor(STEPS, [&](int) { bare.world.stepSimulation(0.02f, 0, 0.02f); });
  }
  {
    OurBoxes ours(count);
    ourSeconds = SecondsFor(STEPS, [&](int) { ours.world->PhysicsStep(); });
  }
  OurBoxes ours(count);
  for (auto _ : state)
    ours.world->PhysicsStep();
  state.counters["ratio_vs_bare"] = ourSeconds / bareSeconds;
  state.counters["bare_us"] = bareSeconds / STEPS * 1e6;
  state.counters["ours_us"] = ourSeconds / STEPS * 1e6;
}
// The iteration count is fixed to match STEPS. Left to the library, it could run on long after the
// boxes have landed and average in steps of a settled pile.
BENCHMARK(BM_PhysicsStepBoxes)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
