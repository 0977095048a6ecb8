#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Frame: Y up, +Z forward, +X right (left-handed); rotations follow engine/math/Rotation.h.
// Euler angles are in degrees, applied Z then X then Y, read back in [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace qm::engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* ChildAt(int index) const;
  // A child by name, or a descendant by a path of names separated by '/'.
  Transform* FindChild(std::string_view path) const;
  const std::vector<Transform*>& children() const { return children_; }
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Moves the object under a new parent (nullptr: a root of its scene). With keepWorldPose
  // the object stays where it is in the world; otherwise its local pose is kept.
  void Reparent(Transform* newParent, bool keepWorldPose = true);

  // Local pose, relative to the parent.
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;
  void SetLocalPosition(glm::vec3 position);
  void SetLocalRotation(glm::quat rotation);
  void SetLocalScale(glm::vec3 scale);
  void SetLocalEulerAngles(glm::vec3 degrees);
  void SetLocalPose(glm::vec3 position, glm::quat rotation);

  // World pose.
  glm::vec3 position() const;
  // Inline, as the stamp below: physics and gameplay read them for many transforms a frame,
  // and a fresh cache needs no more than the read.
  glm::quat rotation() const {
    if (!parent_) return localRotation_;
    UpdateTurn();
    return worldRotation_;
  }
  glm::vec3 eulerAngles() const;
  glm::vec3 worldScale() const {
    if (!parent_) return localScale_;
    UpdateTurn();
    return worldScale_;
  }
  void SetPosition(glm::vec3 position);
  void SetRotation(glm::quat rotation);
  void SetEulerAngles(glm::vec3 degrees);
  void SetPose(glm::vec3 position, glm::quat rotation);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  // Points take position, rotation and scale; directions only rotation; vectors rotation and
  // scale.
  glm::vec3 PointToWorld(glm::vec3 local) const;
  glm::vec3 PointToLocal(glm::vec3 world) const;
  glm::vec3 DirectionToWorld(glm::vec3 local) const;
  glm::vec3 DirectionToLocal(glm::vec3 world) const;
  glm::vec3 VectorToWorld(glm::vec3 local) const;
  glm::vec3 VectorToLocal(glm::vec3 world) const;

  void Translate(glm::vec3 delta, bool inWorld = false);
  // Rotates by Euler angles in degrees, about the local axes (or the world's).
  void Rotate(glm::vec3 eulerDegrees, bool inWorld = false);
  void RotateAbout(glm::vec3 point, glm::vec3 axis, float degrees);
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

  // Stamp of the last change to this transform's pose or parent; WorldChangeStamp() also
  // covers its ancestors. Physics uses it to push moved objects before a step or a query.
  // Setting a pose to the very value it has is no change: the stamp stays.
  std::uint64_t changeStamp() const { return changeStamp_; }
  std::uint64_t WorldChangeStamp() const {
    // A stamp changes only with a change here or above, which leaves this transform stale.
    UpdateWorld();
    return worldStamp_;
  }
  // Inline: every physics query asks it first.
  static std::uint64_t LatestChangeStamp() { return changeCounter_; }

  // Watches: the physics world watches the transform of every collider and body it holds. A
  // change to a watched transform, or to any transform above one, moves the count below, so a
  // watcher that has seen the count knows that none of its transforms has moved since (a
  // camera or a weapon turning every frame moves only the stamp above). A transform whose
  // parents may already be gone (an object dropped without callbacks) may keep its watch: a
  // count left over only costs the watcher a look.
  void AddWatch() { AddWatches(1); }
  void RemoveWatch() { AddWatches(-1); }
  static std::uint64_t LatestWatchedChangeStamp() { return watchedChangeCounter_; }
  // The watches on this transform and on every transform below it.
  int watchesHereAndBelow() const { return watches_; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ObjectCopier;
  friend class SceneLoader;
  // What a change of the local pose touched: a move alone leaves every world rotation and
  // scale as it was, and the matrices' first three columns (see WorkOutWorld).
  enum class Change : std::uint8_t { None, Position, Whole };
  void MarkChanged(Change change = Change::Whole);
  void DetachFromParent();
  // Links this transform under a parent (its scene membership is the caller's business).
  void AttachTo(Transform& parent);
  // The world matrix of this transform and everything below it must be worked out again.
  void InvalidateWorld();
  // So must the world rotation and scale.
  void InvalidateTurn();
  // A new parent, or none: nothing worked out before holds.
  void InvalidateAfterReparent();
  // Adds to the watches counted here and at every transform above.
  void AddWatches(int count);
  // Brings the cached world matrix and stamp up to date (parents first).
  void UpdateWorld() const {
    if (worldStale_) WorkOutWorld();
  }
  void WorkOutWorld() const;
  // Brings the cached world rotation and scale up to date (parents first): reading a direction
  // needs no matrix.
  void UpdateTurn() const {
    if (turnStale_) WorkOutTurn();
  }
  void WorkOutTurn() const;
  // Makes the local matrix again after a change; true when only its last column moved.
  bool RemakeLocalMatrix() const;
  const glm::mat4& WorldMatrix() const;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  std::uint64_t changeStamp_ = 0;
  static inline std::uint64_t changeCounter_ = 0;         // stamps handed out so far
  int watches_ = 0;                                       // here and below
  static inline std::uint64_t watchedChangeCounter_ = 0;  // changes at or above a watch

  // The world pose, worked out on the first read after a change here or above. Always from
  // the same expressions in the same order, so a cached value is the value a fresh walk up
  // the parents would give, to the bit. A stale transform's children are stale too. The
  // matrix and the rotation and scale go stale apart: the weapon rig moves some parts and
  // turns others, and reads directions of parts whose matrices it never reads.
  mutable glm::mat4 worldMatrix_{1};
  mutable glm::mat4 inverseWorldMatrix_{1};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 worldScale_{1, 1, 1};
  mutable std::uint64_t worldStamp_ = 0;  // the newest changeStamp_ here and above
  mutable bool worldStale_ = true;
  mutable bool turnStale_ = true;
  mutable bool inverseStale_ = true;
  // The world position, read many times a frame from cameras and weapons that move once: known
  // until this transform or one above it moves.
  mutable glm::vec3 worldPosition_{0, 0, 0};
  mutable bool positionKnown_ = false;
  // Something above changed (or the parent did) since the world matrix was last worked out.
  mutable bool parentMoved_ = true;
  // The local pose as a matrix, made on the first world update after a change of it (every
  // change of the local pose goes through MarkChanged), and what changed since.
  mutable glm::mat4 localMatrix_{1};
  mutable Change localChange_ = Change::Whole;
  // Which coordinates of the position were negative when the local matrix was last made in
  // full (or UNSURE): its first three columns hold zeros whose signs follow them.
  mutable std::uint8_t localSigns_ = UNSURE_SIGNS;
  static constexpr std::uint8_t UNSURE_SIGNS = 0x80;

  // Euler angles last read back, and the rotation they were read from: gameplay code reads a
  // camera's or a weapon's angles every frame while they seldom turn, and the decomposition
  // takes an arc tangent and an arc sine. Keyed by the rotation's bits, so every way of
  // writing a rotation is covered and a kept answer is the one a fresh reading would give.
  struct EulerReading {
    glm::quat from{1, 0, 0, 0};
    glm::vec3 degrees{0};
    bool known = false;
    glm::vec3 Of(glm::quat rotation);
  };
  mutable EulerReading localEuler_;
  mutable EulerReading worldEuler_;
};

}  // namespace qm::engine
