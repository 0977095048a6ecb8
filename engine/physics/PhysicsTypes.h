#pragma once
// Plain types shared by the physics components, the world and its queries: contacts, query
// hits and the trigger policy of a query. Distances are metres, velocities
// metres per second, masses kilograms.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace qm::engine {

class Collider;
class RigidBody;
class SceneObject;

inline constexpr int LAYER_COUNT = 32;
inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
// Queries treat an infinite (or longer) distance as this many metres.
inline constexpr float MAX_QUERY_DISTANCE = 100000.0f;
inline constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

constexpr std::uint32_t LayerBit(int layer) {
  return 1u << static_cast<unsigned>(layer & 31);
}

// Which trigger colliders a query may hit. Solid colliders are always candidates.
enum class TriggerPolicy { Ignore, All, Tagged };

struct TriggerQuery {
  TriggerPolicy policy = TriggerPolicy::Ignore;
  std::string tag;  // with Tagged: only triggers on objects with this tag ("Water")

  static TriggerQuery None() { return {}; }
  static TriggerQuery All() { return {TriggerPolicy::All, {}}; }
  static TriggerQuery Tagged(std::string objectTag) {
    return {TriggerPolicy::Tagged, std::move(objectTag)};
  }
};

// The queries' default (no triggers), as one constant: a call that leaves the argument out
// then builds and destroys no TriggerQuery of its own. Its initializer is a constant one under
// GCC; it is not marked constinit because clang with libstdc++ 12 does not take std::string's
// constructor as constant.
inline const TriggerQuery NO_TRIGGERS{};

// A query hit. The pointers are valid inside the caller's current call only; keep a
// Ref<Collider> or Ref<SceneObject> to hold on to what was hit.
struct QueryHit {
  glm::vec3 point{0};   // world point of the hit (for sweeps: the contact point)
  glm::vec3 normal{0};  // surface normal at the hit, pointing back towards the query
  float distance = 0;   // metres along the direction from the origin
  Collider* collider = nullptr;
  RigidBody* body = nullptr;      // the collider's body; nullptr for static geometry
  SceneObject* object = nullptr;  // the collider's object
};

// An axis-aligned box in world space, metres.
struct Bounds {
  glm::vec3 min{0};
  glm::vec3 max{0};
  glm::vec3 Center() const { return (min + max) * 0.5f; }
  glm::vec3 Size() const { return max - min; }
  bool Contains(glm::vec3 p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
  }
};

struct TouchPoint {
  glm::vec3 point{0};    // world point, midway between the two surfaces
  float separation = 0;  // metres; negative while the surfaces overlap
};

// One side's view of a contact between two solid colliders, given to OnContactBegin,
// OnContactOngoing and OnContactEnd of the components of both objects (and of the body's
// object for a child collider). The pointers are valid inside the callback only.
struct Contact {
  Collider* thisCollider = nullptr;  // the collider of the object being told
  Collider* collider = nullptr;      // the other collider
  RigidBody* body = nullptr;         // the other collider's body (nullptr if static)
  SceneObject* object = nullptr;     // the other collider's object
  // Average normal, pointing from the other collider towards this one (the way this one is
  // pushed). Zero on OnContactEnd.
  glm::vec3 normal{0};
  // Velocity of this side minus the other side's at the contact as the step began, m/s: the
  // impact speed is -dot(relativeVelocity, normal).
  glm::vec3 relativeVelocity{0};
  std::vector<TouchPoint> points;  // empty on OnContactEnd
};

}  // namespace qm::engine
