// The world's queries: rays, sweeps and overlaps, with our layer, trigger and start rules on
// top of Bullet's (see PhysicsWorld.h).
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm::engine {
namespace physics_detail {
namespace {

// The filters below run for every object the broadphase finds and every hit Bullet reports:
// they live here rather than behind calls into the rest of the module, and what a solid
// collider needs is inline.

// Whether a query with this trigger policy wants the trigger collider. Out of line, as is the
// look through a body's colliders below: the filters then need no registers saved on the way
// in and out for a solid collider, which is nearly every call.
[[gnu::noinline]] bool TriggerAccepted(const ColliderProxy& proxy, const TriggerQuery& triggers) {
  switch (triggers.policy) {
    case TriggerPolicy::Ignore:
      return false;
    case TriggerPolicy::All:
      return true;
    case TriggerPolicy::Tagged:
      // An empty tag is "no tag": it names no trigger.
      return !triggers.tag.empty() && proxy.collider->object().tag == triggers.tag;
  }
  return false;
}

// Whether a query with this layer mask and trigger policy wants the collider.
inline bool Accepts(const ColliderProxy& proxy, std::uint32_t mask, const TriggerQuery& triggers) {
  if (!(mask & LayerBit(proxy.layer()))) return false;
  return !proxy.isTrigger() || TriggerAccepted(proxy, triggers);
}

// Whether the query wants any of the body's colliders.
[[gnu::noinline]] bool BodyAccepts(const BodyProxy& body, std::uint32_t mask,
                                   const TriggerQuery& triggers) {
  for (const ColliderProxy* child : body.children)
    if (Accepts(*child, mask, triggers)) return true;
  return false;
}

// Whether the query wants anything in the collision object (a body: any of its colliders).
inline bool ObjectAccepts(const btCollisionObject* object, std::uint32_t mask,
                          const TriggerQuery& triggers) {
  switch (object->getUserIndex()) {
    case OBJECT_COLLIDER:
      return Accepts(*static_cast<const ColliderProxy*>(object->getUserPointer()), mask, triggers);
    case OBJECT_BODY:
      return BodyAccepts(*static_cast<const BodyProxy*>(object->getUserPointer()), mask, triggers);
    default:
      return false;
  }
}

// std::sqrt to the bit, without the branch to the library call std::sqrt keeps for a negative
// argument (to set errno): here the argument is always a squared length, and a ray takes three.
inline float SquareRoot(float x) {
#if defined(__SSE__)
  return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set1_ps(x)));
#else
  return std::sqrt(x);
#endif
}

// glm::length and glm::normalize to the bit, on SquareRoot.
inline float Length(glm::vec3 v) {
  return SquareRoot(glm::dot(v, v));
}
// A vector of unit length as it stands (an axis: the motor's ground probes go straight down) is
// its own normalised form, the square root and the division giving exactly one. Skipping them
// shortens the chain that holds up the start of Bullet's query, some 2-3% of a short ray's time.
inline glm::vec3 Normalized(glm::vec3 v) {
  const float squared = glm::dot(v, v);
  if (squared != 1.0f) [[likely]]
    return v * (1.0f / SquareRoot(squared));
  return v;
}

// What a hit needs until the query ends; the full hit record (with its body look-up) is made
// only for the hits that are returned, not for every closer triangle Bullet reports on the way.
struct RawHit {
  glm::vec3 point;
  glm::vec3 normal;
  float distance;
};

// The returned record of a kept hit; `direction` is the query's unit direction.
QueryHit HitRecord(const ColliderProxy& proxy, const RawHit& raw, glm::vec3 direction) {
  const float length = Length(raw.normal);
  glm::vec3 normal = length > 1e-6f ? raw.normal / length : -direction;
  if (glm::dot(normal, direction) > 0) normal = -normal;
  return {raw.point,
          normal,
          raw.distance,
          proxy.collider,
          proxy.attachedBody(),
          &proxy.collider->object()};
}

// The hits a query keeps, in two kinds with the same calls: ClosestHit keeps the nearest hit
// overall (no allocation, no per-hit branching on the mode), HitList the nearest per collider.
// Aim(direction) gives the query's unit direction (normals are turned to face against it);
// Wants(proxy, fraction) says whether a hit would be kept; Add keeps it and returns the
// fraction Bullet may prune beyond.
class ClosestHit {
 public:
  static constexpr bool EVERY_HIT = false;
  ClosestHit() {}  // leaves direction_ and hit_ unset (see below)
  void Aim(glm::vec3 direction) { direction_ = direction; }
  bool Wants(const ColliderProxy*, float fraction) const { return !proxy_ || fraction < fraction_; }
  float Add(ColliderProxy* proxy, float fraction, const RawHit& hit) {
    proxy_ = proxy;
    fraction_ = fraction;
    hit_ = hit;
    return fraction;
  }
  std::optional<QueryHit> Best() const {
    if (!proxy_) return std::nullopt;
    return HitRecord(*proxy_, hit_, direction_);
  }

 private:
  ColliderProxy* proxy_ = nullptr;  // null until a hit is kept
  float fraction_ = 1;
  // Set by Aim before the query runs and by the first Add; in unions so that they are not
  // zeroed first for every query (GLM_FORCE_CTOR_INIT would).
  union {
    glm::vec3 direction_;
  };
  union {
    RawHit hit_;
  };
};

class HitList {
 public:
  static constexpr bool EVERY_HIT = true;
  void Aim(glm::vec3 direction) { direction_ = direction; }
  bool Wants(const ColliderProxy* proxy, float fraction) const {
    for (const Entry& entry : hits_)
      if (entry.proxy == proxy) return fraction < entry.fraction;
    return true;
  }
  float Add(ColliderProxy* proxy, float fraction, const RawHit& hit) {
    for (Entry& entry : hits_) {
      if (entry.proxy != proxy) continue;
      entry = {proxy, fraction, hit};
      return 1.0f;
    }
    hits_.push_back({proxy, fraction, hit});
    return 1.0f;
  }
  std::vector<QueryHit> Sorted() {
    std::sort(hits_.begin(), hits_.end(),
              [](const Entry& a, const Entry& b) { return a.fraction < b.fraction; });
    std::vector<QueryHit> out(hits_.size());
    for (std::size_t i = 0; i < hits_.size(); ++i)
      out[i] = HitRecord(*hits_[i].proxy, hits_[i].hit, direction_);
    return out;
  }

 private:
  struct Entry {
    ColliderProxy* proxy;
    float fraction;
    RawHit hit;
  };
  glm::vec3 direction_{0, 0, 1};
  std::vector<Entry> hits_;
};

// The body's collider that was hit, if the query wants it. Out of line for the same reason as
// the filters above.
[[gnu::noinline]] ColliderProxy* WantedChild(const btCollisionObject* object,
                                             const btCollisionWorld::LocalShapeInfo* shapeInfo,
                                             std::uint32_t mask, const TriggerQuery& triggers) {
  const int child = shapeInfo ? shapeInfo->m_triangleIndex : -1;
  ColliderProxy* proxy = WorldImpl::LeafCollider(object, child);
  return proxy && Accepts(*proxy, mask, triggers) ? proxy : nullptr;
}

// The checks a sweep makes of a hit: the leaf collider that was hit, if the query wants it (its
// layer and trigger policy, the start rule, and nearer than what is already kept).
template <class Hits>
ColliderProxy* WantedHit(const btCollisionObject* object,
                         const btCollisionWorld::LocalShapeInfo* shapeInfo, float fraction,
                         float length, std::uint32_t mask, const TriggerQuery& triggers,
                         const Hits& hits) {
  ColliderProxy* proxy;
  if (object->getUserIndex() == OBJECT_COLLIDER) {
    // The collider's own object: it passed needsCollision just before.
    proxy = static_cast<ColliderProxy*>(object->getUserPointer());
  } else {
    // A body's child may not be the collider of the body that passed.
    proxy = WantedChild(object, shapeInfo, mask, triggers);
    if (!proxy) return nullptr;
  }
  // The start rule: a collider the query starts in or touching is not reported.
  if (fraction * length < PhysicsWorld::START_TOLERANCE) return nullptr;
  if (!hits.Wants(proxy, fraction)) return nullptr;
  return proxy;
}

inline glm::vec3 WorldNormal(const btCollisionObject& object, const btVector3& normal,
                             bool inWorld) {
  return ToGlm(inWorld ? normal : object.getWorldTransform().getBasis() * normal);
}

// Fills the caller's hits in place (final: Bullet's calls into it need no look-up).
template <class Hits>
class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(glm::vec3 from, glm::vec3 to, std::uint32_t mask, const TriggerQuery& triggers,
               Hits& hits)
      : from_(from),
        span_(to - from),
        length_(Length(span_)),
        mask_(mask),
        triggers_(triggers),
        hits_(hits) {
    // Bullet's own group test is two-way; ours replaces it.
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
    // glm::normalize(to - from) to the bit, on the square root already taken for length_.
    hits_.Aim(span_ * (1.0f / length_));
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                         triggers_);
  }

  // A hit on a collider's own object (it passed needsCollision just before) is kept here; one on
  // a body goes out of line to find its collider, so that the common case is a leaf function
  // with no registers to save.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_collisionObject;
    if (object->getUserIndex() != OBJECT_COLLIDER) return AddBodyHit(result, normalInWorldSpace);
    return Keep(static_cast<ColliderProxy*>(object->getUserPointer()), result, normalInWorldSpace);
  }

 private:
  // A body's child may not be the collider of the body that passed.
  [[gnu::noinline]] btScalar AddBodyHit(const btCollisionWorld::LocalRayResult& result,
                                        bool normalInWorldSpace) {
    ColliderProxy* proxy =
        WantedChild(result.m_collisionObject, result.m_localShapeInfo, mask_, triggers_);
    return proxy ? Keep(proxy, result, normalInWorldSpace) : m_closestHitFraction;
  }

  btScalar Keep(ColliderProxy* proxy, const btCollisionWorld::LocalRayResult& result,
                bool normalInWorldSpace) {
    const float fraction = result.m_hitFraction;
    const float distance = fraction * length_;
    // The start rule: a collider the query starts in or touching is not reported.
    if (distance < PhysicsWorld::START_TOLERANCE) return m_closestHitFraction;
    if (!hits_.Wants(proxy, fraction)) return m_closestHitFraction;
    m_collisionObject = result.m_collisionObject;
    m_closestHitFraction = hits_.Add(
        proxy, fraction,
        RawHit{from_ + span_ * fraction,
               WorldNormal(*result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace),
               distance});
    return m_closestHitFraction;
  }

  glm::vec3 from_;
  glm::vec3 span_;  // to - from
  float length_;
  std::uint32_t mask_;
  const TriggerQuery& triggers_;
  Hits& hits_;
};

template <class Hits>
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(glm::vec3 direction, float length, std::uint32_t mask,
                 const TriggerQuery& triggers, Hits& hits)
      : length_(length), mask_(mask), triggers_(triggers), hits_(hits) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
    hits_.Aim(direction);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                         triggers_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    ColliderProxy* proxy = WantedHit(result.m_hitCollisionObject, result.m_localShapeInfo,
                                     result.m_hitFraction, length_, mask_, triggers_, hits_);
    if (!proxy) return m_closestHitFraction;
    m_closestHitFraction = hits_.Add(
        proxy, result.m_hitFraction,
        RawHit{
            ToGlm(result.m_hitPointLocal),
            WorldNormal(*result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace),
            result.m_hitFraction * length_});
    return m_closestHitFraction;
  }

 private:
  float length_;
  std::uint32_t mask_;
  const TriggerQuery& triggers_;
  Hits& hits_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject& query, std::uint32_t mask, const TriggerQuery& triggers)
      : query_(query), mask_(mask), triggers_(triggers) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ObjectAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                         triggers_);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (point.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == &query_ ? w1 : w0;
    ColliderProxy* proxy = WorldImpl::LeafCollider(other);
    if (!proxy || !Accepts(*proxy, mask_, triggers_)) return 0;
    if (std::find(found.begin(), found.end(), proxy->collider) == found.end())
      found.push_back(proxy->collider);
    return 0;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject& query_;
  std::uint32_t mask_;
  const TriggerQuery& triggers_;
};

float Reach(float maxDistance) {
  return std::isfinite(maxDistance) ? std::min(maxDistance, MAX_QUERY_DISTANCE)
                                    : MAX_QUERY_DISTANCE;
}

bool UsableDirection(glm::vec3 direction) {
  return glm::dot(direction, direction) > 1e-12f;
}

// A ray's vectors come in memory (glm's are not trivially copyable with GLM_FORCE_CTOR_INIT),
// written by the caller just before the call in pieces of its own choosing. They are read one
// float at a time: a wider load across two of those writes (the vectorizer likes y and z
// together) waits until both reach the cache, some 4% of a short ray's time. The volatile reads
// keep the compiler from merging them and cost nothing else.
inline glm::vec3 ReadApart(const glm::vec3& v) {
  const volatile glm::vec3& pieces = v;
  return {pieces.x, pieces.y, pieces.z};
}

// Runs the ray; the hits are left in `out`.
template <class Hits>
bool Ray(WorldImpl& impl, const glm::vec3& callerOrigin, const glm::vec3& callerDirection,
         float maxDistance, std::uint32_t mask, const TriggerQuery& triggers, Hits& out) {
  const glm::vec3 origin = ReadApart(callerOrigin), direction = ReadApart(callerDirection);
  const float reach = Reach(maxDistance);
  if (!UsableDirection(direction) || !(reach > 0)) return false;
  impl.Sync(false);
  const glm::vec3 to = origin + Normalized(direction) * reach;
  RayCollector collector(origin, to, mask, triggers, out);
  if (impl.queryObserver) impl.queryObserver->Ray(ToBt(origin), ToBt(to), Hits::EVERY_HIT);
  impl.world->rayTest(ToBt(origin), ToBt(to), collector);
  return true;
}

template <class Hits>
bool Sweep(WorldImpl& impl, const btConvexShape& shape, glm::vec3 origin, glm::quat rotation,
           glm::vec3 direction, float maxDistance, std::uint32_t mask, const TriggerQuery& triggers,
           Hits& out) {
  const float reach = Reach(maxDistance);
  if (!UsableDirection(direction) || !(reach > 0)) return false;
  impl.Sync(false);
  const glm::vec3 unit = Normalized(direction);
  const btTransform from(ToBt(rotation), ToBt(origin));
  const btTransform to(ToBt(rotation), ToBt(origin + unit * reach));
  SweepCollector collector(unit, reach, mask, triggers, out);
  if (impl.queryObserver) impl.queryObserver->Sweep(shape, from, to, Hits::EVERY_HIT);
  impl.world->convexSweepTest(&shape, from, to, collector);
  return true;
}

std::vector<Collider*> Overlap(WorldImpl& impl, btCollisionShape& shape, glm::vec3 center,
                               glm::quat rotation, std::uint32_t mask,
                               const TriggerQuery& triggers) {
  impl.Sync(false);
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(btTransform(ToBt(rotation), ToBt(center)));
  OverlapCollector collector(query, mask, triggers);
  if (impl.queryObserver) impl.queryObserver->Overlap(query);
  impl.world->contactTest(&query, collector);
  return std::move(collector.found);
}

// A capsule between two sphere centres: its centre, its rotation (Y along the segment) and
// the length of its cylinder.
struct CapsulePose {
  glm::vec3 center;
  glm::quat rotation;
  float cylinder;
};

CapsulePose PoseOf(glm::vec3 point1, glm::vec3 point2) {
  const glm::vec3 axis = point2 - point1;
  const float length = glm::length(axis);
  glm::quat rotation(1, 0, 0, 0);
  if (length > 1e-6f) {
    const glm::vec3 unit = axis / length;
    const float d = glm::dot(glm::vec3(0, 1, 0), unit);
    if (d < -0.9999f) {
      rotation = glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
    } else if (d < 0.9999f) {
      rotation = glm::rotation(glm::vec3(0, 1, 0), unit);
    }
  }
  return {(point1 + point2) * 0.5f, rotation, length};
}

}  // namespace
}  // namespace physics_detail

using physics_detail::PoseOf;

std::optional<QueryHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance, std::uint32_t layerMask,
                                              const TriggerQuery& triggers) {
  physics_detail::ClosestHit hits;
  physics_detail::Ray(*impl_, origin, direction, maxDistance, layerMask, triggers, hits);
  return hits.Best();
}

std::vector<QueryHit> PhysicsWorld::RaycastMany(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                const TriggerQuery& triggers) {
  physics_detail::HitList hits;
  physics_detail::Ray(*impl_, origin, direction, maxDistance, layerMask, triggers, hits);
  return hits.Sorted();
}

std::optional<QueryHit> PhysicsWorld::SegmentCast(glm::vec3 from, glm::vec3 to,
                                                  std::uint32_t layerMask,
                                                  const TriggerQuery& triggers) {
  return Raycast(from, to - from, glm::length(to - from), layerMask, triggers);
}

std::optional<QueryHit> PhysicsWorld::SweepSphere(glm::vec3 origin, float radius,
                                                  glm::vec3 direction, float maxDistance,
                                                  std::uint32_t layerMask,
                                                  const TriggerQuery& triggers) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  physics_detail::ClosestHit hits;
  physics_detail::Sweep(*impl_, sphere, origin, glm::quat(1, 0, 0, 0), direction, maxDistance,
                        layerMask, triggers, hits);
  return hits.Best();
}

std::vector<QueryHit> PhysicsWorld::SweepSphereMany(glm::vec3 origin, float radius,
                                                    glm::vec3 direction, float maxDistance,
                                                    std::uint32_t layerMask,
                                                    const TriggerQuery& triggers) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  physics_detail::HitList hits;
  physics_detail::Sweep(*impl_, sphere, origin, glm::quat(1, 0, 0, 0), direction, maxDistance,
                        layerMask, triggers, hits);
  return hits.Sorted();
}

std::optional<QueryHit> PhysicsWorld::SweepCapsule(glm::vec3 point1, glm::vec3 point2, float radius,
                                                   glm::vec3 direction, float maxDistance,
                                                   std::uint32_t layerMask,
                                                   const TriggerQuery& triggers) {
  const auto pose = PoseOf(point1, point2);
  btCapsuleShape capsule(std::max(radius, 1e-4f), pose.cylinder);
  physics_detail::ClosestHit hits;
  physics_detail::Sweep(*impl_, capsule, pose.center, pose.rotation, direction, maxDistance,
                        layerMask, triggers, hits);
  return hits.Best();
}

bool PhysicsWorld::AnyInSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                               const TriggerQuery& triggers) {
  return !CollidersInSphere(center, radius, layerMask, triggers).empty();
}

bool PhysicsWorld::AnyInCapsule(glm::vec3 point1, glm::vec3 point2, float radius,
                                std::uint32_t layerMask, const TriggerQuery& triggers) {
  const auto pose = PoseOf(point1, point2);
  btCapsuleShape capsule(std::max(radius, 1e-4f), pose.cylinder);
  return !physics_detail::Overlap(*impl_, capsule, pose.center, pose.rotation, layerMask, triggers)
              .empty();
}

std::vector<Collider*> PhysicsWorld::CollidersInSphere(glm::vec3 center, float radius,
                                                       std::uint32_t layerMask,
                                                       const TriggerQuery& triggers) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  return physics_detail::Overlap(*impl_, sphere, center, glm::quat(1, 0, 0, 0), layerMask,
                                 triggers);
}

std::vector<Collider*> PhysicsWorld::CollidersInBox(glm::vec3 center, glm::vec3 halfExtents,
                                                    glm::quat rotation, std::uint32_t layerMask,
                                                    const TriggerQuery& triggers) {
  btBoxShape box(physics_detail::ToBt(glm::max(glm::abs(halfExtents), glm::vec3(1e-4f))));
  return physics_detail::Overlap(*impl_, box, center, rotation, layerMask, triggers);
}

}  // namespace qm::engine
