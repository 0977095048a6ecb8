#pragma once
// What our layer hands to Bullet and Detour while the game runs, recorded as the events that
// BareBullet.h and BareCrowd.h play back: the recorder and its hooks in the engine's frame.
#include <btBulletCollisionCommon.h>

#include <recastnavigation/DetourCrowd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "BareBullet.h"
#include "BareCrowd.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSurfaceImpl.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm::bench {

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
    explicit Overhead(Recorder& recorder) : recorder_(recorder), start_(WallClock::now()) {}
    ~Overhead() { recorder_.overheadMs += MillisecondsSince(start_); }
    Overhead(const Overhead&) = delete;
    Overhead& operator=(const Overhead&) = delete;

   private:
    Recorder& recorder_;
    WallClock::time_point start_;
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

}  // namespace qm::bench
