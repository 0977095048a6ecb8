// The zombie arena at full strength, beside what the same frames cost on the bare libraries.
// Arena 1 of the zombie mode starts as `--mode Zombies --level 1` starts it (GamePlayZombies);
// its wave controller spawns through its own GenerateEnemy (a random spawner, zombie template
// and speed profile each) one zombie every 5 frames until N (default 200) are alive, and tops
// them up to N should one fall. They hunt the player, who stands where the arena puts it
// (invulnerable, so the run lasts) and sweeps the campaign case's hit-scan fan of 10 rays of
// 100 m every frame. After 2 s more, 3600 frames at 60 Hz are timed in 12 rounds of 300, each
// round the game's frames first, recording what our layer hands to Bullet and Detour, then the
// same frames played again on the bare libraries in this process:
// - physics: a Bullet world of its own holding copies of our world's objects (the same shapes,
//   masses, kinds and colliding pairs), each pose ours pushes put in as a program on Bullet
//   alone would put it, stepped with the same dt, and the same rays, sweeps and overlap tests
//   made between the steps with Bullet's own callbacks;
// - navigation: a dtCrowd of its own on a copy of the arena's baked tile, with our crowd's
//   capacity, avoidance and filter, its agents added where ours stood with the same
//   parameters, given the same move requests and updated with the same dt.
// So ours minus bare is what our layer and the game cost on top of the libraries. Our frame
// times leave out the recording itself (timed apart). The line printed for each side is the
// agents case's of quellmark_nav_bench with the longest frame and the real-time factor added;
// below them, what the frames held and where ours spent its time.
//
// Usage: quellmark_arena_bench [zombieCount...]   (default 200; with a count the arena fills
// in under 15 s, the first wave's own three zombies come on top of it)
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "BenchLevel.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcSpawner.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSurfaceImpl.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/PlayerCharacter.h"
#include "session/GameController.h"
#include "session/GameStart.h"
#include "session/Globals.h"
#include "session/ZombieWaveController.h"

using namespace qm;
using namespace qm::bench;

namespace {

constexpr int ARENA = 1;
constexpr int SPAWN_EVERY = 5;        // frames between two spawns while filling the arena
constexpr int FILL_LIMIT = 6000;      // frames the filling may take before the run gives up
constexpr int SETTLE_FRAMES = 120;    // after the last spawn, before the timed frames
constexpr int PRIMING_FRAMES = 60;    // recorded and played bare untimed: the copies settle
constexpr int ROUNDS = 12;            // FRAMES in rounds of FRAMES / ROUNDS
constexpr float FALLBACK_EYE = 0.9f;  // metres above the player's centre, without a look object

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---------------------------------------------------------------- the bare Bullet world

// Copies of our world's shapes: the primitives as new shapes of the same size; anything else
// (triangle meshes, height fields: static and never rebuilt while the arena runs) shared.
class ShapeCopies {
 public:
  btCollisionShape* Copy(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(shape);
        return Keep(std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin()), shape);
      }
      case SPHERE_SHAPE_PROXYTYPE:
        return Keep(
            std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(shape).getRadius()));
      case CAPSULE_SHAPE_PROXYTYPE:
        return Keep(CopyCapsule(static_cast<const btCapsuleShape&>(shape)));
      case CYLINDER_SHAPE_PROXYTYPE:
        return Keep(CopyCylinder(static_cast<const btCylinderShape&>(shape)), shape);
      case EMPTY_SHAPE_PROXYTYPE:
        return Keep(std::make_unique<btEmptyShape>());
      case COMPOUND_SHAPE_PROXYTYPE:
        return CopyCompound(static_cast<const btCompoundShape&>(shape));
      default:
        return const_cast<btCollisionShape*>(&shape);
    }
  }

 private:
  static std::unique_ptr<btCollisionShape> CopyCapsule(const btCapsuleShape& capsule) {
    const float radius = capsule.getRadius(), height = 2 * capsule.getHalfHeight();
    switch (capsule.getUpAxis()) {
      case 0:
        return std::make_unique<btCapsuleShapeX>(radius, height);
      case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, height);
      default:
        return std::make_unique<btCapsuleShape>(radius, height);
    }
  }
  static std::unique_ptr<btCollisionShape> CopyCylinder(const btCylinderShape& cylinder) {
    const btVector3 half = cylinder.getHalfExtentsWithMargin();
    switch (cylinder.getUpAxis()) {
      case 0:
        return std::make_unique<btCylinderShapeX>(half);
      case 2:
        return std::make_unique<btCylinderShapeZ>(half);
      default:
        return std::make_unique<btCylinderShape>(half);
    }
  }
  btCollisionShape* CopyCompound(const btCompoundShape& compound) {
    auto copy = std::make_unique<btCompoundShape>(true, compound.getNumChildShapes());
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      copy->addChildShape(compound.getChildTransform(i), Copy(*compound.getChildShape(i)));
    return Keep(std::move(copy));
  }
  btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape) {
    shapes_.push_back(std::move(shape));
    return shapes_.back().get();
  }
  // The margin is part of a box's or a cylinder's size in Bullet: kept as it was.
  btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape, const btCollisionShape& from) {
    shape->setMargin(from.getMargin());
    return Keep(std::move(shape));
  }

  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
};

// A query's own shape, kept as numbers and made again on the stack when played, as ours is.
struct QueryShape {
  int type = SPHERE_SHAPE_PROXYTYPE;
  int upAxis = 1;
  btVector3 size{0, 0, 0};  // sphere: radius in x; capsule: radius, height; box: half extents

  static QueryShape Of(const btCollisionShape& shape) {
    QueryShape out;
    out.type = shape.getShapeType();
    if (out.type == SPHERE_SHAPE_PROXYTYPE) {
      out.size.setX(static_cast<const btSphereShape&>(shape).getRadius());
    } else if (out.type == CAPSULE_SHAPE_PROXYTYPE) {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      out.upAxis = capsule.getUpAxis();
      out.size = {capsule.getRadius(), 2 * capsule.getHalfHeight(), 0};
    } else if (out.type == BOX_SHAPE_PROXYTYPE) {
      out.size = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    }
    return out;
  }
};

// One thing our layer did to Bullet: objects moved (the poses it pushed), a step, a query, or
// an object coming into or going out of the world.
struct PhysicsEvent {
  enum class Kind : std::uint8_t { Move, Step, Ray, Sweep, Overlap, Join, Leave };
  Kind kind = Kind::Step;
  bool everyHit = false;
  QueryShape shape;
  btTransform from = btTransform::getIdentity();  // Ray: origins only; Overlap: the pose
  btTransform to = btTransform::getIdentity();
  float dt = 0;                            // Step
  std::size_t firstPose = 0, poseEnd = 0;  // Move: its poses in the round's list
  btCollisionObject* object = nullptr;     // Join, Leave: the copy
};

PhysicsEvent Membership(PhysicsEvent::Kind kind, btCollisionObject* copy) {
  PhysicsEvent event;
  event.kind = kind;
  event.object = copy;
  return event;
}

struct Pose {
  btCollisionObject* object;  // the copy
  btTransform transform;
  btVector3 linear, angular;  // dynamic bodies: velocities as ours left them
};

class HitCounter final : public btCollisionWorld::ContactResultCallback {
 public:
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    ++hits;
    return 0;
  }
  int hits = 0;
};

class AllSweepHits final : public btCollisionWorld::ConvexResultCallback {
 public:
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override {
    ++hits;
    return m_closestHitFraction;
  }
  int hits = 0;
};

// The pairs the broadphase keeps, as ours keeps them: the layers' matrix allows them (a copy's
// second user index holds its layers' bits, the third the layers they meet; the first stays 0,
// which our process-wide contact hooks read as "not ours") and a dynamic body or a trigger is on
// one side. (Ours also drops pairs ignored one by one: none that moves here.)
class PairRule final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto& a = *static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (!(Bits(a.getUserIndex2()) & Bits(b.getUserIndex3()))) return false;
    const bool triggerA = !a.hasContactResponse(), triggerB = !b.hasContactResponse();
    if (triggerA || triggerB) return !(triggerA && triggerB);
    return !a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject();
  }

 private:
  static std::uint32_t Bits(int index) { return static_cast<std::uint32_t>(index); }
};

class BarePhysics {
 public:
  BarePhysics()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.getPairCache()->setOverlapFilterCallback(&pairRule_);
  }
  ~BarePhysics() {
    for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
      world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
  }
  BarePhysics(const BarePhysics&) = delete;
  BarePhysics& operator=(const BarePhysics&) = delete;

  void SetGravity(const btVector3& gravity) { world_.setGravity(gravity); }
  btDiscreteDynamicsWorld& world() { return world_; }

  // A copy of one object of our world, not yet in the bare world (a Join event puts it there),
  // on the layers `layers` meeting the layers `meets`.
  btCollisionObject* CopyOf(const btCollisionObject& ours, std::uint32_t layers,
                            std::uint32_t meets) {
    btCollisionShape* shape = shapes_.Copy(*ours.getCollisionShape());
    std::unique_ptr<btCollisionObject> copy;
    if (const btRigidBody* body = btRigidBody::upcast(&ours)) {
      copy = CopyBody(*body, shape);
    } else {
      copy = std::make_unique<btCollisionObject>();
      copy->setCollisionShape(shape);
    }
    // Friction and bounce per contact from two materials is our layer's rule, not Bullet's.
    copy->setCollisionFlags(ours.getCollisionFlags() &
                            ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    copy->setWorldTransform(ours.getWorldTransform());
    copy->setFriction(ours.getFriction());
    copy->setRestitution(ours.getRestitution());
    copy->setActivationState(ours.getActivationState());
    copy->setUserIndex2(static_cast<int>(layers));
    copy->setUserIndex3(static_cast<int>(meets));
    objects_.push_back(std::move(copy));
    return objects_.back().get();
  }

  // Plays one event, adding its time to moveMs, stepMs or queryMs.
  void Play(const PhysicsEvent& event, const std::vector<Pose>& poses) {
    const auto start = Clock::now();
    PlayUntimed(event, poses);
    const double ms = MillisecondsSince(start);
    if (event.kind == PhysicsEvent::Kind::Move) {
      moveMs += ms;
    } else if (event.kind == PhysicsEvent::Kind::Step) {
      stepMs += ms;
    } else {
      queryMs += ms;
    }
  }

  long hits = 0;  // of the queries played, so that the work cannot be optimised away
  double moveMs = 0, stepMs = 0, queryMs = 0;

 private:
  void PlayUntimed(const PhysicsEvent& event, const std::vector<Pose>& poses) {
    switch (event.kind) {
      case PhysicsEvent::Kind::Move:
        for (std::size_t i = event.firstPose; i < event.poseEnd; ++i)
          Place(poses[i]);
        return;
      case PhysicsEvent::Kind::Step:
        world_.stepSimulation(event.dt, 0, event.dt);
        return;
      case PhysicsEvent::Kind::Ray:
        Ray(event);
        return;
      case PhysicsEvent::Kind::Sweep:
        Sweep(event);
        return;
      case PhysicsEvent::Kind::Overlap:
        Overlap(event);
        return;
      case PhysicsEvent::Kind::Join:
        Join(*event.object);
        return;
      case PhysicsEvent::Kind::Leave:
        world_.removeCollisionObject(event.object);
        return;
    }
  }

  static std::unique_ptr<btRigidBody> CopyBody(const btRigidBody& body, btCollisionShape* shape) {
    const float inverse = body.getInvMass();
    const btVector3 inverseInertia = body.getInvInertiaDiagLocal();
    const auto invert = [](float v) { return v > 0 ? 1 / v : 0.0f; };
    btRigidBody::btRigidBodyConstructionInfo info(
        invert(inverse), nullptr, shape,
        {invert(inverseInertia.x()), invert(inverseInertia.y()), invert(inverseInertia.z())});
    auto copy = std::make_unique<btRigidBody>(info);
    copy->setLinearFactor(body.getLinearFactor());
    copy->setAngularFactor(body.getAngularFactor());
    copy->setCcdMotionThreshold(body.getCcdMotionThreshold());
    copy->setCcdSweptSphereRadius(body.getCcdSweptSphereRadius());
    copy->setFlags(body.getFlags());
    copy->setGravity(body.getGravity());
    return copy;
  }

  void Join(btCollisionObject& object) {
    if (btRigidBody* body = btRigidBody::upcast(&object)) {
      const btVector3 gravity = body->getGravity();
      world_.addRigidBody(body);
      body->setGravity(gravity);  // adding gives it the world's
      return;
    }
    world_.addCollisionObject(&object);
  }

  // As a program on Bullet alone moves an object between steps: the pose, the box the
  // broadphase keeps (so that queries see it at once), and a dynamic body's velocities. A
  // kinematic body keeps its last step's pose as the one it moved from.
  void Place(const Pose& pose) {
    pose.object->setWorldTransform(pose.transform);
    world_.updateSingleAabb(pose.object);
    btRigidBody* body = btRigidBody::upcast(pose.object);
    if (!body || body->isStaticOrKinematicObject()) return;
    body->setInterpolationWorldTransform(pose.transform);
    body->setLinearVelocity(pose.linear);
    body->setAngularVelocity(pose.angular);
  }

  void Ray(const PhysicsEvent& event) {
    const btVector3& from = event.from.getOrigin();
    const btVector3& to = event.to.getOrigin();
    if (event.everyHit) {
      btCollisionWorld::AllHitsRayResultCallback all(from, to);
      world_.rayTest(from, to, all);
      hits += all.m_collisionObjects.size();
    } else {
      btCollisionWorld::ClosestRayResultCallback closest(from, to);
      world_.rayTest(from, to, closest);
      hits += closest.hasHit() ? 1 : 0;
    }
  }

  template <class F>
  static void WithShape(const QueryShape& shape, F&& use) {
    if (shape.type == CAPSULE_SHAPE_PROXYTYPE) {
      const float radius = shape.size.x(), height = shape.size.y();
      if (shape.upAxis == 0) {
        btCapsuleShapeX capsule(radius, height);
        use(capsule);
      } else if (shape.upAxis == 2) {
        btCapsuleShapeZ capsule(radius, height);
        use(capsule);
      } else {
        btCapsuleShape capsule(radius, height);
        use(capsule);
      }
    } else if (shape.type == BOX_SHAPE_PROXYTYPE) {
      btBoxShape box(shape.size);
      use(box);
    } else {
      btSphereShape sphere(shape.size.x());
      use(sphere);
    }
  }

  void Sweep(const PhysicsEvent& event) {
    WithShape(event.shape, [&](btConvexShape& shape) {
      if (event.everyHit) {
        AllSweepHits all;
        world_.convexSweepTest(&shape, event.from, event.to, all);
        hits += all.hits;
      } else {
        btCollisionWorld::ClosestConvexResultCallback closest(event.from.getOrigin(),
                                                              event.to.getOrigin());
        world_.convexSweepTest(&shape, event.from, event.to, closest);
        hits += closest.hasHit() ? 1 : 0;
      }
    });
  }

  void Overlap(const PhysicsEvent& event) {
    WithShape(event.shape, [&](btConvexShape& shape) {
      btCollisionObject query;
      query.setCollisionShape(&shape);
      query.setWorldTransform(event.from);
      HitCounter counter;
      world_.contactTest(&query, counter);
      hits += counter.hits;
    });
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  PairRule pairRule_;  // outlives the world that calls it
  btDiscreteDynamicsWorld world_;
  ShapeCopies shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// ---------------------------------------------------------------- the bare Detour crowd

// One thing our layer did to the crowd.
struct CrowdEvent {
  enum class Kind : std::uint8_t { Add, Remove, Params, Request, Reset, Update };
  Kind kind = Kind::Update;
  int agent = 0;  // our crowd's index
  float position[3] = {0, 0, 0};
  dtPolyRef ref = 0;
  dtCrowdAgentParams params{};
  float dt = 0;
};

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
         a.pathOptimizationRange == b.pathOptimizationRange &&
         a.separationWeight == b.separationWeight && a.updateFlags == b.updateFlags &&
         a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
         a.queryFilterType == b.queryFilterType;
}

class BareCrowd {
 public:
  ~BareCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMesh(mesh_);
  }

  // The same tiles in a mesh of its own, a crowd of the same capacity, agent radius, avoidance
  // and filter as ours.
  bool CopyFrom(const dtNavMesh& mesh, const dtCrowd& ours) {
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(mesh.getParams()))) return false;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
      const dtMeshTile* tile = mesh.getTile(i);
      if (!tile || !tile->header || !tile->dataSize) continue;
      auto* data = static_cast<unsigned char*>(dtAlloc(tile->dataSize, DT_ALLOC_PERM));
      std::memcpy(data, tile->data, static_cast<std::size_t>(tile->dataSize));
      if (dtStatusFailed(mesh_->addTile(data, tile->dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
      }
    }
    crowd_ = dtAllocCrowd();
    const float maxRadius = ours.getQueryHalfExtents()[0] / 2;  // init's placement box
    if (!crowd_ || !crowd_->init(ours.getAgentCount(), maxRadius, mesh_)) return false;
    crowd_->setObstacleAvoidanceParams(0, ours.getObstacleAvoidanceParams(0));
    *crowd_->getEditableFilter(0) = *ours.getFilter(0);
    bareIndex_.assign(static_cast<std::size_t>(ours.getAgentCount()), -1);
    return true;
  }

  void Play(const CrowdEvent& event) {
    int& index = bareIndex_[static_cast<std::size_t>(event.agent)];
    switch (event.kind) {
      case CrowdEvent::Kind::Add:
        index = crowd_->addAgent(event.position, &event.params);
        return;
      case CrowdEvent::Kind::Remove:
        if (index >= 0) crowd_->removeAgent(index);
        index = -1;
        return;
      case CrowdEvent::Kind::Params:
        if (index >= 0) crowd_->updateAgentParameters(index, &event.params);
        return;
      case CrowdEvent::Kind::Request:
        if (index >= 0) crowd_->requestMoveTarget(index, event.ref, event.position);
        return;
      case CrowdEvent::Kind::Reset:
        if (index >= 0) crowd_->resetMoveTarget(index);
        return;
      case CrowdEvent::Kind::Update:
        crowd_->update(event.dt, nullptr);
        return;
    }
  }

  int walking() const;

 private:
  dtNavMesh* mesh_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::vector<int> bareIndex_;  // by our crowd's index; -1: not in the bare crowd
};

int Walking(dtCrowd& crowd);
int BareCrowd::walking() const {
  return Walking(*crowd_);
}

// ---------------------------------------------------------------- recording

// One frame of the round: where its events begin in the round's lists.
struct FrameMarks {
  std::size_t physics = 0, crowd = 0;
};

// What our layer hands to Bullet and Detour, frame by frame, kept for one round. Bullet's side:
// before each query (through the physics world's query observer) and before and after each
// step (the hooks below), the objects whose poses ours has pushed since the last look, then
// the query or the step itself. Detour's is read from our crowd just before its update (the
// move requests of the frame) and after it (agents come and gone, parameters).
class Recorder final : public engine::physics_detail::QueryObserver {
 public:
  Recorder(engine::physics_detail::WorldImpl& world, engine::NavSurface& surface,
           BarePhysics& barePhysics)
      : world_(world), surface_(surface), barePhysics_(barePhysics) {
    world_.queryObserver = this;
  }
  ~Recorder() override { world_.queryObserver = nullptr; }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void BeginFrame() {
    frames.push_back({physics.size(), crowd.size()});
    overheadMs = 0;
  }
  void ClearRound() {
    frames.clear();
    physics.clear();
    poses.clear();
    crowd.clear();
  }

  // --- Bullet
  void Ray(const btVector3& from, const btVector3& to, bool everyHit) override {
    const Overhead timed(*this);
    RecordMoves();
    PhysicsEvent& event = physics.emplace_back();
    event.kind = PhysicsEvent::Kind::Ray;
    event.everyHit = everyHit;
    event.from.setOrigin(from);
    event.to.setOrigin(to);
  }
  void Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
             bool everyHit) override {
    const Overhead timed(*this);
    RecordMoves();
    PhysicsEvent& event = physics.emplace_back();
    event.kind = PhysicsEvent::Kind::Sweep;
    event.everyHit = everyHit;
    event.shape = QueryShape::Of(shape);
    event.from = from;
    event.to = to;
  }
  void Overlap(const btCollisionObject& query) override {
    const Overhead timed(*this);
    RecordMoves();
    PhysicsEvent& event = physics.emplace_back();
    event.kind = PhysicsEvent::Kind::Overlap;
    event.shape = QueryShape::Of(*query.getCollisionShape());
    event.from = query.getWorldTransform();
  }
  // Called once ours has pushed the moved transforms for the step.
  void BeforeStep(float dt) {
    const Overhead timed(*this);
    MirrorMembership();
    RecordMoves();
    PhysicsEvent& event = physics.emplace_back();
    event.kind = PhysicsEvent::Kind::Step;
    event.dt = dt;
    ++steps;
  }
  // The step's own moves: dynamic bodies where the step left them.
  void AfterStep() {
    const Overhead timed(*this);
    MirrorMembership();
    RecordMoves(true);
  }

  // --- Detour
  void BeforeCrowdUpdate() {
    const Overhead timed(*this);
    if (dtCrowd* ours = Crowd()) {
      for (int i = 0; i < ours->getAgentCount(); ++i)
        ReadBeforeUpdate(i, *ours->getAgent(i));
    }
  }
  void AfterCrowdUpdate(float dt) {
    const Overhead timed(*this);
    if (dtCrowd* ours = Crowd()) {
      for (int i = 0; i < ours->getAgentCount(); ++i)
        ReadAfterUpdate(i, *ours->getAgent(i));
      if (dt > 0) crowd.push_back({.kind = CrowdEvent::Kind::Update, .dt = dt});
    }
  }

  dtCrowd* Crowd() const { return surface_.impl() ? surface_.impl()->crowd() : nullptr; }

  std::vector<FrameMarks> frames;
  std::vector<PhysicsEvent> physics;
  std::vector<Pose> poses;
  std::vector<CrowdEvent> crowd;
  double overheadMs = 0;  // of the frame being recorded
  long steps = 0;

 private:
  // The recorder's own time, left out of our frame's.
  class Overhead {
   public:
    explicit Overhead(Recorder& recorder) : recorder_(recorder), start_(Clock::now()) {}
    ~Overhead() { recorder_.overheadMs += MillisecondsSince(start_); }
    Overhead(const Overhead&) = delete;
    Overhead& operator=(const Overhead&) = delete;

   private:
    Recorder& recorder_;
    Clock::time_point start_;
  };

  struct Known {
    const btCollisionObject* ours;
    btCollisionObject* copy;
    btTransform last;  // the pose last recorded
  };
  struct Agent {
    bool known = false;
    bool hasTarget = false;
    dtCrowdAgentParams params{};
  };

  // Objects come into our world and go (Bullet moves the last into a removed one's place):
  // the bare world follows by Join and Leave events, and known_ keeps Bullet's order.
  void MirrorMembership() {
    const btCollisionObjectArray& array = world_.world->getCollisionObjectArray();
    const std::size_t count = static_cast<std::size_t>(array.size());
    bool same = count == known_.size();
    for (std::size_t i = 0; same && i < count; ++i)
      same = array[static_cast<int>(i)] == known_[i].ours;
    if (same) return;
    std::unordered_map<const btCollisionObject*, Known> before;
    for (const Known& entry : known_)
      before.emplace(entry.ours, entry);
    known_.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const btCollisionObject* ours = array[static_cast<int>(i)];
      if (auto found = before.find(ours); found != before.end()) {
        known_.push_back(found->second);
        before.erase(found);
        continue;
      }
      const std::uint32_t layers = LayersOf(*ours);
      btCollisionObject* copy = barePhysics_.CopyOf(*ours, layers, LayersMet(layers));
      known_.push_back({ours, copy, ours->getWorldTransform()});
      lastStamp_ = ~0ull;  // a copy starts where ours was; the next look records it anyway
      physics.push_back(Membership(PhysicsEvent::Kind::Join, copy));
    }
    for (const auto& [ours, entry] : before)
      physics.push_back(Membership(PhysicsEvent::Kind::Leave, entry.copy));
  }

  // The layers of an object's colliders (a body's: all its children's).
  static std::uint32_t LayersOf(const btCollisionObject& ours) {
    using namespace engine::physics_detail;
    if (ours.getUserIndex() == OBJECT_COLLIDER)
      return engine::LayerBit(static_cast<const ColliderProxy*>(ours.getUserPointer())->layer());
    std::uint32_t layers = 0;
    if (ours.getUserIndex() == OBJECT_BODY) {
      for (const ColliderProxy* child :
           static_cast<const BodyProxy*>(ours.getUserPointer())->children)
        layers |= engine::LayerBit(child->layer());
    }
    return layers;
  }
  std::uint32_t LayersMet(std::uint32_t layers) const {
    std::uint32_t met = 0;
    for (int layer = 0; layer < engine::LAYER_COUNT; ++layer)
      if (layers & engine::LayerBit(layer))
        met |= ~world_.layerIgnore[static_cast<std::size_t>(layer)];
    return met;
  }

  // The objects whose pose in Bullet differs from the one last recorded, as one Move. Ours
  // pushes poses only when transforms have changed, so neither do we look before then (the
  // steps' own moves are looked at after every step).
  void RecordMoves(bool afterStep = false) {
    const std::uint64_t stamp = engine::Transform::LatestChangeStamp();
    if (stamp == lastStamp_ && !afterStep) return;
    lastStamp_ = stamp;
    const std::size_t first = poses.size();
    for (Known& entry : known_)
      RecordPose(entry);
    if (poses.size() == first) return;
    PhysicsEvent& event = physics.emplace_back();
    event.kind = PhysicsEvent::Kind::Move;
    event.firstPose = first;
    event.poseEnd = poses.size();
  }
  void RecordPose(Known& entry) {
    const btCollisionObject& ours = *entry.ours;
    const btTransform& transform = ours.getWorldTransform();
    if (transform.getOrigin() == entry.last.getOrigin() &&
        transform.getBasis() == entry.last.getBasis())
      return;
    entry.last = transform;
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (const btRigidBody* body = btRigidBody::upcast(&ours); body && !ours.isKinematicObject()) {
      linear = body->getLinearVelocity();
      angular = body->getAngularVelocity();
    }
    poses.push_back({entry.copy, transform, linear, angular});
  }

  void ReadBeforeUpdate(int index, const dtCrowdAgent& agent) {
    Agent& seen = agents_[static_cast<std::size_t>(index)];
    if (!agent.active) return;
    if (!seen.known) {
      Add(index, agent);
      return;
    }
    if (!SameParams(seen.params, agent.params)) SetParams(index, agent.params);
    if (agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
      Request(index, agent);
    } else if (agent.targetState == DT_CROWDAGENT_TARGET_NONE && seen.hasTarget) {
      crowd.push_back({.kind = CrowdEvent::Kind::Reset, .agent = index});
      seen.hasTarget = false;
    }
  }

  void ReadAfterUpdate(int index, const dtCrowdAgent& agent) {
    Agent& seen = agents_[static_cast<std::size_t>(index)];
    if (!agent.active) {
      if (seen.known) crowd.push_back({.kind = CrowdEvent::Kind::Remove, .agent = index});
      seen = {};
      return;
    }
    if (!seen.known) {
      Add(index, agent);  // joined in the navigation's own frame step
      return;
    }
    if (!SameParams(seen.params, agent.params)) SetParams(index, agent.params);
  }

  // An agent seen for the first time, where it stands, with the target it walks to.
  void Add(int index, const dtCrowdAgent& agent) {
    Agent& seen = agents_[static_cast<std::size_t>(index)];
    CrowdEvent& event = crowd.emplace_back();
    event.kind = CrowdEvent::Kind::Add;
    event.agent = index;
    std::copy(agent.npos, agent.npos + 3, event.position);
    event.params = agent.params;
    seen.known = true;
    seen.params = agent.params;
    if (agent.targetState != DT_CROWDAGENT_TARGET_NONE &&
        agent.targetState != DT_CROWDAGENT_TARGET_FAILED)
      Request(index, agent);
  }
  void SetParams(int index, const dtCrowdAgentParams& params) {
    crowd.push_back({.kind = CrowdEvent::Kind::Params, .agent = index, .params = params});
    agents_[static_cast<std::size_t>(index)].params = params;
  }
  void Request(int index, const dtCrowdAgent& agent) {
    CrowdEvent& event = crowd.emplace_back();
    event.kind = CrowdEvent::Kind::Request;
    event.agent = index;
    event.ref = agent.targetRef;
    std::copy(agent.targetPos, agent.targetPos + 3, event.position);
    agents_[static_cast<std::size_t>(index)].hasTarget = true;
  }

  engine::physics_detail::WorldImpl& world_;
  engine::NavSurface& surface_;
  BarePhysics& barePhysics_;
  std::vector<Known> known_;
  std::uint64_t lastStamp_ = ~0ull;  // transforms' change stamp at the last look
  std::vector<Agent> agents_ = std::vector<Agent>(1024);
};

// The recorder's hooks in the frame: after the physics world's step (it runs at -100), before
// the navigation's crowd update (at 10), and after the frame's late pass.
class RecorderHooks : public engine::EngineService {
 public:
  explicit RecorderHooks(engine::Engine& engine) : engine_(engine) {}
  int order() const override { return 0; }
  void PhysicsStep() override {
    if (recorder) recorder->AfterStep();
  }
  void Frame() override {
    if (recorder) recorder->BeforeCrowdUpdate();
  }
  void LateFrame() override {
    if (recorder) recorder->AfterCrowdUpdate(engine_.clock().frameTime());
  }

  Recorder* recorder = nullptr;

 private:
  engine::Engine& engine_;
};

// Just before the physics world's step: ours pushes the moved transforms (its step would do it
// first thing), and the recorder looks at them.
class BeforeStepHook : public engine::EngineService {
 public:
  explicit BeforeStepHook(engine::Engine& engine) : engine_(engine) {}
  int order() const override { return -101; }
  void PhysicsStep() override {
    if (!recorder) return;
    engine_.Service<engine::PhysicsWorld>().SyncTransforms();
    recorder->BeforeStep(engine_.clock().physicsStep());
  }

  Recorder* recorder = nullptr;

 private:
  engine::Engine& engine_;
};

// ---------------------------------------------------------------- the game's side

// Keeps the arena at its count of live zombies and fires the player's fan every frame.
class ArenaDriver : public engine::Component {
  QM_COMPONENT(ArenaDriver, engine::Component)
 public:
  game::ZombieWaveController* waves = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* look = nullptr;  // the player's eye, when the scene has one
  int wanted = 0;
  int frame = 0;
  long hitScanHits = 0;

  int Alive() const {
    int alive = 0;
    for (const engine::Ref<game::NpcSpawner>& spawner : waves->spawners) {
      if (!spawner) continue;
      for (const engine::Ref<game::NpcAI>& brain : spawner->Npcs)
        alive += brain && brain->enabled() ? 1 : 0;
    }
    return alive;
  }
  glm::vec3 Eye() const {
    return look ? look->transform().position()
                : player->transform().position() + glm::vec3(0, FALLBACK_EYE, 0);
  }

 protected:
  void OnFrame() override {
    if (frame % SPAWN_EVERY == 0 && Alive() < wanted) waves->GenerateEnemy();
    hitScanHits += PlayerHitScanFan(engine().Service<engine::PhysicsWorld>(), Eye(), frame);
    ++frame;
  }
};
QM_REGISTER_COMPONENT(ArenaDriver)

// ---------------------------------------------------------------- the run

struct Sides {
  std::vector<double> ours, barePhysics, bareCrowd, bare;
  double oursS = 0, barePhysicsS = 0, bareCrowdS = 0;
};

// Plays the round's recorded frames on the bare libraries, timing each frame.
void PlayRoundBare(const Recorder& recorder, BarePhysics& physics, BareCrowd& crowd, Sides* sides) {
  const std::size_t frames = recorder.frames.size();
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t end =
        f + 1 < frames ? recorder.frames[f + 1].physics : recorder.physics.size();
    const auto start = Clock::now();
    for (std::size_t e = recorder.frames[f].physics; e < end; ++e)
      physics.Play(recorder.physics[e], recorder.poses);
    const double ms = MillisecondsSince(start);
    if (sides) sides->barePhysics.push_back(ms), sides->barePhysicsS += ms / 1e3;
  }
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t end = f + 1 < frames ? recorder.frames[f + 1].crowd : recorder.crowd.size();
    const auto start = Clock::now();
    for (std::size_t e = recorder.frames[f].crowd; e < end; ++e)
      crowd.Play(recorder.crowd[e]);
    const double ms = MillisecondsSince(start);
    if (sides) sides->bareCrowd.push_back(ms), sides->bareCrowdS += ms / 1e3;
  }
}

// Steps the game `frames` frames with the recorder on; our frame times leave its hooks out.
void RunRoundOurs(engine::Engine& engine, Recorder& recorder, int frames, Sides* sides) {
  recorder.ClearRound();
  engine::FrameTimings* phases = engine.frameTimings();
  for (int f = 0; f < frames; ++f) {
    recorder.BeginFrame();
    const auto start = Clock::now();
    engine.StepFrame();
    const double ms = MillisecondsSince(start) - recorder.overheadMs;
    if (!sides) continue;
    sides->ours.push_back(ms);
    sides->oursS += ms / 1e3;
    if (phases)
      phases->EndFrame(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double, std::milli>(ms)));
  }
}

struct QueryCounts {
  long rays = 0, sweeps = 0, overlaps = 0, requests = 0, steps = 0, poses = 0;
  void Add(const Recorder& recorder) {
    poses += static_cast<long>(recorder.poses.size());
    for (const PhysicsEvent& event : recorder.physics) {
      rays += event.kind == PhysicsEvent::Kind::Ray ? 1 : 0;
      sweeps += event.kind == PhysicsEvent::Kind::Sweep ? 1 : 0;
      overlaps += event.kind == PhysicsEvent::Kind::Overlap ? 1 : 0;
    }
    for (const CrowdEvent& event : recorder.crowd)
      requests += event.kind == CrowdEvent::Kind::Request ? 1 : 0;
  }
};

// The arena started as the game starts it, with the bench's driver in it; null when it did not.
ArenaDriver* StartArena(engine::Engine& engine, int zombieCount) {
  std::error_code ec;
  std::filesystem::path cacheDir = std::filesystem::read_symlink("/proc/self/exe", ec);
  cacheDir =
      (ec ? std::filesystem::temp_directory_path() : cacheDir.parent_path()) / "arena-bench-cache";
  std::filesystem::remove_all(cacheDir, ec);  // every run bakes from scratch
  engine.Service<engine::Navigation>().SetCacheDirectory(cacheDir);
  if (!game::StartZombieLevel(engine, ARENA)) return nullptr;
  engine.StepFrame();
  game::GameController* gc = game::GameController::instance.get();
  game::ZombieWaveController* waves = game::ZombieWaveController::instance.get();
  if (!gc || !gc->fpsPlayer || !waves) return nullptr;
  engine::SceneObject* player = gc->fpsPlayer.get();
  if (auto* character = player->Get<game::PlayerCharacter>()) character->invulnerable = true;
  ArenaDriver& driver = engine.CreateObject("Driver").Add<ArenaDriver>();
  driver.waves = waves;
  driver.player = player;
  driver.look = engine.FindByPath("PlayerLook");
  driver.wanted = zombieCount;
  return &driver;
}

// Mean distance (metres) from the zombies to the player.
double MeanDistance(const ArenaDriver& driver) {
  double sum = 0;
  int counted = 0;
  for (const engine::Ref<game::NpcSpawner>& spawner : driver.waves->spawners) {
    if (!spawner) continue;
    for (const engine::Ref<game::NpcAI>& brain : spawner->Npcs) {
      if (!brain) continue;
      sum += glm::distance(brain->transform().position(), driver.player->transform().position());
      ++counted;
    }
  }
  return counted ? sum / counted : 0.0;
}

int Walking(dtCrowd& crowd) {
  int walking = 0;
  for (int i = 0; i < crowd.getAgentCount(); ++i) {
    const dtCrowdAgent* agent = crowd.getAgent(i);
    walking += agent->active && agent->state == DT_CROWDAGENT_STATE_WALKING ? 1 : 0;
  }
  return walking;
}

// The timed rounds, after a priming one; what the frames did is added to `counts`.
Sides TimeRounds(engine::Engine& engine, Recorder& recorder, BarePhysics& barePhysics,
                 BareCrowd& bareCrowd, engine::FrameTimings& phases, QueryCounts& counts) {
  engine.Service<RecorderHooks>().recorder = &recorder;
  engine.Service<BeforeStepHook>().recorder = &recorder;
  RunRoundOurs(engine, recorder, PRIMING_FRAMES, nullptr);
  PlayRoundBare(recorder, barePhysics, bareCrowd, nullptr);
  barePhysics.moveMs = barePhysics.stepMs = barePhysics.queryMs = 0;
  Sides sides;
  engine.SetFrameTimings(&phases);
  const long stepsBefore = recorder.steps;
  for (int round = 0; round < ROUNDS; ++round) {
    RunRoundOurs(engine, recorder, FRAMES / ROUNDS, &sides);
    PlayRoundBare(recorder, barePhysics, bareCrowd, &sides);
    counts.Add(recorder);
  }
  counts.steps = recorder.steps - stepsBefore;
  engine.SetFrameTimings(nullptr);
  engine.Service<RecorderHooks>().recorder = nullptr;
  engine.Service<BeforeStepHook>().recorder = nullptr;
  for (std::size_t f = 0; f < sides.ours.size(); ++f)
    sides.bare.push_back(sides.barePhysics[f] + sides.bareCrowd[f]);
  return sides;
}

void PrintSides(int zombieCount, const Sides& sides, double bakeMs) {
  PrintFrameLine("arena", zombieCount, sides.ours, sides.oursS, bakeMs);
  PrintFrameLine("arena_bare_physics", zombieCount, sides.barePhysics, sides.barePhysicsS, 0);
  PrintFrameLine("arena_bare_crowd", zombieCount, sides.bareCrowd, sides.bareCrowdS, 0);
  const double bareS = sides.barePhysicsS + sides.bareCrowdS;
  PrintFrameLine("arena_bare", zombieCount, sides.bare, bareS, 0);
  std::printf("quellmark arena_vs_bare median_ratio=%.2f total_ratio=%.2f\n",
              Percentile(sides.ours, 0.5) / Percentile(sides.bare, 0.5), sides.oursS / bareS);
}

void RunArena(int zombieCount) {
  game::Globals::Reset();
  engine::EngineConfig config;
  config.seed = SEED;
  engine::Engine engine(config);
  ArenaDriver* driver = StartArena(engine, zombieCount);
  engine::NavSurface* surface = engine.Service<engine::Navigation>().activeSurface();
  if (!driver || !surface || !surface->EnsureBuilt()) {
    std::printf("quellmark arena=%d skipped: arena %d did not start with a baked surface\n",
                zombieCount, ARENA);
    return;
  }
  for (int frame = 0; driver->Alive() < zombieCount && frame < FILL_LIMIT; ++frame)
    engine.StepFrame();
  if (driver->Alive() < zombieCount) {
    std::printf("quellmark arena=%d skipped: %d zombies after %d frames\n", zombieCount,
                driver->Alive(), FILL_LIMIT);
    return;
  }
  engine.StepFrames(SETTLE_FRAMES);

  engine::physics_detail::WorldImpl& world = engine.Service<engine::PhysicsWorld>().impl();
  dtCrowd* ourCrowd = surface->impl()->crowd();
  BarePhysics barePhysics;
  barePhysics.SetGravity(world.world->getGravity());
  BareCrowd bareCrowd;
  if (!ourCrowd || !bareCrowd.CopyFrom(*surface->impl()->mesh, *ourCrowd)) {
    std::printf("quellmark arena=%d skipped: the crowd could not be copied\n", zombieCount);
    return;
  }
  Recorder recorder(world, *surface, barePhysics);
  engine::FrameTimings phases;  // where our frames' time goes
  QueryCounts counts;
  const double distanceBefore = MeanDistance(*driver);
  const Sides sides = TimeRounds(engine, recorder, barePhysics, bareCrowd, phases, counts);

  PrintSides(zombieCount, sides, surface->buildMilliseconds());
  const double frames = static_cast<double>(sides.ours.size());
  std::printf(
      "  (zombies alive %d/%d, walking %d (bare %d), mean distance to the player %.1f m then "
      "%.1f m; per frame: %.0f poses pushed, %.2f physics steps, %.1f rays, %.2f sweeps, %.2f "
      "overlaps, %.1f crowd "
      "requests; hit-scan hits %ld, bare query hits %ld; Bullet objects %d, broadphase pairs %d "
      "(bare %d), contact manifolds %d (bare %d))\n",
      driver->Alive(), zombieCount, Walking(*ourCrowd), bareCrowd.walking(), distanceBefore,
      MeanDistance(*driver), static_cast<double>(counts.poses) / frames,
      static_cast<double>(counts.steps) / frames, static_cast<double>(counts.rays) / frames,
      static_cast<double>(counts.sweeps) / frames, static_cast<double>(counts.overlaps) / frames,
      static_cast<double>(counts.requests) / frames, driver->hitScanHits, barePhysics.hits,
      world.world->getNumCollisionObjects(), world.world->getPairCache()->getNumOverlappingPairs(),
      barePhysics.world().getPairCache()->getNumOverlappingPairs(),
      world.dispatcher->getNumManifolds(), barePhysics.world().getDispatcher()->getNumManifolds());
  std::printf(
      "  (per frame, mean: ours physics steps %.3f ms, navigation %.3f ms, game components with "
      "their queries %.3f ms; bare Bullet moves %.3f ms, steps %.3f ms, queries %.3f ms)\n",
      phases.MeanMilliseconds(engine::FramePhase::Physics),
      phases.MeanMilliseconds(engine::FramePhase::Navigation),
      phases.MeanMilliseconds(engine::FramePhase::Components), barePhysics.moveMs / frames,
      barePhysics.stepMs / frames, barePhysics.queryMs / frames);
  std::fflush(stdout);
  game::Globals::Reset();
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i)
    counts.push_back(std::max(1, std::atoi(argv[i])));
  if (counts.empty()) counts = {200};
  for (int count : counts)
    RunArena(count);
  return 0;
}
