#pragma once
// A camera on its object: looks along the object's forward (+Z), with +Y up and +X right (the
// engine's left-handed frame). Scale does not affect the view. Headless it answers every
// projection query exactly as the desktop renderer draws.
//
// Coordinates:
// - viewport: (0, 0) bottom-left to (1, 1) top-right of the camera's rectangle on the screen;
//   z is the depth in metres along the camera's forward, negative for points behind it.
// - screen: pixels from the bottom-left of the screen (Screen.h), z again the depth.
// Perspective projection, with t = tan(fieldOfView / 2) and a = aspect:
//   viewport x = 0.5 + 0.5 · x / (z · t · a),  y = 0.5 + 0.5 · y / (z · t)
// for a point (x, y, z) in camera space. A point exactly on the camera's plane (z = 0) is
// treated as lying a hair in front of it, so nothing divides by zero.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/CameraRay.h"

namespace qm::engine {

class Engine;
class MeshView;

enum class ClearWith { Sky, Color, Depth, None };

std::span<const std::string_view> FieldEnumNames(ClearWith);

class Camera : public Component {
  QM_COMPONENT(Camera, Component)

 public:
  static constexpr float MIN_DEPTH = 1e-6f;  // metres: |z| below this reads as this

  float fieldOfView = 60;  // vertical, degrees
  float nearPlane = 0.3f;  // metres
  float farPlane = 1000;   // metres
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height, metres
  int drawnLayers = -1;        // bit n set: objects on layer n are drawn
  float depth = 0;             // draw order: lower first
  ClearWith clearWith = ClearWith::Sky;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  glm::vec4 viewportRect{0, 0, 1, 1};  // x, y, width, height as fractions of the screen
  bool main = false;                   // the scene's main camera (see RenderState.h)

  void VisitFields(FieldVisitor& v) override;

  // The main camera of the running game, or null.
  static Camera* Main(Engine& engine);

  // Width over height of the camera's rectangle on the screen.
  float aspect() const;
  float pixelWidth() const;
  float pixelHeight() const;

  // World → camera space (no scale), and camera → clip space for the renderer (left-handed,
  // depth mapped to −1..1 between the near and far planes).
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;

  glm::vec3 WorldToViewport(glm::vec3 world) const;
  glm::vec3 WorldToScreen(glm::vec3 world) const;
  // The world point at viewport (x, y) and depth z metres along the view.
  glm::vec3 ViewportToWorld(glm::vec3 viewport) const;
  glm::vec3 ScreenToWorld(glm::vec3 screen) const;
  glm::vec3 ViewportToScreen(glm::vec3 viewport) const;
  glm::vec3 ScreenToViewport(glm::vec3 screen) const;
  // Rays from the near plane through a viewport or screen point.
  CameraRay ViewportToRay(glm::vec2 viewport) const;
  CameraRay ScreenToRay(glm::vec2 screen) const;

  // What the camera sees: a layer in its culling mask; a point inside its view volume; a box
  // at least partly inside it; the enabled renderers on shown objects it would draw.
  bool SeesLayer(int layer) const;
  bool InView(glm::vec3 world) const;
  bool InView(const Bounds& worldBounds) const;
  std::vector<MeshView*> VisibleRenderers() const;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  glm::vec3 ToCameraSpace(glm::vec3 world) const;
  glm::vec3 FromCameraSpace(glm::vec3 local) const;
  glm::vec2 HalfExtentsAt(float z) const;  // half width and height of the view at depth z
};

}  // namespace qm::engine
