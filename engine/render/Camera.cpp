/*
 * Projects points between world, camera, viewport and screen space, builds the matrices and rays
 * that go with them, and tests what the camera sees. HalfExtentsAt is the shared core: the
 * projection matrix, both viewport conversions and the box test take the size of the view from it,
 * so they agree on field of view and aspect. Screen conversions go through viewport space. Nothing
 * is cached, so a changed field, transform or screen size counts from the next call. The camera
 * joins RenderState in OnCreate and leaves it in OnDestroyed, and Main asks that service.
 */
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderState.h"
#include "engine/render/Screen.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(Camera)

namespace {
constexpr float MIN_RECT = 1e-4f;  // a camera rectangle narrower than this reads as this
}

std::span<const std::string_view> FieldEnumNames(ClearWith) {
  // Same order as the enumerators of ClearWith, so an enumerator's value is the index of its name;
  // a new one needs its name at the matching position.
  static constexpr std::array<std::string_view, 4> NAMES{"Sky", "Color", "Depth", "None"};
  return NAMES;
}

void Camera::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("fieldOfView", fieldOfView);
  v.Field("nearPlane", nearPlane);
  v.Field("farPlane", farPlane);
  v.Field("orthographic", orthographic);
  v.Field("orthographicSize", orthographicSize);
  v.Field("drawnLayers", drawnLayers);
  v.Field("depth", depth);
  v.Field("clearWith", clearWith);
  v.Field("backgroundColor", backgroundColor);
  v.Field("viewportRect", viewportRect);
  v.Field("main", main);
}

Camera* Camera::Main(Engine& engine) {
  RenderState* state = engine.FindService<RenderState>();
  return state ? state->MainCamera() : nullptr;
}

void Camera::OnCreate() {
  engine().Service<RenderState>().AddCamera(*this);
}

void Camera::OnDestroyed() {
  if (RenderState* state = engine().FindService<RenderState>()) state->RemoveCamera(*this);
}

float Camera::pixelWidth() const {
  // A rectangle of width 0 on a 1920-pixel screen gives 0.192 pixels; the same floor on the height
  // keeps a flat rectangle from making aspect() divide by zero.
  return std::max(viewportRect.z, MIN_RECT) *
         static_cast<float>(engine().Service<Screen>().width());
}

float Camera::pixelHeight() const {
  return std::max(viewportRect.w, MIN_RECT) *
         static_cast<float>(engine().Service<Screen>().height());
}

float Camera::aspect() const {
  return pixelWidth() / pixelHeight();
}

glm::vec3 Camera::ToCameraSpace(glm::vec3 world) const {
  // The position is subtracted before the rotation is undone; FromCameraSpace takes the opposite
  // steps in the opposite order.
  return Rotate(Inverse(transform().rotation()), world - transform().position());
}

glm::vec3 Camera::FromCameraSpace(glm::vec3 local) const {
  return transform().position() + Rotate(transform().rotation(), local);
}

glm::vec2 Camera::HalfExtentsAt(float z) const {
  if (orthographic) return {orthographicSize * aspect(), orthographicSize};
  // The clamp keeps the tangent positive and finite. With 60 degrees t is about 0.577, so at depth
  // 10 the half height is about 5.77; a negative z gives negative extents.
  const float t = std::tan(Clamp(fieldOfView, 1e-3f, 179.0f) * 0.5f * DEG_TO_RAD);
  return {z * t * aspect(), z * t};
}

glm::mat4 Camera::ViewMatrix() const {
  const glm::mat4 rotation = glm::mat4_cast(Inverse(transform().rotation()));
  glm::mat4 translation(1.0f);
  translation[3] = glm::vec4(-transform().position(), 1.0f);
  // The translation applies first, matching ToCameraSpace.
  return rotation * translation;
}

glm::mat4 Camera::ProjectionMatrix() const {
  // f - n is a divisor below, so a far plane at or before the near one is read as slightly beyond
  // it.
  const float n = nearPlane, f = std::max(farPlane, nearPlane + 1e-4f);
  glm::mat4 p(0.0f);  // column-major: p[column][row]
  if (orthographic) {
    const glm::vec2 half = HalfExtentsAt(1);
    p[0][0] = 1 / half.x;
    p[1][1] = 1 / half.y;
    p[2][2] = 2 / (f - n);
    p[3][2] = -(f + n) / (f - n);
    p[3][3] = 1;
    return p;
  }
  // Left-handed: camera space looks along +Z, which clip space keeps (w = z).
  const glm::vec2 half = HalfExtentsAt(1);
  p[0][0] = 1 / half.x;
  p[1][1] = 1 / half.y;
  p[2][2] = (f + n) / (f - n);
  // At z = n the clip depth is -n and w is n, giving -1; at z = f both are f, giving 1.
  p[3][2] = -2 * f * n / (f - n);
  p[2][3] = 1;
  return p;
}

glm::vec3 Camera::WorldToViewport(glm::vec3 world) const {
  const glm::vec3 c = ToCameraSpace(world);
  float z = c.z;
  if (std::fabs(z) < MIN_DEPTH) z = z < 0 ? -MIN_DEPTH : MIN_DEPTH;
  const glm::vec2 half = orthographic ? HalfExtentsAt(1) : HalfExtentsAt(z);
  // Returns the true depth, not the adjusted one. In perspective a point behind the camera comes
  // out mirrored: y = 2.887 at z = -10 with 60 degrees gives 0.25, so callers must check z too.
  return {0.5f + 0.5f * c.x / half.x, 0.5f + 0.5f * c.y / half.y, c.z};
}

glm::vec3 Camera::ViewportToWorld(glm::vec3 viewport) const {
  // In perspective, depth 0 has zero extents, so every viewport point lands on the camera's
  // position.
  const glm::vec2 half = HalfExtentsAt(viewport.z);
  return FromCameraSpace(
      {(viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z});
}

glm::vec3 Camera::ViewportToScreen(glm::vec3 viewport) const {
  const Screen& screen = engine().Service<Screen>();
  // With viewportRect (0.5, 0, 0.5, 1) on a 1920-pixel screen, viewport x 0.5 becomes (0.5 + 0.25)
  // * 1920 = 1440. ScreenToViewport uses the same floor on the size, which keeps the two inverse.
  return {(viewportRect.x + viewport.x * std::max(viewportRect.z, MIN_RECT)) * screen.width(),
          (viewportRect.y + viewport.y * std::max(viewportRect.w, MIN_RECT)) * screen.height(),
          viewport.z};
}

glm::vec3 Camera::ScreenToViewport(glm::vec3 s) const {
  const Screen& screen = engine().Service<Screen>();
  return {(s.x / screen.width() - viewportRect.x) / std::max(viewportRect.z, MIN_RECT),
          (s.y / screen.height() - viewportRect.y) / std::max(viewportRect.w, MIN_RECT), s.z};
}

glm::vec3 Camera::WorldToScreen(glm::vec3 world) const {
  return ViewportToScreen(WorldToViewport(world));
}

glm::vec3 Camera::ScreenToWorld(glm::vec3 screen) const {
  return ViewportToWorld(ScreenToViewport(screen));
}

CameraRay Camera::ViewportToRay(glm::vec2 viewport) const {
  CameraRay ray;
  ray.origin = ViewportToWorld({viewport, nearPlane});
  if (orthographic) {
    // Orthographic rays are parallel; only their origins differ.
    ray.direction = transform().forward();
  } else {
    // Through the point at depth 1 rather than from the camera's position, so a near plane of
    // 0 still gives a direction.
    ray.direction = SafeNormalize(ViewportToWorld({viewport, 1.0f}) - transform().position());
  }
  return ray;
}

CameraRay Camera::ScreenToRay(glm::vec2 screen) const {
  // The depth is a filler, as only x and y are used.
  const glm::vec3 v = ScreenToViewport({screen, 0});
  return ViewportToRay({v.x, v.y});
}

bool Camera::SeesLayer(int layer) const {
  // The range is tested first because shifting by a negative count or by 32 is undefined. A mask
  // of 5 shows layers 0 and 2.
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(drawnLayers) >> layer) & 1u;
}

bool Camera::InView(glm::vec3 world) const {
  const glm::vec3 v = WorldToViewport(world);
  // The edges count as inside. With a positive near plane the depth test also rejects the mirrored
  // points from behind the camera.
  return v.z >= nearPlane && v.z <= farPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

bool Camera::InView(const Bounds& box) const {
  // Outside when all eight corners lie beyond one plane of the view volume (conservative:
  // a few boxes near the volume's edges count as seen).
  std::array<glm::vec3, 8> c;
  // Bits 0, 1 and 2 of i choose max over min for x, y and z: i = 5 is (max.x, min.y, max.z).
  for (int i = 0; i < 8; ++i)
    c[i] = ToCameraSpace({i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                          i & 4 ? box.max.z : box.min.z});
  const glm::vec2 unit = HalfExtentsAt(1);
  auto allOutside = [&](auto outside) { return std::all_of(c.begin(), c.end(), outside); };
  if (allOutside([&](const glm::vec3& p) { return p.z < nearPlane; })) return false;
  if (allOutside([&](const glm::vec3& p) { return p.z > farPlane; })) return false;
  // Comparing x with z * unit.x instead of dividing by z keeps each side a true plane, so boxes
  // reaching behind the camera need no special case.
  auto limitX = [&](const glm::vec3& p) { return orthographic ? unit.x : p.z * unit.x; };
  auto limitY = [&](const glm::vec3& p) { return orthographic ? unit.y : p.z * unit.y; };
  if (allOutside([&](const glm::vec3& p) { return p.x > limitX(p); })) return false;
  if (allOutside([&](const glm::vec3& p) { return p.x < -limitX(p); })) return false;
  if (allOutside([&](const glm::vec3& p) { return p.y > limitY(p); })) return false;
  if (allOutside([&](const glm::vec3& p) { return p.y < -limitY(p); })) return false;
  return true;
}

std::vector<MeshView*> Camera::VisibleRenderers() const {
  std::vector<MeshView*> out;
  for (MeshView* renderer : engine().FindAll<MeshView>()) {
    // The cheap tests come first, so the eight corners are projected only for active renderers on
    // a drawn layer.
    if (renderer->activeAndEnabled() && SeesLayer(renderer->object().layer()) &&
        InView(renderer->WorldBounds()))
      out.push_back(renderer);
  }
  return out;
}

}  // namespace qm::engine
