#pragma once
// The physics world of one engine: colliders, bodies and joints on Bullet, stepped once per
// engine physics step with the clock's current physics step (slow motion shortens it at run
// time). Made on first use (engine.Service<PhysicsWorld>()), which the first enabled Collider,
// RigidBody or SpringLink does.
//
// Each step: transforms moved by game code are pushed in, joints and damping applied, the
// world steps once, dynamic bodies write their pose back, then contact and trigger pairs are
// compared with the last step's and OnContact.../OnTrigger... Begin, Ongoing and End are
// called on the enabled components of both objects (and of the body's object for child
// colliders). Only pairs with a dynamic body make contacts; a trigger reports every solid
// collider (static, kinematic or dynamic) that overlaps it. A collider disabled or destroyed
// ends its pairs at once with End calls.
//
// Layers: an object's layer (0..31) is its colliders' layer. Two colliders interact unless
// their layers are ignored in the matrix or the pair is ignored.
//
// Queries push moved transforms first, so they see what game code moved earlier in the
// frame. Every query takes a layer mask (LayerBit(n) | ...) and ignores trigger colliders
// unless asked (TriggerQuery::All() or TriggerQuery::Tagged("Water")).
// Start rule, for rays and sweeps alike: a collider the query starts inside of, or touching
// (within START_TOLERANCE), is not reported; the query sees what lies beyond it. So a cast
// that starts on a water surface or inside the shooter's own capsule passes through them.
// Triangle meshes have no inside: only a mesh the query starts touching is skipped.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/physics/PhysicsTypes.h"

namespace qm::engine {

class Engine;
class SpringLink;

namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld : public EngineService {
 public:
  static constexpr float START_TOLERANCE = 1e-3f;  // metres

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  int order() const override { return -100; }  // before other services' PhysicsStep
  FramePhase timedAs() const override { return FramePhase::Physics; }
  void PhysicsStep() override;

  glm::vec3 gravity() const;
  void SetGravity(glm::vec3 g);  // m/s², (0, -9.81, 0) by default

  // --- filtering
  void IgnoreLayerPair(int layerA, int layerB, bool ignore = true);
  bool LayerPairIgnored(int layerA, int layerB) const;
  void IgnorePair(const Collider& a, const Collider& b, bool ignore = true);
  bool PairIgnored(const Collider& a, const Collider& b) const;

  // --- queries (direction need not be normalised; distances in metres)
  std::optional<QueryHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                  float maxDistance = INFINITE_DISTANCE,
                                  std::uint32_t layerMask = ALL_LAYERS,
                                  const TriggerQuery& triggers = NO_TRIGGERS);
  // Every collider along the ray, nearest first (one hit per collider).
  std::vector<QueryHit> RaycastMany(glm::vec3 origin, glm::vec3 direction,
                                    float maxDistance = INFINITE_DISTANCE,
                                    std::uint32_t layerMask = ALL_LAYERS,
                                    const TriggerQuery& triggers = NO_TRIGGERS);
  // The closest hit on the segment from -> to.
  std::optional<QueryHit> SegmentCast(glm::vec3 from, glm::vec3 to,
                                      std::uint32_t layerMask = ALL_LAYERS,
                                      const TriggerQuery& triggers = NO_TRIGGERS);
  // A sphere moved from origin along direction; distance is how far its centre travelled.
  std::optional<QueryHit> SweepSphere(glm::vec3 origin, float radius, glm::vec3 direction,
                                      float maxDistance = INFINITE_DISTANCE,
                                      std::uint32_t layerMask = ALL_LAYERS,
                                      const TriggerQuery& triggers = NO_TRIGGERS);
  std::vector<QueryHit> SweepSphereMany(glm::vec3 origin, float radius, glm::vec3 direction,
                                        float maxDistance = INFINITE_DISTANCE,
                                        std::uint32_t layerMask = ALL_LAYERS,
                                        const TriggerQuery& triggers = NO_TRIGGERS);
  // A capsule between the centres of its two end spheres, point1 and point2.
  std::optional<QueryHit> SweepCapsule(glm::vec3 point1, glm::vec3 point2, float radius,
                                       glm::vec3 direction, float maxDistance = INFINITE_DISTANCE,
                                       std::uint32_t layerMask = ALL_LAYERS,
                                       const TriggerQuery& triggers = NO_TRIGGERS);
  bool AnyInSphere(glm::vec3 center, float radius, std::uint32_t layerMask = ALL_LAYERS,
                   const TriggerQuery& triggers = NO_TRIGGERS);
  bool AnyInCapsule(glm::vec3 point1, glm::vec3 point2, float radius,
                    std::uint32_t layerMask = ALL_LAYERS,
                    const TriggerQuery& triggers = NO_TRIGGERS);
  std::vector<Collider*> CollidersInSphere(glm::vec3 center, float radius,
                                           std::uint32_t layerMask = ALL_LAYERS,
                                           const TriggerQuery& triggers = NO_TRIGGERS);
  std::vector<Collider*> CollidersInBox(glm::vec3 center, glm::vec3 halfExtents,
                                        glm::quat rotation = glm::quat(1, 0, 0, 0),
                                        std::uint32_t layerMask = ALL_LAYERS,
                                        const TriggerQuery& triggers = NO_TRIGGERS);

  // Pushes transforms moved by game code now (queries and steps do it themselves).
  void SyncTransforms();
  int stepCount() const;

  // --- the components' hooks
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ReseatCollider(Collider& collider);
  void RefilterCollider(Collider& collider);
  void ColliderShapeChanged(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void RefilterBody(RigidBody& body);
  void BodySettingsChanged(RigidBody& body);
  void AddJoint(SpringLink& joint);
  void RemoveJoint(SpringLink& joint);

  physics_detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace qm::engine
