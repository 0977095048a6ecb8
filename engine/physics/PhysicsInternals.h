#pragma once
// Private to the physics module (and to the terrain module's future height-field hook): the
// Bullet side of the world. Game code never includes this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

namespace qm::engine {
class Engine;
class SpringLink;
}  // namespace qm::engine

namespace qm::engine::physics_detail {

inline btVector3 ToBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}

class WorldImpl;
struct BodyProxy;

// What a collision object's user index says its user pointer is.
enum ObjectKind : int { OBJECT_COLLIDER = 1, OBJECT_BODY = 2 };

// The shape fields a collider was last built from; a difference means a rebuild.
struct ShapeKey {
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 center{0};
  glm::vec3 size{0};
  float radius = 0;
  float height = 0;
  Axis axis = Axis::Y;
  glm::vec3 scale{0};
  std::uint64_t meshVersion = 0;
  std::size_t vertexCount = 0;
  std::size_t indexCount = 0;
  bool isTrigger = false;
  bool operator==(const ShapeKey&) const = default;
};

// A collider's shape fields from `shape` to `isTrigger` as bytes, for a quick look at whether
// any of them changed (Collider.h declares them one after another, with no gap).
constexpr std::size_t SHAPE_FIELD_BYTES = 41;
inline const unsigned char* ShapeFieldsOf(const Collider& collider) {
  return reinterpret_cast<const unsigned char*>(&collider.shape);
}
inline bool ShapeFieldsAreBytes(const Collider& collider) {
  const auto* end = reinterpret_cast<const unsigned char*>(&collider.isTrigger) + sizeof(bool);
  return end - ShapeFieldsOf(collider) == static_cast<std::ptrdiff_t>(SHAPE_FIELD_BYTES);
}

struct ColliderProxy {
  Collider* collider = nullptr;
  WorldImpl* world = nullptr;
  std::size_t slot = 0;  // index in the world's list
  ShapeKey built;
  // The world change stamp of the collider's transform when its scale last matched the built
  // key's: the scale comes from the same poses as the stamp, so while it stands so does the match.
  static constexpr std::uint64_t NO_STAMP = ~0ull;
  std::uint64_t scaleHeldAt = NO_STAMP;
  // The collider's shape fields as bytes when they last compared equal to the built key's:
  // while the bytes stand, so does that comparison.
  std::array<unsigned char, SHAPE_FIELD_BYTES> heldShapeFields{};
  bool shapeFieldsHeld = false;
  PhysicsMaterial material;
  std::unique_ptr<btCollisionShape> shape;  // null: the collider has nothing to collide with
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;  // the mesh array points into these
  std::vector<int> meshIndices;
  // A height field sits at the terrain's corner plus this offset, unrotated and unscaled.
  glm::vec3 shapeOffset{0};
  // Either a child of a body's compound shape...
  BodyProxy* body = nullptr;
  std::uint64_t relativeStamp = 0;  // transforms between the collider and its body
  // ...or a collision object of its own (static geometry, triggers).
  std::unique_ptr<btCollisionObject> object;
  std::uint64_t syncedStamp = 0;
  // The object's update revision and broadphase handle when the step last worked out its
  // bounds: while both hold, the handle's bounds are what working them out again would give.
  int boundsRevision = -1;
  const btBroadphaseProxy* boundsHandle = nullptr;
  void ForgetBounds() {
    boundsRevision = -1;
    boundsHandle = nullptr;
  }
  RigidBody* ownerBody = nullptr;  // for a trigger: the body it rides with (never collides)

  // Inline: every query reads these once per object and per hit (see PhysicsQueries.cpp).
  bool isTrigger() const { return built.isTrigger; }
  int layer() const { return collider->object().layer(); }
  inline RigidBody* attachedBody() const;  // the body it moves with, if any
  btTransform WorldTransform() const;      // the leaf shape's pose
};

struct BodySettings {
  float mass = -1;
  float gravityScale = 1;
  bool kinematic = false;
  LockedAxes locked;  // Bullet's linear and angular factors: 0 on a locked axis, else 1
  glm::vec3 centerOfMass{0};
  bool continuousCollision = false;
  float ccdRadius = 0;
  bool operator==(const BodySettings&) const = default;
};

// A kinematic body's last velocity sum: the poses it was taken between, the step and what it gave.
// Bullet works out every kinematic body's velocity from its last two poses each step; for a body
// that has not moved, the same inputs give the same answer bit for bit.
struct KinematicVelocity {
  btTransform from;  // the pose at the last step, as Bullet keeps it
  btTransform to;    // the pose now
  btScalar step = 0;
  btVector3 linear{0, 0, 0};
  btVector3 angular{0, 0, 0};
  bool known = false;
};

struct BodyProxy {
  RigidBody* body = nullptr;
  WorldImpl* world = nullptr;
  std::size_t slot = 0;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;   // the shape while no collider belongs to the body
  std::vector<ColliderProxy*> children;  // in the compound's child order
  BodySettings applied;
  std::uint64_t syncedStamp = 0;
  glm::vec3 pendingAngularAcceleration{0};  // rad/s², applied over the next step
  // Velocities as the last step began: contacts report the approach, not the solver's answer.
  btVector3 velocityBeforeStep{0, 0, 0};
  btVector3 spinBeforeStep{0, 0, 0};
  // Anti-tunnelling: how far along ccdDirection the centre may travel this step.
  bool ccdArmed = false;
  btVector3 ccdStart{0, 0, 0};
  btVector3 ccdDirection{0, 0, 0};
  float ccdLimit = 0;
  bool inWorld = false;
  // One collider centred on the body: its shape is the body's own, with no compound around it.
  bool direct = false;
  KinematicVelocity kinematicVelocity;
  int childMoves = 0;  // colliders moved within the compound, one count per move
  // What a kinematic body's bounds were last worked out from: its pose, its shape (which
  // compound, with which children, moved how often) and its broadphase handle. While all of
  // them hold, the handle's bounds are what working them out again would give.
  struct HeldBounds {
    bool known = false;
    btTransform pose;
    const btCollisionShape* shape = nullptr;
    int shapeRevision = 0;
    int childMoves = 0;
    const btBroadphaseProxy* handle = nullptr;
  } heldBounds;
  // A new handle or shape may reuse the old one's address: their bounds are worked out again.
  void ForgetBounds() { heldBounds.known = false; }

  bool dynamic() const { return !applied.kinematic; }
};

inline RigidBody* ColliderProxy::attachedBody() const {
  if (body) return body->body;
  return isTrigger() ? ownerBody : nullptr;
}

struct JointEntry {
  Ref<SpringLink> joint;
};

struct PairKey {
  std::uint64_t a = 0;  // packed handles, a < b
  std::uint64_t b = 0;
  bool trigger = false;
  auto operator<=>(const PairKey&) const = default;
};

struct PairRecord {
  Ref<Collider> a;
  Ref<Collider> b;
  Ref<RigidBody> bodyA;  // the body each collider moves with (a trigger's: the one it rides)
  Ref<RigidBody> bodyB;
  bool trigger = false;
  glm::vec3 normalOnA{0};            // sum of normals pointing from b towards a
  glm::vec3 relativeVelocityOfA{0};  // a's velocity minus b's at the contact, before the step
  std::vector<TouchPoint> points;
};

enum class EventPhase { Begin, Ongoing, End };

struct PairEvent {
  EventPhase phase;
  PairKey key;
  PairRecord record;
  bool cancelled = false;
};

// Told of every query as it goes to Bullet, after the moved transforms are pushed: what a tool
// needs to run a session's queries again on Bullet alone (the arena benchmark times them so
// against ours). The shapes and transforms are the query's own, valid during the call only;
// everyHit is a query that wants every collider along the way, not the nearest.
class QueryObserver {
 public:
  virtual ~QueryObserver() = default;
  virtual void Ray(const btVector3& from, const btVector3& to, bool everyHit) = 0;
  virtual void Sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     bool everyHit) = 0;
  virtual void Overlap(const btCollisionObject& query) = 0;
};

// What the broadphase's setAabb does when handed the bounds a proxy already holds and its tree
// leaf already contains (the same proxy lists, the same count of calls, an untouched tree and
// no search for pairs), done without the call's sums. False, with nothing done, in any other
// case: the proxy needs the broadphase's own call.
bool RestageUnchangedBounds(btDbvtBroadphase& broadphase, btBroadphaseProxy& handle);

// Bullet's world with one step of its own: the velocity of a kinematic body that has not moved
// is the one worked out last time, not worked out again (a rotation's angle and axis from two
// matrices, for every kinematic body every step).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // The world's rigid bodies, every one of them added through its proxy: the kinematic state
  // is saved for them alone, not looked for among every collision object (each body's state
  // is its own, so the order does not matter).
  const std::vector<std::unique_ptr<BodyProxy>>* bodies = nullptr;

 protected:
  void saveKinematicState(btScalar timeStep) override;

 public:
  void updateAabbs() override;
};

class WorldImpl {
 public:
  explicit WorldImpl(Engine& engine);
  ~WorldImpl();

  Engine& engine;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<DynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;
  std::vector<std::unique_ptr<BodyProxy>> bodies;
  std::vector<Ref<SpringLink>> joints;
  std::array<std::uint32_t, LAYER_COUNT> layerIgnore{};  // bit b of row a: a and b ignore
  std::set<PairKey> ignoredPairs;
  // Touching after the last step, in key order (the order their calls go out in).
  std::vector<std::pair<PairKey, PairRecord>> pairs;
  // A step's contact points by pair, in key order, and the next pair list: kept between steps.
  struct Touch {
    PairKey key;
    ColliderProxy* first;  // the collider with the smaller handle
    ColliderProxy* second;
    const btManifoldPoint* point;
    std::size_t order;  // in Bullet's manifolds
    bool aFirst;        // the manifold's A side is the first collider
  };
  std::vector<Touch> touches;
  std::vector<std::pair<PairKey, PairRecord>> touching;
  std::vector<PairEvent> events;
  std::size_t eventCursor = 0;
  bool dispatching = false;
  std::vector<Ref<Component>> targetsA_, targetsB_;  // reused by Deliver
  // The contact Deliver hands each side (never two calls at once: delivery does not nest),
  // kept so that its points reuse one buffer instead of a new one per side and step.
  Contact contact_;
  glm::vec3 gravity{0, -9.81f, 0};
  std::uint64_t lastGlobalStamp = ~0ull;
  std::uint64_t lastWatchedStamp = ~0ull;
  // The last sync may have left a transform unpushed (a body rebuilt mid-sync, a pose moved
  // by the sync itself): until the next full one, any change anywhere brings a sync.
  bool partlySynced = false;
  bool dirty = true;  // something changed that the next sync must look at
  int stepCount = 0;
  // Pairs of resting box colliders whose test last step can stand for this step's (see
  // SkipUnchangedPair in PhysicsWorld.cpp), keyed by the pair's collision algorithm.
  struct RestingPair {
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    int revisionA = 0;
    int revisionB = 0;
    int step = 0;  // the last step the pair's points were known good
  };
  std::unordered_map<const btCollisionAlgorithm*, RestingPair> restingPairs;
  QueryObserver* queryObserver = nullptr;  // none by default: a query pays one test

  // Resting box pairs: whether this step may keep the last step's test, and the memo of one.
  bool SkipUnchangedPair(const btBroadphasePair& pair, const btCollisionObject& a,
                         const btCollisionObject& b);
  void RememberTestedPair(const btBroadphasePair& pair, const btCollisionObject& a,
                          const btCollisionObject& b);
  void ForgetGonePairs();

  // Filtering.
  bool Allowed(const ColliderProxy& a, const ColliderProxy& b) const;
  bool ObjectsMayInteract(const btCollisionObject& a, const btCollisionObject& b) const;
  // Inline: queries call it for every hit Bullet reports.
  static ColliderProxy* LeafCollider(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
      case OBJECT_COLLIDER:
        return static_cast<ColliderProxy*>(object->getUserPointer());
      case OBJECT_BODY: {
        auto* owner = static_cast<BodyProxy*>(object->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(owner->children.size()))
          return owner->children[static_cast<std::size_t>(childIndex)];
        return owner->children.size() == 1 ? owner->children.front() : nullptr;
      }
      default:
        return nullptr;
    }
  }
  static ColliderProxy* LeafCollider(const btCollisionObjectWrapper* wrapper);
  static PairKey KeyOf(const Collider& a, const Collider& b);

  // Membership.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider, bool notify);
  void Reseat(Collider& collider);
  void Refilter(Collider& collider);
  void RebuildCollider(ColliderProxy& proxy);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body, bool notify);
  void RefilterBody(BodyProxy& proxy);
  void Seat(ColliderProxy& proxy);
  void Unseat(ColliderProxy& proxy);
  void ApplyMass(BodyProxy& proxy);
  std::uint64_t RelativeStamp(const Collider& collider, const BodyProxy& body) const;
  void ApplyBodySettings(BodyProxy& proxy, bool force);
  void RebuildCompound(BodyProxy& proxy);
  void ReaddObject(ColliderProxy& proxy);
  void ReaddBody(BodyProxy& proxy);
  // The gravity a body falls with: the world's times its scale, none while kinematic.
  btVector3 BodyGravity(const BodySettings& settings) const;
  void RefreshMaterial(ColliderProxy& proxy);
  RigidBody* NearestBody(const Collider& collider) const;

  // Stepping.
  void CheckFields();
  // Pushes moved transforms to Bullet. The check for "nothing moved" is inline: every query
  // calls this first, and in a still frame it is all the work there is. Every collider's and
  // body's transform is watched (Transform::AddWatch): when none of them has moved since the
  // last full sync, a sync would find every stamp as it left it and push nothing.
  void Sync(bool force) {
    if (!force && !dirty &&
        (partlySynced ? Transform::LatestChangeStamp() == lastGlobalStamp
                      : Transform::LatestWatchedChangeStamp() == lastWatchedStamp))
      return;
    SyncMoved(force);
  }
  void SyncMoved(bool force);
  void SyncBody(BodyProxy& proxy, bool force);
  void Step();
  void ApplyJoints(float dt);
  // Writes the moved dynamic bodies' poses to their objects; true when none of them carries
  // a watched transform other than its own and its colliders'.
  bool WriteBack();
  void ArmContinuousCollision(BodyProxy& proxy, float dt);
  void ClampContinuousCollision(BodyProxy& proxy);
  void CollectPairs();
  void GatherTouches();
  PairRecord RecordOf(const Touch* first, const Touch* end) const;
  void DispatchEvents();
  void Deliver(const PairEvent& event);
  void EndPairsOf(const Collider& collider, bool notify);
  btTransform BodyTransformFromObject(const BodyProxy& proxy) const;
  float AutoCcdRadius(const BodyProxy& proxy) const;
};

// Builds the Bullet shape for a collider's current fields (null, with a log line, when the
// fields describe nothing that can collide).
std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, ColliderProxy& proxy);
ShapeKey CurrentShapeKey(const Collider& collider);

// CurrentShapeKey(collider) == proxy.built, without making the key: every step asks it of every
// collider (inline, as the step's loop is all it does for most of them).
inline bool ShapeKeyHolds(const Collider& collider, ColliderProxy& proxy) {
  const ShapeKey& built = proxy.built;
  // A height field's key comes partly from its terrain: the full key, as it is made.
  if (collider.shape == ColliderShape::HeightField || built.shape == ColliderShape::HeightField)
    return CurrentShapeKey(collider) == built;
  const bool sameBytes =
      proxy.shapeFieldsHeld && ShapeFieldsAreBytes(collider) &&
      std::memcmp(ShapeFieldsOf(collider), proxy.heldShapeFields.data(), SHAPE_FIELD_BYTES) == 0;
  if (!sameBytes) {
    // The key's own comparison, field by field, cheapest and likeliest to differ first.
    if (!(collider.shape == built.shape && collider.center == built.center &&
          collider.size == built.size && collider.radius == built.radius &&
          collider.height == built.height && collider.axis == built.axis &&
          collider.isTrigger == built.isTrigger))
      return false;
    if (ShapeFieldsAreBytes(collider)) {
      std::memcpy(proxy.heldShapeFields.data(), ShapeFieldsOf(collider), SHAPE_FIELD_BYTES);
      proxy.shapeFieldsHeld = true;
    }
  }
  if (!(collider.meshVersion() == built.meshVersion &&
        collider.vertices.size() == built.vertexCount &&
        collider.indices.size() == built.indexCount))
    return false;
  const Transform& transform = collider.transform();
  const std::uint64_t stamp = transform.WorldChangeStamp();
  if (stamp == proxy.scaleHeldAt) return true;
  if (!(glm::abs(transform.worldScale()) == built.scale)) return false;
  proxy.scaleHeldAt = stamp;
  return true;
}

}  // namespace qm::engine::physics_detail
