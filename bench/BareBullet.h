#pragma once
// Bullet on its own, for timing our physics layer against: a world holding copies of the
// objects of ours, and the things our layer does to Bullet (poses pushed, steps, queries,
// objects coming and going) as events that the world plays back through Bullet's own API.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qm::bench {

using WallClock = std::chrono::steady_clock;

inline double MillisecondsSince(WallClock::time_point start) {
  return std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
}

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

inline PhysicsEvent Membership(PhysicsEvent::Kind kind, btCollisionObject* copy) {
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
    const auto start = WallClock::now();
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

}  // namespace qm::bench
