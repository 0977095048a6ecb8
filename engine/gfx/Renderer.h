#pragma once
// The desktop renderer: draws the running game into the current GL context once per frame,
// after Engine::Frame has run, from the same state headless runs keep:
//   1. every enabled camera in depth order (RenderState::ActiveCameras), each in its viewport
//      rectangle, cleared as its clear mode says, drawing what it sees (Camera::
//      VisibleRenderers: its culling mask and view volume): mesh renderers lit by the scene's
//      lights, ambient light and fog (Shaders.h), then particles as camera-facing quads, then
//      line and trail renderers as camera-facing ribbons, then texts placed in the world
//      (UiText with inWorld) facing the camera;
//   2. the UI canvases on top, in hierarchy order (UiSystem::DrawList): images (sprite image or
//      flat colour, fill, group alpha), texts in the UI font, button states;
//   3. a full-screen panel while an ad network's stand-in shows an ad (AdUnitSdk.h);
//   4. the immediate-mode GUI calls of the frame through Dear ImGui (ImGuiPass.h).
// Character meshes are drawn as their primitive stand-ins and named level meshes as boxes over
// their declared bounds until mesh data is loaded. A scene with no light at all gets a default
// sun, so an unlit level is still readable; a scene with any light is lit by its lights only.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/ImGuiPass.h"
#include "engine/gfx/ShaderProgram.h"
#include "engine/gfx/TextureCache.h"
#include "engine/math/Color.h"
#include "engine/render/MeshView.h"

namespace qm::engine {

class Camera;
class Engine;
struct UiMesh;

// One vertex of the unlit pipeline: world or screen position, texture coordinate, colour.
struct UnlitVertex {
  glm::vec3 position{0, 0, 0};
  glm::vec2 uv{0, 0};
  glm::vec4 color{1, 1, 1, 1};
};

struct RenderStats {
  int cameras = 0;
  int meshes = 0;
  int particles = 0;
  int lines = 0;
  int worldTexts = 0;
  int uiGraphics = 0;
};

class Renderer {
 public:
  static constexpr Color AD_PANEL_COLOR{0.06f, 0.06f, 0.09f, 1};

  explicit Renderer(Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // legacyGl: the context is the 2.1 fallback (GLSL 1.20, no vertex array objects).
  // False, with what failed in error, when the shaders or entry points are not there.
  bool Init(bool legacyGl, std::string& error);
  // Draws the frame into the default framebuffer of width × height pixels.
  void Render(int width, int height);
  // The framebuffer's pixels, RGBA, rows from the bottom (as Texture.h keeps them).
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;

  ImGuiPass& imgui() { return *imgui_; }
  const RenderStats& stats() const { return stats_; }
  bool legacyGl() const { return legacyGl_; }

 private:
  struct GpuMesh {
    unsigned buffer = 0;
    int vertexCount = 0;
  };
  struct SceneLights;

  void DrawCamera(Camera& camera, int width, int height, const SceneLights& lights);
  void DrawMeshes(Camera& camera, const SceneLights& lights);
  void DrawParticles(Camera& camera);
  void DrawLines(Camera& camera);
  void DrawWorldTexts(Camera& camera);
  void DrawUi(int width, int height);
  void DrawAdPanel(int width, int height);
  void AddUiMesh(const UiMesh& mesh, unsigned texture);
  // The unlit batch: vertices that share a texture and a projection, drawn in one call.
  void SetBatch(unsigned texture, const glm::mat4& viewProjection);
  void FlushUnlit();
  SceneLights GatherLights() const;
  unsigned MaterialTexture(const Material& material);
  // The GPU copy of a texture shared through RenderState, uploaded again when it changes; 0 if
  // there is none with pixels.
  unsigned SharedTexture(const std::string& name);

  Engine& engine_;
  bool legacyGl_ = false;
  bool ready_ = false;
  ShaderProgram lit_;
  ShaderProgram unlit_;
  TextureCache textures_;
  struct SharedGpuTexture {
    unsigned id = 0;
    std::uint64_t version = 0;
  };
  std::map<std::string, SharedGpuTexture> sharedTextures_;
  FontAtlas font_;
  unsigned fontTexture_ = 0;
  unsigned vertexArray_ = 0;
  unsigned streamBuffer_ = 0;
  std::array<GpuMesh, 7> primitives_{};  // by Primitive
  std::vector<UnlitVertex> unlitBatch_;
  unsigned batchTexture_ = 0;
  glm::mat4 batchViewProjection_{1.0f};
  std::unique_ptr<ImGuiPass> imgui_;
  RenderStats stats_;
};

}  // namespace qm::engine
