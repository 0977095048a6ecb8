#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/math/Rotation.h"

namespace qm::engine {
namespace {

// Bit for bit: a pose set to what it already is changes nothing, while -0 for 0 is a change
// (it can lead elsewhere, through atan2 or a division).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// One bit for each negative coordinate of a position, or `unsure` for one not finite (or for
// three whose sum is too big for a float: that only costs the next move a whole remake).
std::uint8_t NegativeSigns(glm::vec3 p, std::uint8_t unsure) {
  if (!std::isfinite(p.x + p.y + p.z)) return unsure;
  return static_cast<std::uint8_t>((p.x < 0 ? 1 : 0) | (p.y < 0 ? 2 : 0) | (p.z < 0 ? 4 : 0));
}

#if defined(__SSE2__)
// Lane l of each helper below holds what glm's inverse works out for the same lane, from the
// same operands in the same order.

// The cofactor pairs of columns J and K: (m2j m3k - m3j m2k, again, m1j m3k - m3j m1k,
// m1j m2k - m2j m1k), m[column][row] as glm writes them.
template <int J, int K>
__m128 Cofactors(__m128 c1, __m128 c2, __m128 c3) {
  const __m128 a = _mm_shuffle_ps(c2, c1, _MM_SHUFFLE(J, J, J, J));
  const __m128 d = _mm_shuffle_ps(c2, c1, _MM_SHUFFLE(K, K, K, K));
  const __m128 bk = _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(K, K, K, K));
  const __m128 b = _mm_shuffle_ps(bk, bk, _MM_SHUFFLE(2, 0, 0, 0));
  const __m128 cj = _mm_shuffle_ps(c3, c2, _MM_SHUFFLE(J, J, J, J));
  const __m128 c = _mm_shuffle_ps(cj, cj, _MM_SHUFFLE(2, 0, 0, 0));
  return _mm_sub_ps(_mm_mul_ps(a, b), _mm_mul_ps(c, d));
}

// (m1r, m0r, m0r, m0r).
template <int R>
__m128 RowPicks(__m128 c0, __m128 c1) {
  const __m128 t = _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(R, R, R, R));
  return _mm_shuffle_ps(t, t, _MM_SHUFFLE(2, 2, 2, 0));
}

// x * f - y * g + z * h, in that order.
__m128 Combine(__m128 x, __m128 f, __m128 y, __m128 g, __m128 z, __m128 h) {
  return _mm_add_ps(_mm_sub_ps(_mm_mul_ps(x, f), _mm_mul_ps(y, g)), _mm_mul_ps(z, h));
}
#endif

// glm::inverse, to the bit, four lanes at a time where the machine has them: a transform's
// inverse is worked out again after every move of it or above it, and glm's own runs one
// float at a time.
glm::mat4 InverseOf(const glm::mat4& m) {
#if defined(__SSE2__)
  const __m128 c0 = _mm_loadu_ps(&m[0][0]);
  const __m128 c1 = _mm_loadu_ps(&m[1][0]);
  const __m128 c2 = _mm_loadu_ps(&m[2][0]);
  const __m128 c3 = _mm_loadu_ps(&m[3][0]);
  const __m128 fac0 = Cofactors<2, 3>(c1, c2, c3);
  const __m128 fac1 = Cofactors<1, 3>(c1, c2, c3);
  const __m128 fac2 = Cofactors<1, 2>(c1, c2, c3);
  const __m128 fac3 = Cofactors<0, 3>(c1, c2, c3);
  const __m128 fac4 = Cofactors<0, 2>(c1, c2, c3);
  const __m128 fac5 = Cofactors<0, 1>(c1, c2, c3);
  const __m128 vec0 = RowPicks<0>(c0, c1);
  const __m128 vec1 = RowPicks<1>(c0, c1);
  const __m128 vec2 = RowPicks<2>(c0, c1);
  const __m128 vec3 = RowPicks<3>(c0, c1);
  const __m128 signA = _mm_setr_ps(1, -1, 1, -1);
  const __m128 signB = _mm_setr_ps(-1, 1, -1, 1);
  const __m128 inv0 = _mm_mul_ps(Combine(vec1, fac0, vec2, fac1, vec3, fac2), signA);
  const __m128 inv1 = _mm_mul_ps(Combine(vec0, fac0, vec2, fac3, vec3, fac4), signB);
  const __m128 inv2 = _mm_mul_ps(Combine(vec0, fac1, vec1, fac3, vec3, fac5), signA);
  const __m128 inv3 = _mm_mul_ps(Combine(vec0, fac2, vec1, fac4, vec2, fac5), signB);
  // The determinant: the first column against the inverse's first row, summed in pairs.
  const __m128 row0 = _mm_shuffle_ps(_mm_unpacklo_ps(inv0, inv1), _mm_unpacklo_ps(inv2, inv3),
                                     _MM_SHUFFLE(1, 0, 1, 0));
  alignas(16) float dot[4];
  _mm_store_ps(dot, _mm_mul_ps(c0, row0));
  const float determinant = (dot[0] + dot[1]) + (dot[2] + dot[3]);
  const __m128 scale = _mm_set1_ps(1.0f / determinant);
  glm::mat4 inverse;
  _mm_storeu_ps(&inverse[0][0], _mm_mul_ps(inv0, scale));
  _mm_storeu_ps(&inverse[1][0], _mm_mul_ps(inv1, scale));
  _mm_storeu_ps(&inverse[2][0], _mm_mul_ps(inv2, scale));
  _mm_storeu_ps(&inverse[3][0], _mm_mul_ps(inv3, scale));
  return inverse;
#else
  return glm::inverse(m);
#endif
}
}  // namespace

Transform* Transform::ChildAt(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::FindChild(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->object().name == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::SiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else {
    return 0;
  }
  auto it = std::find(list->begin(), list->end(), this);
  return static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  std::erase(list, this);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void Transform::AttachTo(Transform& parent) {
  parent_ = &parent;
  parent.children_.push_back(this);
  if (watches_ != 0) parent.AddWatches(watches_);
  InvalidateAfterReparent();
}

void Transform::DetachFromParent() {
  if (parent_) {
    if (watches_ != 0) parent_->AddWatches(-watches_);
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    InvalidateAfterReparent();
  } else if (owner_->scene_) {
    owner_->scene_->RemoveRoot(owner_);
    owner_->scene_ = nullptr;
  }
}

void Transform::Reparent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_ && (newParent || owner_->scene_)) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // no cycles
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 scaleBefore = worldScale();
  Scene* formerScene = owner_->scene();
  DetachFromParent();
  if (newParent) {
    AttachTo(*newParent);
  } else {
    Scene* target = formerScene;
    if (!target || target->kind == Scene::Kind::Templates) {
      target = owner_->isTemplate_ ? formerScene : &owner_->engine().scenes().active();
    }
    if (target) {
      owner_->scene_ = target;
      target->AddRoot(owner_);
    }
  }
  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->worldScale() : glm::vec3(1);
    localScale_ = glm::vec3(parentScale.x != 0 ? scaleBefore.x / parentScale.x : scaleBefore.x,
                            parentScale.y != 0 ? scaleBefore.y / parentScale.y : scaleBefore.y,
                            parentScale.z != 0 ? scaleBefore.z / parentScale.z : scaleBefore.z);
  }
  MarkChanged();
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    for (const auto& component : t->owner_->components())
      component->OnParentChanged();
    for (Transform* child : t->children_)
      stack.push_back(child);
  }
  if (!owner_->building_) owner_->engine().OnShownChanged(*owner_);
}

glm::vec3 Transform::EulerReading::Of(glm::quat rotation) {
  if (!known || !SameBits(rotation, from)) {
    from = rotation;
    degrees = QuatToEuler(rotation);
    known = true;
  }
  return degrees;
}

glm::vec3 Transform::localEulerAngles() const {
  return localEuler_.Of(localRotation_);
}

void Transform::SetLocalPosition(glm::vec3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkChanged(Change::Position);
}
void Transform::SetLocalRotation(glm::quat r) {
  const glm::quat normalised = glm::normalize(r);
  if (SameBits(normalised, localRotation_)) return;
  localRotation_ = normalised;
  MarkChanged();
}
void Transform::SetLocalScale(glm::vec3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkChanged();
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  SetLocalRotation(EulerToQuat(degrees));
}
void Transform::SetLocalPose(glm::vec3 p, glm::quat r) {
  const glm::quat normalised = glm::normalize(r);
  const bool turned = !SameBits(normalised, localRotation_);
  if (SameBits(p, localPosition_) && !turned) return;
  localPosition_ = p;
  localRotation_ = normalised;
  MarkChanged(turned ? Change::Whole : Change::Position);
}

bool Transform::RemakeLocalMatrix() const {
  const Change change = localChange_;
  localChange_ = Change::None;
  if (change == Change::None) return false;
  // Moved alone: of translate * rotation * scale, the last column is the position with -0 read
  // as +0, and the other three columns are what they were, so long as every part is finite and
  // each coordinate is as negative as it was (their zeros carry the coordinates' signs).
  if (change == Change::Position && localSigns_ != UNSURE_SIGNS &&
      NegativeSigns(localPosition_, UNSURE_SIGNS) == localSigns_) {
    localMatrix_[3] =
        glm::vec4(localPosition_.x + 0.0f, localPosition_.y + 0.0f, localPosition_.z + 0.0f, 1.0f);
    return true;
  }
  localMatrix_ = glm::translate(glm::mat4(1), localPosition_) * glm::toMat4(localRotation_) *
                 glm::scale(glm::mat4(1), localScale_);
  // One sum tells: an infinity or a NaN anywhere leaves it no finite number (so may a sum too
  // big for a float, which only costs the next move a whole remake).
  const float parts = localScale_.x + localScale_.y + localScale_.z + localRotation_.w +
                      localRotation_.x + localRotation_.y + localRotation_.z;
  localSigns_ = std::isfinite(parts) ? NegativeSigns(localPosition_, UNSURE_SIGNS) : UNSURE_SIGNS;
  return false;
}

void Transform::WorkOutWorld() const {
  if (parent_) parent_->UpdateWorld();
  // Most transforms worked out again are children of one that moved: their own pose, and so
  // the product of its three parts, is the one they had.
  const bool onlyLastColumn = RemakeLocalMatrix() && !parentMoved_;
  const glm::mat4& local = localMatrix_;
  if (parent_) {
    const glm::mat4& above = parent_->worldMatrix_;
    if (onlyLastColumn) {
      // The last column of above * local, as the product writes it.
      worldMatrix_[3] = above[0] * local[3][0] + above[1] * local[3][1] + above[2] * local[3][2] +
                        above[3] * local[3][3];
    } else {
      worldMatrix_ = above * local;
    }
    worldStamp_ = std::max(changeStamp_, parent_->worldStamp_);
  } else {
    worldMatrix_ = local;
    worldStamp_ = changeStamp_;
  }
  parentMoved_ = false;
  worldStale_ = false;
  inverseStale_ = true;
}

void Transform::WorkOutTurn() const {
  if (parent_) {
    parent_->UpdateTurn();
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  turnStale_ = false;
}

const glm::mat4& Transform::WorldMatrix() const {
  UpdateWorld();
  return worldMatrix_;
}

void Transform::InvalidateWorld() {
  // A stale transform has only stale ones below it, each told its parent moved: the walk
  // stops there. The position may have been read since (it needs only the parent's matrix).
  positionKnown_ = false;
  if (worldStale_) return;
  worldStale_ = true;
  for (Transform* child : children_) {
    child->parentMoved_ = true;
    child->InvalidateWorld();
  }
}

void Transform::InvalidateTurn() {
  if (turnStale_) return;
  turnStale_ = true;
  for (Transform* child : children_)
    child->InvalidateTurn();
}

void Transform::InvalidateAfterReparent() {
  parentMoved_ = true;
  InvalidateWorld();
  InvalidateTurn();
}

glm::mat4 Transform::localToWorld() const {
  return WorldMatrix();
}

glm::mat4 Transform::worldToLocal() const {
  UpdateWorld();
  if (inverseStale_) {
    inverseWorldMatrix_ = InverseOf(worldMatrix_);
    inverseStale_ = false;
  }
  return inverseWorldMatrix_;
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  if (!positionKnown_) {
    worldPosition_ = glm::vec3(parent_->WorldMatrix() * glm::vec4(localPosition_, 1));
    positionKnown_ = true;
  }
  return worldPosition_;
}

glm::vec3 Transform::eulerAngles() const {
  return worldEuler_.Of(rotation());
}

void Transform::SetPosition(glm::vec3 p) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1)) : p);
}

void Transform::SetRotation(glm::quat r) {
  const glm::quat local =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
  if (SameBits(local, localRotation_)) return;
  localRotation_ = local;
  MarkChanged();
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
  SetRotation(EulerToQuat(degrees));
}

void Transform::SetPose(glm::vec3 p, glm::quat r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::PointToWorld(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1));
}
glm::vec3 Transform::PointToLocal(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}
glm::vec3 Transform::DirectionToWorld(glm::vec3 local) const {
  return rotation() * local;
}
glm::vec3 Transform::DirectionToLocal(glm::vec3 world) const {
  return glm::inverse(rotation()) * world;
}
glm::vec3 Transform::VectorToWorld(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 0));
}
glm::vec3 Transform::VectorToLocal(glm::vec3 world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 0));
}

void Transform::Translate(glm::vec3 delta, bool inWorld) {
  SetPosition(position() + (inWorld ? delta : DirectionToWorld(delta)));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool inWorld) {
  const glm::quat delta = EulerToQuat(eulerDegrees);
  if (inWorld) {
    SetRotation(delta * rotation());
  } else {
    SetLocalRotation(localRotation_ * delta);
  }
}

void Transform::RotateAbout(glm::vec3 point, glm::vec3 axis, float degrees) {
  const glm::quat delta = RotationAbout(degrees, axis);
  SetPosition(point + delta * (position() - point));
  SetRotation(delta * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 direction = target - position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(RotationFacing(direction, worldUp));
}

void Transform::MarkChanged(Change change) {
  changeStamp_ = ++changeCounter_;
  localChange_ = std::max(localChange_, change);
  if (watches_ != 0) ++watchedChangeCounter_;
  InvalidateWorld();
  if (change == Change::Whole) InvalidateTurn();
}

void Transform::AddWatches(int count) {
  for (Transform* t = this; t; t = t->parent_)
    t->watches_ += count;
}

}  // namespace qm::engine
