#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <glm/geometric.hpp>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringLink.h"

namespace qm::engine {
namespace physics_detail {
namespace {

// Layer matrix, ignored pairs and the "who may touch whom" rules, for the broadphase.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const WorldImpl& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world_.ObjectsMayInteract(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                     *static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const WorldImpl& world_;
};

// Bodies are compounds whose children may sit on different layers: Bullet asks per child.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  const auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
  const auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
  if (!a || !b) return true;
  return a->world->Allowed(*a, *b);
}

// Friction and bounce from the two colliders' materials, per contact point.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const ColliderProxy* a = WorldImpl::LeafCollider(w0);
  const ColliderProxy* b = WorldImpl::LeafCollider(w1);
  if (a && b) {
    point.m_combinedFriction = PhysicsMaterial::Mix(a->material.friction, a->material.frictionMix,
                                                    b->material.friction, b->material.frictionMix);
    point.m_combinedRestitution =
        PhysicsMaterial::Mix(a->material.bounciness, a->material.bounceMix, b->material.bounciness,
                             b->material.bounceMix);
  }
  return true;
}

// A trigger box overlapping a static box, neither moved since the last step (the water of a
// canal over its bed, an exit zone on the floor): Bullet's box-box test starts each time from
// an empty manifold, so testing the same two poses again finds the same points. The manifold
// is left as the last step's test made it. Anything else, or a pair new this step, is tested.
bool IsRestingBoxPair(const btCollisionObject& a, const btCollisionObject& b) {
  if (a.getUserIndex() != OBJECT_COLLIDER || b.getUserIndex() != OBJECT_COLLIDER) return false;
  if (a.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
      b.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE)
    return false;
  return static_cast<const ColliderProxy*>(a.getUserPointer())->isTrigger() !=
         static_cast<const ColliderProxy*>(b.getUserPointer())->isTrigger();
}

void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
              const btDispatcherInfo& info) {
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!IsRestingBoxPair(a, b)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  WorldImpl& world = *static_cast<const ColliderProxy*>(a.getUserPointer())->world;
  if (!world.SkipUnchangedPair(pair, a, b)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (dispatcher.needsCollision(&a, &b)) world.RememberTestedPair(pair, a, b);
  }
}

std::uint64_t Pack(Handle h) {
  return (std::uint64_t(h.index) << 32) | h.generation;
}

void Guarded(const char* what, Component& component, auto&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Log::Error("physics", "{} of {} on {} threw: {}", what, component.Type().name,
               component.object().Path(), e.what());
  }
}

}  // namespace

// ---------------------------------------------------------------- proxies

btTransform ColliderProxy::WorldTransform() const {
  const Transform& t = collider->transform();
  if (built.shape == ColliderShape::HeightField)
    return btTransform(btQuaternion::getIdentity(), ToBt(t.position() + shapeOffset));
  return btTransform(ToBt(t.rotation()), ToBt(t.PointToWorld(collider->center)));
}

// ---------------------------------------------------------------- world set-up

namespace {
// Word by word, straight from the two transforms: called for every kinematic body three times a
// step, where memcmp's call and size dispatch cost more than the compare.
bool SameBits(const btTransform& a, const btTransform& b) {
  constexpr std::size_t WORDS = sizeof(btTransform) / sizeof(std::uint64_t);
  const auto* bytesA = reinterpret_cast<const unsigned char*>(&a);
  const auto* bytesB = reinterpret_cast<const unsigned char*>(&b);
  std::uint64_t differ = 0;
  for (std::size_t i = 0; i < WORDS; ++i) {
    std::uint64_t wa;
    std::uint64_t wb;
    std::memcpy(&wa, bytesA + i * sizeof(wa), sizeof(wa));
    std::memcpy(&wb, bytesB + i * sizeof(wb), sizeof(wb));
    differ |= wa ^ wb;
  }
  return differ == 0;
}

int ShapeRevision(const btCollisionShape* shape) {
  return shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getUpdateRevision() : 0;
}

// A kinematic body's bounds come from its pose and shape alone (Bullet widens only a moving
// dynamic body's by its last pose).
bool HeldBoundsStand(const btCollisionObject& object, const BodyProxy& body) {
  const BodyProxy::HeldBounds& held = body.heldBounds;
  return held.known && object.isStaticOrKinematicObject() &&
         held.handle == object.getBroadphaseHandle() && held.shape == object.getCollisionShape() &&
         held.shapeRevision == ShapeRevision(object.getCollisionShape()) &&
         held.childMoves == body.childMoves && SameBits(held.pose, object.getWorldTransform());
}
}  // namespace

namespace {
// Bullet's two tests of a leaf against bounds handed to setAabb: that they intersect and that
// the leaf contains them. Every comparison is false with a NaN, as Bullet's are; x, y and z only.
bool LeafHolds(const btDbvtVolume& leaf, const btVector3& low, const btVector3& high) {
#if defined(__SSE2__)
  // Four at once, the fourth lane ignored: the same comparisons without a branch each.
  const __m128 leafLow = _mm_loadu_ps(leaf.Mins().m_floats);
  const __m128 leafHigh = _mm_loadu_ps(leaf.Maxs().m_floats);
  const __m128 boundsLow = _mm_loadu_ps(low.m_floats);
  const __m128 boundsHigh = _mm_loadu_ps(high.m_floats);
  const __m128 contained =
      _mm_and_ps(_mm_cmple_ps(leafLow, boundsLow), _mm_cmpge_ps(leafHigh, boundsHigh));
  const __m128 overlapping =
      _mm_and_ps(_mm_cmpge_ps(boundsHigh, leafLow), _mm_cmpge_ps(leafHigh, boundsLow));
  return (_mm_movemask_ps(_mm_and_ps(contained, overlapping)) & 7) == 7;
#else
  const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
  return Intersect(leaf, bounds) && leaf.Contain(bounds);
#endif
}
}  // namespace

bool RestageUnchangedBounds(btDbvtBroadphase& broadphase, btBroadphaseProxy& handle) {
  auto& proxy = static_cast<btDbvtProxy&>(handle);
  // A proxy in the resting tree moves to the other one: that is the broadphase's own work.
  if (proxy.stage == btDbvtBroadphase::STAGECOUNT) return false;
  // Bounds outside their leaf's (only ever after a move) change the tree and look for pairs.
  if (!LeafHolds(proxy.leaf->volume, proxy.m_aabbMin, proxy.m_aabbMax)) return false;
  ++broadphase.m_updates_call;
  // Out of its stage's list and in at the head of the current one.
  btDbvtProxy*& from = broadphase.m_stageRoots[proxy.stage];
  if (proxy.links[0]) {
    proxy.links[0]->links[1] = proxy.links[1];
  } else {
    from = proxy.links[1];
  }
  if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
  btDbvtProxy*& to = broadphase.m_stageRoots[broadphase.m_stageCurrent];
  proxy.stage = broadphase.m_stageCurrent;
  proxy.links[0] = nullptr;
  proxy.links[1] = to;
  if (to) to->links[0] = &proxy;
  to = &proxy;
  return true;
}

void DynamicsWorld::updateAabbs() {
  // The same walk as Bullet's, in the same order, with the same calls to the broadphase: a
  // collider object whose pose and shape have not changed since its bounds were last worked out
  // hands the broadphase the bounds it already holds (the same values, worked out afresh).
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    auto* collider = object->getUserIndex() == OBJECT_COLLIDER
                         ? static_cast<ColliderProxy*>(object->getUserPointer())
                         : nullptr;
    auto* body = object->getUserIndex() == OBJECT_BODY
                     ? static_cast<BodyProxy*>(object->getUserPointer())
                     : nullptr;
    btBroadphaseProxy* handle = object->getBroadphaseHandle();
    const bool held = collider ? collider->boundsRevision == object->getUpdateRevisionInternal() &&
                                     collider->boundsHandle == handle
                               : body && HeldBoundsStand(*object, *body);
    if (held) {
      if (RestageUnchangedBounds(*static_cast<btDbvtBroadphase*>(m_broadphasePairCache), *handle))
        continue;
      const btVector3 low = handle->m_aabbMin;  // copies: the call writes them
      const btVector3 high = handle->m_aabbMax;
      m_broadphasePairCache->setAabb(handle, low, high, m_dispatcher1);
      continue;
    }
    updateSingleAabb(object);
    // Bounds too large take the object out of the simulation instead: those are worked out
    // again every time, as Bullet does.
    if (object->getActivationState() == DISABLE_SIMULATION) continue;
    if (collider) {
      collider->boundsRevision = object->getUpdateRevisionInternal();
      collider->boundsHandle = handle;
    } else if (body && object->isStaticOrKinematicObject()) {
      body->heldBounds = {true,
                          object->getWorldTransform(),
                          object->getCollisionShape(),
                          ShapeRevision(object->getCollisionShape()),
                          body->childMoves,
                          handle};
    }
  }
}

// Bullet's own loop, with the same bodies in the same order; a body of ours whose two poses and
// step are those of its last sum takes that sum's velocities, exactly what working them out
// again would give. Anything else (a body with a motion state, a zero step, an object that is
// not ours) takes Bullet's own sum.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  const auto count = static_cast<std::size_t>(bodies ? bodies->size() : 0);
  for (std::size_t i = 0; i < count; ++i) {
    const BodyProxy& proxy = *(*bodies)[i];
    if (!proxy.inWorld) continue;
    btRigidBody* body = proxy.rigid.get();
    if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    if (body->getUserIndex() != OBJECT_BODY || body->getMotionState() || timeStep == 0) {
      body->saveKinematicState(timeStep);
      continue;
    }
    KinematicVelocity& last = static_cast<BodyProxy*>(body->getUserPointer())->kinematicVelocity;
    const btTransform& from = body->getInterpolationWorldTransform();
    const btTransform& to = body->getWorldTransform();
    if (last.known && last.step == timeStep && SameBits(last.from, from) && SameBits(last.to, to)) {
      body->setLinearVelocity(last.linear);
      body->setAngularVelocity(last.angular);
      body->setInterpolationLinearVelocity(last.linear);
      body->setInterpolationAngularVelocity(last.angular);
      body->setInterpolationWorldTransform(to);
      continue;
    }
    last.from = from;
    last.to = to;
    last.step = timeStep;
    body->saveKinematicState(timeStep);
    last.linear = body->getLinearVelocity();
    last.angular = body->getAngularVelocity();
    last.known = true;
  }
}

WorldImpl::WorldImpl(Engine& e) : engine(e) {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                          configuration.get());
  world->bodies = &bodies;
  world->setGravity(ToBt(gravity));
  filter = std::make_unique<LayerFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  dispatcher->setNearCallback(&TestPair);
  // Process-wide hooks of Bullet; they only read our own shapes' user pointers.
  gCompoundChildShapePairCallback = &ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
  gContactAddedCallback = &CombineMaterials;
}

WorldImpl::~WorldImpl() {
  for (auto& joint : joints)
    joint.Reset();
  while (!colliders.empty())
    RemoveCollider(*colliders.back()->collider, false);
  while (!bodies.empty())
    RemoveBody(*bodies.back()->body, false);
}

// ---------------------------------------------------------------- filtering

PairKey WorldImpl::KeyOf(const Collider& a, const Collider& b) {
  const std::uint64_t ka = Pack(a.handle());
  const std::uint64_t kb = Pack(b.handle());
  return ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
}

bool WorldImpl::Allowed(const ColliderProxy& a, const ColliderProxy& b) const {
  if (layerIgnore[a.layer()] & LayerBit(b.layer())) return false;
  if (!ignoredPairs.empty() && ignoredPairs.count(KeyOf(*a.collider, *b.collider))) return false;
  return true;
}

ColliderProxy* WorldImpl::LeafCollider(const btCollisionObjectWrapper* wrapper) {
  if (!wrapper) return nullptr;
  if (void* own = wrapper->getCollisionShape()->getUserPointer())
    return static_cast<ColliderProxy*>(own);
  return LeafCollider(wrapper->getCollisionObject(), -1);
}

bool WorldImpl::ObjectsMayInteract(const btCollisionObject& a, const btCollisionObject& b) const {
  const ColliderProxy* ca = nullptr;
  const ColliderProxy* cb = nullptr;
  const BodyProxy* ba = nullptr;
  const BodyProxy* bb = nullptr;
  if (a.getUserIndex() == OBJECT_COLLIDER)
    ca = static_cast<const ColliderProxy*>(a.getUserPointer());
  if (a.getUserIndex() == OBJECT_BODY) ba = static_cast<const BodyProxy*>(a.getUserPointer());
  if (b.getUserIndex() == OBJECT_COLLIDER)
    cb = static_cast<const ColliderProxy*>(b.getUserPointer());
  if (b.getUserIndex() == OBJECT_BODY) bb = static_cast<const BodyProxy*>(b.getUserPointer());
  if ((!ca && !ba) || (!cb && !bb)) return false;  // not ours (query objects)
  if (ba && ba->children.empty()) return false;
  if (bb && bb->children.empty()) return false;
  const bool triggerA = ca && ca->isTrigger();
  const bool triggerB = cb && cb->isTrigger();
  if (triggerA && triggerB) return false;
  if (triggerA || triggerB) {
    const ColliderProxy* trigger = triggerA ? ca : cb;
    const BodyProxy* otherBody = triggerA ? bb : ba;
    // A trigger riding on a body never reports that body's own colliders.
    if (otherBody && trigger->ownerBody == otherBody->body) return false;
  } else {
    // Contacts need a dynamic body on one side.
    if (!(ba && ba->dynamic()) && !(bb && bb->dynamic())) return false;
    if (ba && ba == bb) return false;
  }
  // Any pair of their colliders that the matrix allows.
  const ColliderProxy* const* listA = ca ? &ca : ba->children.data();
  const std::size_t countA = ca ? 1 : ba->children.size();
  const ColliderProxy* const* listB = cb ? &cb : bb->children.data();
  const std::size_t countB = cb ? 1 : bb->children.size();
  for (std::size_t i = 0; i < countA; ++i)
    for (std::size_t j = 0; j < countB; ++j)
      if (Allowed(*listA[i], *listB[j])) return true;
  return false;
}

bool WorldImpl::SkipUnchangedPair(const btBroadphasePair& pair, const btCollisionObject& a,
                                  const btCollisionObject& b) {
  // A pair without an algorithm is new: it has never been tested.
  if (!pair.m_algorithm) return false;
  const auto found = restingPairs.find(pair.m_algorithm);
  if (found == restingPairs.end()) return false;
  RestingPair& last = found->second;
  // Tested (or skipped) in the step just before, on these very poses.
  if (last.step != stepCount - 1 || last.a != &a || last.b != &b ||
      last.revisionA != a.getUpdateRevisionInternal() ||
      last.revisionB != b.getUpdateRevisionInternal())
    return false;
  last.step = stepCount;
  return true;
}

void WorldImpl::RememberTestedPair(const btBroadphasePair& pair, const btCollisionObject& a,
                                   const btCollisionObject& b) {
  if (!pair.m_algorithm) return;
  restingPairs[pair.m_algorithm] = {&a, &b, a.getUpdateRevisionInternal(),
                                    b.getUpdateRevisionInternal(), stepCount};
}

void WorldImpl::ForgetGonePairs() {
  // A pair Bullet dropped leaves its entry behind; entries are keyed by algorithm addresses,
  // which a later pair may reuse, but a reused one is tested first (it starts without one).
  std::erase_if(restingPairs, [&](const auto& entry) { return entry.second.step < stepCount; });
}

// ---------------------------------------------------------------- membership

RigidBody* WorldImpl::NearestBody(const Collider& collider) const {
  for (const Transform* t = &collider.transform(); t; t = t->parent()) {
    for (RigidBody* body : t->object().GetAll<RigidBody>())
      if (body->proxy()) return body;
  }
  return nullptr;
}

std::uint64_t WorldImpl::RelativeStamp(const Collider& collider, const BodyProxy& body) const {
  std::uint64_t stamp = 0;
  for (const Transform* t = &collider.transform(); t && &t->object() != &body.body->object();
       t = t->parent())
    stamp = std::max(stamp, t->changeStamp());
  return stamp;
}

btTransform WorldImpl::BodyTransformFromObject(const BodyProxy& proxy) const {
  const Transform& t = proxy.body->transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.PointToWorld(proxy.applied.centerOfMass)));
}

void WorldImpl::AddCollider(Collider& collider) {
  if (collider.proxy()) return;
  auto owned = std::make_unique<ColliderProxy>();
  ColliderProxy& proxy = *owned;
  proxy.collider = &collider;
  proxy.world = this;
  proxy.slot = colliders.size();
  proxy.built = CurrentShapeKey(collider);
  proxy.material = collider.material;
  proxy.shape = BuildShape(collider, proxy);
  if (proxy.shape) proxy.shape->setUserPointer(&proxy);
  collider.SetProxy(&proxy);
  collider.transform().AddWatch();
  colliders.push_back(std::move(owned));
  Seat(proxy);
  dirty = true;
}

void WorldImpl::Seat(ColliderProxy& proxy) {
  if (!proxy.shape) return;
  Collider& collider = *proxy.collider;
  RigidBody* nearest = NearestBody(collider);
  proxy.ownerBody = nearest;
  if (nearest && !proxy.isTrigger()) {
    BodyProxy& body = *nearest->proxy();
    proxy.body = &body;
    body.children.push_back(&proxy);
    proxy.relativeStamp = RelativeStamp(collider, body);
    RebuildCompound(body);
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(proxy.shape.get());
  object->setWorldTransform(proxy.WorldTransform());
  object->setUserPointer(&proxy);
  object->setUserIndex(OBJECT_COLLIDER);
  object->setFriction(proxy.material.friction);
  object->setRestitution(proxy.material.bounciness);
  if (proxy.isTrigger()) {
    // Kinematic so that Bullet keeps its pairs with resting and static colliders alive.
    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  }
  world->addCollisionObject(object.get(), -1, -1);
  proxy.ForgetBounds();
  proxy.syncedStamp = collider.transform().WorldChangeStamp();
  proxy.object = std::move(object);
}

void WorldImpl::Unseat(ColliderProxy& proxy) {
  if (BodyProxy* body = proxy.body) {
    std::erase(body->children, &proxy);
    proxy.body = nullptr;
    RebuildCompound(*body);
  }
  if (proxy.object) {
    world->removeCollisionObject(proxy.object.get());
    proxy.object.reset();
  }
  proxy.ownerBody = nullptr;
}

void WorldImpl::RemoveCollider(Collider& collider, bool notify) {
  ColliderProxy* proxy = collider.proxy();
  if (!proxy) return;
  Unseat(*proxy);
  collider.SetProxy(nullptr);
  // Without callbacks the object's parents may already be gone: the watch stays.
  if (notify) collider.transform().RemoveWatch();
  const std::size_t slot = proxy->slot;
  if (slot + 1 != colliders.size()) {
    std::swap(colliders[slot], colliders.back());
    colliders[slot]->slot = slot;
  }
  colliders.pop_back();
  dirty = true;
  EndPairsOf(collider, notify);
}

void WorldImpl::Reseat(Collider& collider) {
  ColliderProxy* proxy = collider.proxy();
  if (!proxy) return;
  Unseat(*proxy);
  Seat(*proxy);
  dirty = true;
}

void WorldImpl::Refilter(Collider& collider) {
  ColliderProxy* proxy = collider.proxy();
  if (!proxy) return;
  if (proxy->body) {
    ReaddBody(*proxy->body);
  } else {
    ReaddObject(*proxy);
  }
}

void WorldImpl::ReaddObject(ColliderProxy& proxy) {
  if (!proxy.object) return;
  // Re-adding drops every cached pair; the broadphase finds the ones the filter now allows.
  world->removeCollisionObject(proxy.object.get());
  world->addCollisionObject(proxy.object.get(), -1, -1);
  proxy.ForgetBounds();  // the new handle holds the bounds of the add, not of a step
}

void WorldImpl::RebuildCollider(ColliderProxy& proxy) {
  Collider& collider = *proxy.collider;
  Unseat(proxy);
  proxy.shape.reset();
  proxy.meshArray.reset();
  proxy.built = CurrentShapeKey(collider);
  proxy.shapeFieldsHeld = false;
  proxy.scaleHeldAt = ColliderProxy::NO_STAMP;
  proxy.material = collider.material;
  proxy.shape = BuildShape(collider, proxy);
  if (proxy.shape) proxy.shape->setUserPointer(&proxy);
  Seat(proxy);
  dirty = true;
}

void WorldImpl::RefreshMaterial(ColliderProxy& proxy) {
  proxy.material = proxy.collider->material;
  if (proxy.object) {
    proxy.object->setFriction(proxy.material.friction);
    proxy.object->setRestitution(proxy.material.bounciness);
  }
  // Points already in contact keep the values they were made with: refresh them.
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      btManifoldPoint& point = manifold->getContactPoint(j);
      const ColliderProxy* a = LeafCollider(manifold->getBody0(), point.m_index0);
      const ColliderProxy* b = LeafCollider(manifold->getBody1(), point.m_index1);
      if (!a || !b || (a != &proxy && b != &proxy)) continue;
      point.m_combinedFriction =
          PhysicsMaterial::Mix(a->material.friction, a->material.frictionMix, b->material.friction,
                               b->material.frictionMix);
      point.m_combinedRestitution =
          PhysicsMaterial::Mix(a->material.bounciness, a->material.bounceMix,
                               b->material.bounciness, b->material.bounceMix);
    }
  }
}

void WorldImpl::AddBody(RigidBody& body) {
  if (body.proxy()) return;
  auto owned = std::make_unique<BodyProxy>();
  BodyProxy& proxy = *owned;
  proxy.body = &body;
  proxy.world = this;
  proxy.slot = bodies.size();
  proxy.empty = std::make_unique<btEmptyShape>();
  proxy.compound = std::make_unique<btCompoundShape>();
  proxy.applied.centerOfMass = body.centerOfMass;
  btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, 1e-6f), nullptr,
                                                proxy.empty.get(), btVector3(1, 1, 1));
  proxy.rigid = std::make_unique<btRigidBody>(info);
  proxy.rigid->setUserPointer(&proxy);
  proxy.rigid->setUserIndex(OBJECT_BODY);
  proxy.rigid->setDamping(0, 0);  // ours is applied before each step
  proxy.rigid->setCollisionFlags(proxy.rigid->getCollisionFlags() |
                                 btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  const btTransform pose = BodyTransformFromObject(proxy);
  proxy.rigid->setWorldTransform(pose);
  proxy.rigid->setInterpolationWorldTransform(pose);
  proxy.syncedStamp = body.transform().WorldChangeStamp();
  body.SetProxy(&proxy);
  body.transform().AddWatch();
  bodies.push_back(std::move(owned));
  // Colliders on the object and below (down to the next body) now move with it.
  for (Collider* collider : body.object().GetAllInChildren<Collider>(true)) {
    ColliderProxy* cp = collider->proxy();
    if (!cp) continue;
    const RigidBody* now = cp->body ? cp->body->body : cp->ownerBody;
    if (now != NearestBody(*collider)) {
      Unseat(*cp);
      Seat(*cp);
    }
  }
  ApplyBodySettings(proxy, true);
  dirty = true;
}

void WorldImpl::RemoveBody(RigidBody& body, bool notify) {
  BodyProxy* proxy = body.proxy();
  if (!proxy) return;
  if (proxy->inWorld) world->removeRigidBody(proxy->rigid.get());
  proxy->inWorld = false;
  std::vector<ColliderProxy*> children = std::move(proxy->children);
  proxy->children.clear();
  for (ColliderProxy* child : children)
    child->body = nullptr;
  body.SetProxy(nullptr);
  if (notify) body.transform().RemoveWatch();  // as for a collider
  // Its colliders join the next body up, or become static geometry; pairs that end show up
  // in the next step's comparison.
  for (ColliderProxy* child : children)
    Seat(*child);
  for (auto& cp : colliders) {
    if (cp->ownerBody == &body) {
      Unseat(*cp);
      Seat(*cp);
    }
  }
  const std::size_t slot = proxy->slot;
  if (slot + 1 != bodies.size()) {
    std::swap(bodies[slot], bodies.back());
    bodies[slot]->slot = slot;
  }
  bodies.pop_back();
  dirty = true;
}

btVector3 WorldImpl::BodyGravity(const BodySettings& settings) const {
  if (settings.kinematic) return btVector3(0, 0, 0);
  return ToBt(gravity * settings.gravityScale);
}

void WorldImpl::RefilterBody(BodyProxy& proxy) {
  ReaddBody(proxy);
}

void WorldImpl::ReaddBody(BodyProxy& proxy) {
  proxy.ForgetBounds();
  if (proxy.inWorld) world->removeRigidBody(proxy.rigid.get());
  btRigidBody& rigid = *proxy.rigid;
  // Every body takes its own gravity (the world's times its scale), never the world's own.
  rigid.setFlags(BT_DISABLE_WORLD_GRAVITY);
  world->addRigidBody(&rigid, -1, -1);
  rigid.setGravity(BodyGravity(proxy.applied));
  proxy.inWorld = true;
}

void WorldImpl::RebuildCompound(BodyProxy& proxy) {
  proxy.ForgetBounds();
  const bool wasInWorld = proxy.inWorld;
  if (wasInWorld) world->removeRigidBody(proxy.rigid.get());
  proxy.inWorld = false;
  auto compound = std::make_unique<btCompoundShape>();
  const btTransform inverse = BodyTransformFromObject(proxy).inverse();
  for (ColliderProxy* child : proxy.children)
    compound->addChildShape(inverse * child->WorldTransform(), child->shape.get());
  proxy.direct = false;
  btCollisionShape* shape = compound.get();
  if (proxy.children.empty()) {
    shape = proxy.empty.get();
  } else if (proxy.children.size() == 1) {
    const btTransform local = inverse * proxy.children.front()->WorldTransform();
    if (local.getOrigin().length2() < 1e-12f && std::abs(local.getRotation().w()) > 1 - 1e-6f) {
      shape = proxy.children.front()->shape.get();
      proxy.direct = true;
    }
  }
  proxy.rigid->setCollisionShape(shape);
  proxy.compound = std::move(compound);
  ApplyMass(proxy);
  if (wasInWorld) ReaddBody(proxy);
}

void WorldImpl::ApplyMass(BodyProxy& proxy) {
  btRigidBody& rigid = *proxy.rigid;
  if (proxy.applied.kinematic) {
    rigid.setMassProps(0, btVector3(0, 0, 0));
    rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    const btScalar mass = std::max(proxy.applied.mass, 1e-6f);
    btVector3 inertia(mass, mass, mass);
    if (!proxy.children.empty()) rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setMassProps(mass, inertia);
  }
  rigid.updateInertiaTensor();
}

float WorldImpl::AutoCcdRadius(const BodyProxy& proxy) const {
  float radius = 0;
  for (const ColliderProxy* child : proxy.children) {
    const btCollisionShape& shape = *child->shape;
    float inner = 0;
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      inner = static_cast<const btSphereShape&>(shape).getRadius();
    } else if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
      inner = static_cast<const btCapsuleShape&>(shape).getRadius();
    } else if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      inner = std::min({half.x(), half.y(), half.z()});
    } else {
      btVector3 center;
      btScalar r;
      shape.getBoundingSphere(center, r);
      inner = r * 0.5f;
    }
    radius = radius == 0 ? inner : std::min(radius, inner);
  }
  return radius > 0 ? radius : 0.05f;
}

void WorldImpl::ApplyBodySettings(BodyProxy& proxy, bool force) {
  proxy.ForgetBounds();  // a body made dynamic has bounds Bullet widened by its last pose
  const RigidBody& body = *proxy.body;
  BodySettings wanted;
  wanted.mass = body.mass;
  wanted.gravityScale = body.gravityScale;
  wanted.kinematic = body.kinematic;
  wanted.locked = body.lockedAxes;
  wanted.centerOfMass = body.centerOfMass;
  wanted.continuousCollision = body.continuousCollision;
  wanted.ccdRadius = body.ccdRadius;
  if (!force && wanted == proxy.applied) return;
  const BodySettings was = proxy.applied;
  proxy.applied = wanted;
  btRigidBody& rigid = *proxy.rigid;
  if (wanted.centerOfMass != was.centerOfMass) {
    const btTransform pose = BodyTransformFromObject(proxy);
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
    RebuildCompound(proxy);
  }
  const LockedAxes& locked = wanted.locked;
  rigid.setLinearFactor(
      ToBt(glm::vec3{locked.moveX ? 0 : 1, locked.moveY ? 0 : 1, locked.moveZ ? 0 : 1}));
  rigid.setAngularFactor(
      ToBt(glm::vec3{locked.turnX ? 0 : 1, locked.turnY ? 0 : 1, locked.turnZ ? 0 : 1}));
  ApplyMass(proxy);
  if (wanted.kinematic) {
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else if (was.kinematic || force) {
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0);
    rigid.activate(true);
  }
  if (force || was.kinematic != wanted.kinematic || was.gravityScale != wanted.gravityScale ||
      !proxy.inWorld) {
    ReaddBody(proxy);
  }
  rigid.setGravity(BodyGravity(wanted));
}

// ---------------------------------------------------------------- stepping

namespace {
// BodySettings built from the body's fields == applied, without building them: every step asks
// it of every body.
static_assert(sizeof(BodySettings) == 36, "a new setting needs its compare in SettingsHold");
bool SettingsHold(const RigidBody& body, const BodySettings& applied) {
  return body.mass == applied.mass && body.gravityScale == applied.gravityScale &&
         body.kinematic == applied.kinematic && body.lockedAxes == applied.locked &&
         body.centerOfMass == applied.centerOfMass &&
         body.continuousCollision == applied.continuousCollision &&
         body.ccdRadius == applied.ccdRadius;
}

// The same answer as ==, without memcmp's call for the short names materials have: two loads
// that may overlap cover any length from 4 to 16 bytes.
bool SameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  auto same = [&](std::size_t at, auto word) {
    decltype(word) x;
    decltype(word) y;
    std::memcpy(&x, p + at, sizeof(x));
    std::memcpy(&y, q + at, sizeof(y));
    return x == y;
  };
  if (n > 16) return std::memcmp(p, q, n) == 0;
  if (n >= 8) return same(0, std::uint64_t{}) && same(n - 8, std::uint64_t{});
  if (n >= 4) return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

// PhysicsMaterial's ==, field by field.
static_assert(sizeof(PhysicsMaterial) == sizeof(std::string) + 16,
              "a new material field needs its compare in SameMaterial");
bool SameMaterial(const PhysicsMaterial& a, const PhysicsMaterial& b) {
  return SameText(a.name, b.name) && a.friction == b.friction && a.bounciness == b.bounciness &&
         a.frictionMix == b.frictionMix && a.bounceMix == b.bounceMix;
}
}  // namespace

void WorldImpl::CheckFields() {
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    ColliderProxy& proxy = *colliders[i];
    const Collider& collider = *proxy.collider;
    if (!ShapeKeyHolds(collider, proxy)) {
      RebuildCollider(proxy);
    } else if (!SameMaterial(collider.material, proxy.material)) {
      RefreshMaterial(proxy);
    }
  }
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    BodyProxy& proxy = *bodies[i];
    if (!SettingsHold(*proxy.body, proxy.applied)) ApplyBodySettings(proxy, false);
  }
}

void WorldImpl::SyncMoved(bool force) {
  const std::uint64_t watchedBefore = Transform::LatestWatchedChangeStamp();
  // After a full sync with nothing watched moved since (the step's own sync, most often, right
  // after the write-back), every stamp is as the sync left it: only a body's pending pose has
  // anything to push, and once one is applied the bodies after it are looked at as ever.
  bool unmoved = !dirty && !partlySynced && watchedBefore == lastWatchedStamp;
  partlySynced = false;
  if (!unmoved) {
    for (auto& owned : colliders) {
      ColliderProxy& proxy = *owned;
      if (!proxy.object) continue;
      const std::uint64_t stamp = proxy.collider->transform().WorldChangeStamp();
      if (stamp == proxy.syncedStamp) continue;
      proxy.syncedStamp = stamp;
      proxy.object->setWorldTransform(proxy.WorldTransform());
      world->updateSingleAabb(proxy.object.get());
    }
  }
  for (auto& owned : bodies) {
    const RigidBody& body = *owned->body;
    if (unmoved && !(force && (body.pendingPosition || body.pendingRotation))) continue;
    unmoved = false;
    SyncBody(*owned, force);
  }
  lastGlobalStamp = Transform::LatestChangeStamp();
  lastWatchedStamp = Transform::LatestWatchedChangeStamp();
  // A pose the sync moved itself (a body's pending pose) may sit above a collider it had
  // already passed.
  if (lastWatchedStamp != watchedBefore) partlySynced = true;
  dirty = false;
}

void WorldImpl::SyncBody(BodyProxy& proxy, bool beforeStep) {
  RigidBody& body = *proxy.body;
  if (beforeStep && (body.pendingPosition || body.pendingRotation)) {
    Transform& t = body.transform();
    t.SetPose(body.pendingPosition.value_or(t.position()),
              body.pendingRotation.value_or(t.rotation()));
    body.pendingPosition.reset();
    body.pendingRotation.reset();
  }
  btRigidBody& rigid = *proxy.rigid;
  const std::uint64_t stamp = body.transform().WorldChangeStamp();
  bool moved = false;
  if (stamp != proxy.syncedStamp) {
    proxy.syncedStamp = stamp;
    const btTransform pose = BodyTransformFromObject(proxy);
    rigid.setWorldTransform(pose);
    // A kinematic body keeps its last step's pose there: the step turns the move into the
    // velocity that pushes and carries others.
    if (proxy.dynamic()) {
      rigid.setInterpolationWorldTransform(pose);
      rigid.activate(true);
    }
    moved = true;
  }
  bool childMoved = false;
  for (std::size_t i = 0; i < proxy.children.size(); ++i) {
    ColliderProxy& child = *proxy.children[i];
    // A collider on the body's own object never moves against it (its stamp stays 0).
    if (&child.collider->object() == &body.object()) continue;
    const std::uint64_t relative = RelativeStamp(*child.collider, proxy);
    if (relative == child.relativeStamp) continue;
    child.relativeStamp = relative;
    if (proxy.direct) {
      RebuildCompound(proxy);  // no longer centred: it needs the compound
      partlySynced = true;     // the rest of its colliders wait for the next sync
      return;
    }
    proxy.compound->updateChildTransform(
        static_cast<int>(i), BodyTransformFromObject(proxy).inverse() * child.WorldTransform(),
        true);
    ++proxy.childMoves;
    childMoved = true;
  }
  if ((moved || childMoved) && proxy.inWorld) world->updateSingleAabb(&rigid);
}

void WorldImpl::ApplyJoints(float dt) {
  (void)dt;
  std::erase_if(joints, [](const Ref<SpringLink>& j) { return !j; });
  for (const Ref<SpringLink>& ref : joints) {
    SpringLink& joint = *ref;
    if (!joint.activeAndEnabled()) continue;
    RigidBody* own = joint.Get<RigidBody>();
    RigidBody* other = joint.connectedBody.get();
    const bool ownMoves = own && own->proxy() && !own->kinematic;
    const bool otherMoves = other && other->proxy() && !other->kinematic;
    if (!ownMoves && !otherMoves) continue;
    const glm::vec3 pa = joint.WorldAnchor();
    const glm::vec3 pb = joint.WorldConnectedAnchor();
    const glm::vec3 delta = pb - pa;
    const float distance = glm::length(delta);
    if (distance < 1e-6f) continue;
    const float maxDistance = std::max(joint.maxDistance, joint.minDistance);
    float stretch = 0;
    if (distance > maxDistance) stretch = distance - maxDistance;
    if (distance < joint.minDistance) stretch = distance - joint.minDistance;
    if (stretch == 0) continue;
    const glm::vec3 direction = delta / distance;
    const glm::vec3 va = own && own->proxy() ? own->VelocityAtPoint(pa) : glm::vec3(0);
    const glm::vec3 vb = other && other->proxy() ? other->VelocityAtPoint(pb) : glm::vec3(0);
    const float stretchSpeed = glm::dot(vb - va, direction);
    const glm::vec3 force = direction * (joint.spring * stretch + joint.damper * stretchSpeed);
    if (ownMoves) own->ApplyForceAt(force, pa);
    if (otherMoves) other->ApplyForceAt(-force, pb);
  }
}

void WorldImpl::Step() {
  const float dt = engine.clock().physicsStep();
  CheckFields();
  Sync(true);
  ApplyJoints(dt);
  for (auto& owned : bodies) {
    BodyProxy& proxy = *owned;
    if (!proxy.dynamic() || !proxy.inWorld) continue;
    btRigidBody& rigid = *proxy.rigid;
    const RigidBody& body = *proxy.body;
    if (proxy.pendingAngularAcceleration != glm::vec3(0)) {
      rigid.activate(true);
      rigid.setAngularVelocity(rigid.getAngularVelocity() +
                               ToBt(proxy.pendingAngularAcceleration * dt) *
                                   rigid.getAngularFactor());
      proxy.pendingAngularAcceleration = glm::vec3(0);
    }
    if (!rigid.isActive()) continue;
    rigid.setLinearVelocity(rigid.getLinearVelocity() / (1 + body.linearDamping * dt));
    btVector3 spin = rigid.getAngularVelocity() / (1 + body.angularDamping * dt);
    if (body.maxAngularSpeed > 0 && spin.length() > body.maxAngularSpeed)
      spin *= body.maxAngularSpeed / spin.length();
    rigid.setAngularVelocity(spin);
  }
  for (auto& owned : bodies) {
    owned->velocityBeforeStep = owned->rigid->getLinearVelocity();
    owned->spinBeforeStep = owned->rigid->getAngularVelocity();
    ArmContinuousCollision(*owned, dt);
  }
  world->stepSimulation(dt, 0, dt);
  if (stepCount % 256 == 0) ForgetGonePairs();
  for (auto& owned : bodies)
    ClampContinuousCollision(*owned);
  // Everything Bullet holds was in step with the scene before the write-back when nothing
  // watched has moved since the sync the step began with.
  const bool inStep =
      !dirty && !partlySynced && Transform::LatestWatchedChangeStamp() == lastWatchedStamp;
  // The write-back moves the bodies it writes and counts them as pushed. When none of them
  // carries a watched transform of its own below it (a trigger riding it, another body), no
  // watched pose is left for the next sync to push: the first query after a step would look
  // at every collider and body only to find them all where Bullet has them.
  if (WriteBack() && inStep) lastWatchedStamp = Transform::LatestWatchedChangeStamp();
  ++stepCount;
  CollectPairs();
  DispatchEvents();
}

namespace {
// The sweep of a fast body: solid colliders it may touch, not its own, not from where it
// already rests.
class ContinuousSweep : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  ContinuousSweep(const WorldImpl& world, const BodyProxy& body, const btVector3& from,
                  const btVector3& to)
      : ClosestConvexResultCallback(from, to), world_(world), body_(body) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == body_.rigid.get() || !other->hasContactResponse()) return false;
    return world_.ObjectsMayInteract(*body_.rigid, *other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderProxy* leaf = WorldImpl::LeafCollider(result.m_hitCollisionObject, child);
    if (!leaf || leaf->isTrigger()) return m_closestHitFraction;
    bool allowed = false;
    for (const ColliderProxy* own : body_.children)
      allowed = allowed || world_.Allowed(*own, *leaf);
    if (!allowed || result.m_hitFraction <= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

 private:
  const WorldImpl& world_;
  const BodyProxy& body_;
};
}  // namespace

constexpr float CCD_PENETRATION = 0.01f;  // metres

void WorldImpl::ArmContinuousCollision(BodyProxy& proxy, float dt) {
  proxy.ccdArmed = false;
  if (!proxy.applied.continuousCollision || !proxy.dynamic() || !proxy.inWorld ||
      proxy.children.empty() || !proxy.rigid->isActive())
    return;
  btRigidBody& rigid = *proxy.rigid;
  // Where semi-implicit Euler will take the centre this step.
  const btVector3 nextVelocity =
      (rigid.getLinearVelocity() +
       (rigid.getTotalForce() * rigid.getInvMass() + rigid.getGravity()) * dt) *
      rigid.getLinearFactor();
  const btVector3 motion = nextVelocity * dt;
  const float radius = proxy.applied.ccdRadius > 0 ? proxy.applied.ccdRadius : AutoCcdRadius(proxy);
  const float length = motion.length();
  if (length <= radius) return;
  const btVector3 from = rigid.getCenterOfMassPosition();
  const btVector3 to = from + motion;
  btSphereShape sphere(radius);
  ContinuousSweep sweep(*this, proxy, from, to);
  const btQuaternion none = btQuaternion::getIdentity();
  world->convexSweepTest(&sphere, btTransform(none, from), btTransform(none, to), sweep);
  if (!sweep.hasHit()) return;
  proxy.ccdArmed = true;
  proxy.ccdStart = from;
  proxy.ccdDirection = motion / length;
  // A little into the surface, so that the next step's narrowphase surely sees the touch.
  const float depth = std::min(CCD_PENETRATION, radius);
  proxy.ccdLimit = std::min(sweep.m_closestHitFraction * length + depth, length);
}

void WorldImpl::ClampContinuousCollision(BodyProxy& proxy) {
  if (!proxy.ccdArmed) return;
  proxy.ccdArmed = false;
  btRigidBody& rigid = *proxy.rigid;
  const btVector3 travelled = rigid.getCenterOfMassPosition() - proxy.ccdStart;
  const float along = travelled.dot(proxy.ccdDirection);
  if (along <= proxy.ccdLimit) return;
  // Stop at the first surface, velocity kept: the next step's contact answers it.
  btTransform pose = rigid.getWorldTransform();
  pose.setOrigin(proxy.ccdStart + travelled * (proxy.ccdLimit / along));
  rigid.setWorldTransform(pose);
  rigid.setInterpolationWorldTransform(pose);
  world->updateSingleAabb(&rigid);
}

bool WorldImpl::WriteBack() {
  bool onlyTheirOwn = true;
  for (auto& owned : bodies) {
    BodyProxy& proxy = *owned;
    if (!proxy.dynamic() || !proxy.inWorld || !proxy.rigid->isActive()) continue;
    btRigidBody& rigid = *proxy.rigid;
    const RigidBody& body = *proxy.body;
    if (body.maxAngularSpeed > 0) {
      const btVector3 spin = rigid.getAngularVelocity();
      if (spin.length() > body.maxAngularSpeed)
        rigid.setAngularVelocity(spin * (body.maxAngularSpeed / spin.length()));
    }
    Transform& t = proxy.body->transform();
    const btTransform& pose = rigid.getWorldTransform();
    const glm::quat rotation = ToGlm(pose.getRotation());
    const glm::vec3 offset = rotation * (proxy.applied.centerOfMass * t.worldScale());
    t.SetPose(ToGlm(pose.getOrigin()) - offset, rotation);
    proxy.syncedStamp = t.WorldChangeStamp();
    // The body's own watch and its colliders' (those move within it): anything more rides it.
    if (t.watchesHereAndBelow() != 1 + static_cast<int>(proxy.children.size()))
      onlyTheirOwn = false;
  }
  return onlyTheirOwn;
}

void WorldImpl::GatherTouches() {
  touches.clear();
  // A manifold's points mostly share their two colliders: the pair's filter and key are worked
  // out once for a run of points between the same two.
  const ColliderProxy* lastA = nullptr;
  const ColliderProxy* lastB = nullptr;
  bool lastAllowed = false;
  PairKey lastKey;
  bool lastAFirst = false;
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* objectA = manifold->getBody0();
    const btCollisionObject* objectB = manifold->getBody1();
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      ColliderProxy* ca = LeafCollider(objectA, point.m_index0);
      ColliderProxy* cb = LeafCollider(objectB, point.m_index1);
      if (!ca || !cb || ca == cb) continue;
      const bool trigger = ca->isTrigger() || cb->isTrigger();
      // Triggers report overlap only; solid contacts are kept while Bullet keeps the point.
      if (trigger && point.getDistance() > 0) continue;
      if (ca != lastA || cb != lastB) {
        lastA = ca;
        lastB = cb;
        lastAllowed = Allowed(*ca, *cb);
        lastKey = KeyOf(*ca->collider, *cb->collider);
        lastKey.trigger = trigger;
        lastAFirst = Pack(ca->collider->handle()) == lastKey.a;
      }
      if (!lastAllowed) continue;
      const bool aFirst = lastAFirst;
      touches.push_back(
          {lastKey, aFirst ? ca : cb, aFirst ? cb : ca, &point, touches.size(), aFirst});
    }
  }
  // A pair's points keep Bullet's order, so its sums come out the same every time (a sort in
  // place: a stable one would ask for a buffer each step).
  // Key, then order: one lexicographic compare instead of the key's two.
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return std::tie(x.key.a, x.key.b, x.key.trigger, x.order) <
           std::tie(y.key.a, y.key.b, y.key.trigger, y.order);
  });
}

PairRecord WorldImpl::RecordOf(const Touch* first, const Touch* end) const {
  PairRecord record;
  record.a = first->first->collider;
  record.b = first->second->collider;
  record.bodyA = first->first->body ? first->first->body->body : first->first->ownerBody;
  record.bodyB = first->second->body ? first->second->body->body : first->second->ownerBody;
  record.trigger = first->key.trigger;
  // A trigger's calls carry no points or normal.
  if (record.trigger) return record;
  record.points.reserve(std::size_t(end - first));
  for (const Touch* touch = first; touch != end; ++touch) {
    const btManifoldPoint& point = *touch->point;
    // m_normalWorldOnB points from B towards A.
    const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
    record.normalOnA += touch->aFirst ? normal : -normal;
    record.points.push_back(
        {ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
         point.getDistance()});
  }
  glm::vec3 at(0);
  for (const TouchPoint& p : record.points)
    at += p.point;
  at /= float(record.points.size());
  auto velocityOf = [&](const Collider* c) {
    const ColliderProxy* proxy = c ? c->proxy() : nullptr;
    const BodyProxy* body = proxy ? proxy->body : nullptr;
    if (!body || !body->dynamic()) return glm::vec3(0);
    const btVector3 arm = ToBt(at) - body->rigid->getCenterOfMassPosition();
    return ToGlm(body->velocityBeforeStep + body->spinBeforeStep.cross(arm));
  };
  record.relativeVelocityOfA = velocityOf(record.a.get()) - velocityOf(record.b.get());
  return record;
}

void WorldImpl::CollectPairs() {
  GatherTouches();
  touching.clear();
  // Both lists run in key order: a walk through the last step's pairs tells a pair that goes
  // on from one that begins. Begins and goings-on come first, in key order, then the ends.
  auto last = pairs.begin();
  for (std::size_t i = 0; i < touches.size();) {
    std::size_t end = i + 1;
    while (end < touches.size() && touches[end].key == touches[i].key)
      ++end;
    const PairKey& key = touches[i].key;
    PairRecord record = RecordOf(&touches[i], touches.data() + end);
    while (last != pairs.end() && last->first < key)
      ++last;
    const bool goesOn = last != pairs.end() && last->first == key;
    PairRecord light;
    light.a = record.a;
    light.b = record.b;
    light.bodyA = record.bodyA;
    light.bodyB = record.bodyB;
    light.trigger = record.trigger;
    touching.emplace_back(key, std::move(light));
    events.push_back({goesOn ? EventPhase::Ongoing : EventPhase::Begin, key, std::move(record)});
    i = end;
  }
  auto now = touching.begin();
  for (auto& [key, record] : pairs) {
    while (now != touching.end() && now->first < key)
      ++now;
    if (now == touching.end() || !(now->first == key))
      events.push_back({EventPhase::End, key, std::move(record)});
  }
  std::swap(pairs, touching);
  touching.clear();
}

void WorldImpl::EndPairsOf(const Collider& collider, bool notify) {
  const std::uint64_t packed = Pack(collider.handle());
  // Erasing keeps the rest in key order.
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first.a != packed && it->first.b != packed) {
      ++it;
      continue;
    }
    const PairKey key = it->first;
    PairRecord record = std::move(it->second);
    it = pairs.erase(it);
    // A begin still waiting in the queue is withdrawn with its pair: no end for it either.
    bool beginPending = false;
    for (std::size_t i = eventCursor; i < events.size(); ++i) {
      PairEvent& queued = events[i];
      if (queued.cancelled || !(queued.key == key)) continue;
      if (queued.phase == EventPhase::Begin) beginPending = true;
      if (queued.phase != EventPhase::End) queued.cancelled = true;
    }
    if (notify && !beginPending) {
      record.points.clear();
      record.normalOnA = glm::vec3(0);
      events.push_back({EventPhase::End, key, std::move(record)});
    }
  }
  if (notify) DispatchEvents();
}

void WorldImpl::DispatchEvents() {
  if (dispatching) return;
  dispatching = true;
  while (eventCursor < events.size()) {
    if (events[eventCursor].cancelled) {
      ++eventCursor;
      continue;
    }
    // Moved out: callbacks may add events, and only later ones are ever looked at again.
    PairEvent event = std::move(events[eventCursor++]);
    Deliver(event);
  }
  events.clear();
  eventCursor = 0;
  dispatching = false;
}

namespace {

unsigned HandlerBit(const PairEvent& event) {
  switch (event.phase) {
    case EventPhase::Begin:
      return event.record.trigger ? TRIGGER_BEGIN : CONTACT_BEGIN;
    case EventPhase::Ongoing:
      return event.record.trigger ? TRIGGER_ONGOING : CONTACT_ONGOING;
    case EventPhase::End:
      return event.record.trigger ? TRIGGER_END : CONTACT_END;
  }
  return 0;
}

}  // namespace

void WorldImpl::Deliver(const PairEvent& event) {
  Collider* a = event.record.a.get();
  Collider* b = event.record.b.get();
  if (!a || !b) return;
  for (int side = 0; side < 2; ++side) {
    Collider& self = side == 0 ? *a : *b;
    Collider& other = side == 0 ? *b : *a;
    RigidBody* selfBody = (side == 0 ? event.record.bodyA : event.record.bodyB).get();
    RigidBody* otherBody = (side == 0 ? event.record.bodyB : event.record.bodyA).get();
    std::vector<Ref<Component>>& targets = side == 0 ? targetsA_ : targetsB_;
    targets.clear();
    // Only components whose class handles the event: the others' handlers do nothing.
    const unsigned handles = HandlerBit(event);
    for (const auto& component : self.object().components())
      if (component->Type().callbacks & handles) targets.emplace_back(component.get());
    if (selfBody && &selfBody->object() != &self.object()) {
      for (const auto& component : selfBody->object().components())
        if (component->Type().callbacks & handles) targets.emplace_back(component.get());
    }
    if (targets.empty()) continue;
    // Every field set afresh for each side, as a new contact would have it; the points are
    // copied into the buffer the last call left.
    Contact& contact = contact_;
    contact.thisCollider = nullptr;
    contact.collider = nullptr;
    contact.body = nullptr;
    contact.object = nullptr;
    contact.normal = glm::vec3(0);
    contact.relativeVelocity = glm::vec3(0);
    contact.points.clear();
    if (!event.record.trigger) {
      contact.thisCollider = &self;
      contact.collider = &other;
      contact.body = otherBody && !other.isTrigger ? otherBody : nullptr;
      contact.object = &other.object();
      if (event.phase != EventPhase::End) {
        const glm::vec3 sum = side == 0 ? event.record.normalOnA : -event.record.normalOnA;
        const float length = glm::length(sum);
        contact.normal = length > 1e-6f ? sum / length : glm::vec3(0);
        contact.relativeVelocity =
            side == 0 ? event.record.relativeVelocityOfA : -event.record.relativeVelocityOfA;
        contact.points.assign(event.record.points.begin(), event.record.points.end());
      }
    }
    for (const Ref<Component>& ref : targets) {
      Component* target = ref.get();
      if (!target || !target->activeAndEnabled()) continue;
      if (!event.record.a || !event.record.b) return;  // a callback destroyed a side
      Guarded("a physics callback", *target, [&] {
        if (event.record.trigger) {
          switch (event.phase) {
            case EventPhase::Begin:
              target->OnTriggerBegin(other);
              break;
            case EventPhase::Ongoing:
              target->OnTriggerOngoing(other);
              break;
            case EventPhase::End:
              target->OnTriggerEnd(other);
              break;
          }
        } else {
          switch (event.phase) {
            case EventPhase::Begin:
              target->OnContactBegin(contact);
              break;
            case EventPhase::Ongoing:
              target->OnContactOngoing(contact);
              break;
            case EventPhase::End:
              target->OnContactEnd(contact);
              break;
          }
        }
      });
    }
  }
}

}  // namespace physics_detail

// ---------------------------------------------------------------- the service

PhysicsWorld::PhysicsWorld(Engine& engine)
    : impl_(std::make_unique<physics_detail::WorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep() {
  impl_->Step();
}

glm::vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(glm::vec3 g) {
  impl_->gravity = g;
  impl_->world->setGravity(physics_detail::ToBt(g));
  for (auto& body : impl_->bodies) {
    if (body->applied.gravityScale != 0 && !body->applied.kinematic) {
      body->rigid->setGravity(impl_->BodyGravity(body->applied));
      body->rigid->activate(true);
    }
  }
}

void PhysicsWorld::IgnoreLayerPair(int layerA, int layerB, bool ignore) {
  QM_FAIL_IF(layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT, "physics",
             "IgnoreLayerPair({}, {}): layers run from 0 to 31", layerA, layerB);
  auto& matrix = impl_->layerIgnore;
  if (ignore) {
    matrix[layerA] |= LayerBit(layerB);
    matrix[layerB] |= LayerBit(layerA);
  } else {
    matrix[layerA] &= ~LayerBit(layerB);
    matrix[layerB] &= ~LayerBit(layerA);
  }
  // Re-add what sits on either layer: stale pairs go, newly allowed ones are found.
  for (auto& collider : impl_->colliders) {
    const int layer = collider->layer();
    if (layer != layerA && layer != layerB) continue;
    if (collider->body) {
      impl_->ReaddBody(*collider->body);
    } else {
      impl_->ReaddObject(*collider);
    }
  }
}

bool PhysicsWorld::LayerPairIgnored(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= LAYER_COUNT || layerB < 0 || layerB >= LAYER_COUNT) return false;
  return (impl_->layerIgnore[layerA] & LayerBit(layerB)) != 0;
}

void PhysicsWorld::IgnorePair(const Collider& a, const Collider& b, bool ignore) {
  const physics_detail::PairKey key = physics_detail::WorldImpl::KeyOf(a, b);
  if (ignore) {
    impl_->ignoredPairs.insert(key);
  } else {
    impl_->ignoredPairs.erase(key);
  }
  for (const Collider* c : {&a, &b}) {
    physics_detail::ColliderProxy* proxy = c->proxy();
    if (!proxy) continue;
    if (proxy->body) {
      impl_->ReaddBody(*proxy->body);
    } else {
      impl_->ReaddObject(*proxy);
    }
  }
}

bool PhysicsWorld::PairIgnored(const Collider& a, const Collider& b) const {
  return impl_->ignoredPairs.count(physics_detail::WorldImpl::KeyOf(a, b)) != 0;
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync(false);
}
int PhysicsWorld::stepCount() const {
  return impl_->stepCount;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  impl_->AddCollider(collider);
}
void PhysicsWorld::RemoveCollider(Collider& collider) {
  impl_->RemoveCollider(collider, true);
}
void PhysicsWorld::ReseatCollider(Collider& collider) {
  impl_->Reseat(collider);
}
void PhysicsWorld::RefilterCollider(Collider& collider) {
  impl_->Refilter(collider);
}
void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
  physics_detail::ColliderProxy* proxy = collider.proxy();
  if (!proxy) return;
  if (!(physics_detail::CurrentShapeKey(collider) == proxy->built)) {
    impl_->RebuildCollider(*proxy);
  } else if (!(collider.material == proxy->material)) {
    impl_->RefreshMaterial(*proxy);
  }
}
void PhysicsWorld::AddBody(RigidBody& body) {
  impl_->AddBody(body);
}
void PhysicsWorld::RemoveBody(RigidBody& body) {
  impl_->RemoveBody(body, true);
}
void PhysicsWorld::RefilterBody(RigidBody& body) {
  if (body.proxy()) impl_->RefilterBody(*body.proxy());
}
void PhysicsWorld::BodySettingsChanged(RigidBody& body) {
  if (body.proxy()) impl_->ApplyBodySettings(*body.proxy(), false);
}
void PhysicsWorld::AddJoint(SpringLink& joint) {
  for (const Ref<SpringLink>& j : impl_->joints)
    if (j.get() == &joint) return;
  impl_->joints.emplace_back(&joint);
}
void PhysicsWorld::RemoveJoint(SpringLink& joint) {
  std::erase_if(impl_->joints, [&](const Ref<SpringLink>& j) { return !j || j.get() == &joint; });
}

}  // namespace qm::engine
