/*
 * Draws a frame with two shader programs: the lit one for meshes, from static buffers filled in
 * Init, and the unlit one for everything else, from vertices gathered on the CPU. Render gathers
 * the lights once, lets each active camera draw its meshes, particles, lines and world texts in
 * that order, then lays the HUD, the ad panel and ImGui over the whole screen. Unlit vertices
 * collect in unlitBatch_ under one texture and matrix; SetBatch flushes them when either changes,
 * and FlushUnlit draws them with the GL state of that moment. So a pass must flush before it
 * changes blending, depth or scissor state. Init must succeed before Render draws anything.
 */
#include "engine/gfx/Renderer.h"

#include <imgui.h>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/fx/LineStrip.h"
#include "engine/fx/ParticleSource.h"
#include "engine/fx/Trail.h"
#include "engine/gfx/GlApi.h"
#include "engine/gfx/PrimitiveMesh.h"
#include "engine/gfx/Shaders.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/AdUnitSdk.h"
#include "engine/platform/PlacementVideoSdk.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderState.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace qm::engine {

namespace {

// Attribute locations, the same in both GLSL versions.
enum : unsigned { POSITION = 0, NORMAL = 1, UV = 2, COLOR = 3 };

glm::vec4 ToVec(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}

glm::vec3 Rgb(const Color& c, float scale = 1) {
  return glm::vec3(c.r, c.g, c.b) * scale;
}

// Dear ImGui packs colours as 0xAABBGGRR.
glm::vec4 Unpack(ImU32 c) {
  // The lowest byte is red: 0xFF0000FF gives (1, 0, 0, 1), opaque red.
  return {(c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
          ((c >> 24) & 0xFF) / 255.0f};
}

// One unit is one pixel, with the origin at the bottom left and y going up, as the HUD's rects
// need; ImGui's y-down space gets a projection of its own in DrawUi.
glm::mat4 ScreenProjection(int width, int height) {
  return glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
}

// A camera-facing quad of size metres around a point (two triangles).
void Billboard(std::vector<UnlitVertex>& out, glm::vec3 centre, glm::vec3 right, glm::vec3 up,
               float size, glm::vec4 color) {
  // Half the size goes to each side of the centre, so right and up must have unit length for the
  // quad to measure size metres.
  const glm::vec3 r = right * (size * 0.5f), u = up * (size * 0.5f);
  const UnlitVertex a{centre - r - u, {0, 0}, color}, b{centre + r - u, {1, 0}, color},
      c{centre + r + u, {1, 1}, color}, d{centre - r + u, {0, 1}, color};
  out.insert(out.end(), {a, b, c, a, c, d});
}

// A ribbon through points, turned to face the camera, widths and colours per point.
void Ribbon(std::vector<UnlitVertex>& out, const std::vector<glm::vec3>& points,
            const std::vector<float>& widths, const std::vector<glm::vec4>& colors,
            glm::vec3 cameraPosition) {
  // Each segment becomes a quad of its own with its own side vector, so the corners of
  // neighbouring quads need not meet exactly at a sharp bend. Widths and colours must hold at
  // least as many entries as points.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec3 along = points[i + 1] - points[i];
    // Two points in the same place give no direction to build a side from, so the segment is left
    // out.
    if (glm::dot(along, along) < 1e-12f) continue;
    const glm::vec3 toCamera = cameraPosition - points[i];
    glm::vec3 side = glm::cross(along, toCamera);
    // A segment pointing straight at the camera has no sideways direction there, so the world's up
    // axis stands in for the view direction.
    if (glm::dot(side, side) < 1e-12f) side = glm::cross(along, glm::vec3(0, 1, 0));
    side = SafeNormalize(side);
    // Each end takes its own half width, so the ribbon tapers evenly along the segment.
    const glm::vec3 s0 = side * (widths[i] * 0.5f), s1 = side * (widths[i + 1] * 0.5f);
    const UnlitVertex a{points[i] - s0, {0, 0}, colors[i]}, b{points[i] + s0, {0, 1}, colors[i]},
        c{points[i + 1] + s1, {1, 1}, colors[i + 1]}, d{points[i + 1] - s1, {1, 0}, colors[i + 1]};
    out.insert(out.end(), {a, b, c, a, c, d});
  }
}

}  // namespace

// The lights of one Render call, shared by its cameras. The pointers in local are borrowed from
// the scene, and GatherLights keeps their number within shaders::MAX_LIGHTS, which DrawMeshes
// relies on when it fills its fixed arrays.
struct Renderer::SceneLights {
  glm::vec3 ambient{0, 0, 0};
  glm::vec3 sunDirection{0, -1, 0};
  glm::vec3 sunColor{0, 0, 0};
  std::vector<Light*> local;  // point and spot lights
};

Renderer::Renderer(Engine& engine) : engine_(engine), imgui_(std::make_unique<ImGuiPass>(engine)) {}

Renderer::~Renderer() {
  // Init's failing return comes before it makes any of the buffers and textures below, so without
  // ready_ there is nothing here to delete. Deleting needs the GL context to be still current.
  if (!ready_) return;
  for (GpuMesh& mesh : primitives_)
    if (mesh.buffer) gl::DeleteBuffers(1, &mesh.buffer);
  if (streamBuffer_) gl::DeleteBuffers(1, &streamBuffer_);
  if (fontTexture_) gl::DeleteTextures(1, &fontTexture_);
  for (auto& [name, gpu] : sharedTextures_)
    if (gpu.id) gl::DeleteTextures(1, &gpu.id);
  if (vertexArray_) gl::DeleteVertexArrays(1, &vertexArray_);
}

// Needs a current GL context. A shader that does not build ends it with false and leaves ready_
// unset, which turns Render into a no-op; a missing font file is no failure, the texts are just
// not drawn.
bool Renderer::Init(bool legacyGl, std::string& error) {
  legacyGl_ = legacyGl;
  if (!lit_.Build(legacyGl, shaders::LIT_VERTEX, shaders::LIT_FRAGMENT,
                  {{POSITION, "aPosition"}, {NORMAL, "aNormal"}, {UV, "aUv"}}, error) ||
      !unlit_.Build(legacyGl, shaders::UNLIT_VERTEX, shaders::UNLIT_FRAGMENT,
                    {{POSITION, "aPosition"}, {UV, "aUv"}, {COLOR, "aColor"}}, error))
    return false;
  // A 3.3 core context draws nothing without a vertex array object: one is bound for good and
  // the attribute pointers are set before each draw, as 2.1 does without one.
  if (!legacyGl) {
    gl::GenVertexArrays(1, &vertexArray_);
    gl::BindVertexArray(vertexArray_);
  }
  // The enum value is also the index into primitives_, so the Primitive values must run from 0
  // without gaps and the array must have a slot for each; DrawMeshes looks the mesh up in the same
  // way.
  for (int p = 0; p < static_cast<int>(primitives_.size()); ++p) {
    const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<Primitive>(p));
    gl::GenBuffers(1, &primitives_[p].buffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, primitives_[p].buffer);
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                   mesh.vertices.data(), GL_STATIC_DRAW);
    primitives_[p].vertexCount = static_cast<int>(mesh.vertices.size());
  }
  // Only the name is made here; FlushUnlit gives the buffer its storage with each batch.
  gl::GenBuffers(1, &streamBuffer_);
  if (font_.Load(FontAtlas::FindFontFile(engine_.config().assetsDir)))
    fontTexture_ = TextureCache::Upload(font_.rgba().data(), FontAtlas::ATLAS_SIZE,
                                        FontAtlas::ATLAS_SIZE, true);
  int fontWidth = 0, fontHeight = 0;
  // The pixels must outlive the upload call below, so they are held in a named vector.
  const std::vector<std::uint8_t> imguiFont = imgui_->FontPixels(fontWidth, fontHeight);
  imgui_->SetFontTexture(TextureCache::Upload(imguiFont.data(), fontWidth, fontHeight, true));
  ready_ = true;
  return true;
}

// Picks one sun and a limited number of local lights out of the active ones. Without a RenderState
// the default environment supplies the ambient light.
Renderer::SceneLights Renderer::GatherLights() const {
  SceneLights lights;
  const RenderState* state = engine_.FindService<RenderState>();
  const EnvironmentSettings environment = state ? state->environment : EnvironmentSettings{};
  lights.ambient = Rgb(environment.ambientLight);
  bool anyLight = false, haveSun = false;
  for (Light* light : engine_.FindAll<Light>()) {
    // A disabled light does not count as a light, so a scene whose lights are all off still gets
    // the default sun.
    if (!light->activeAndEnabled()) continue;
    anyLight = true;
    if (light->type == LightKind::Directional) {
      if (haveSun) continue;  // one directional light: the first in scene order
      haveSun = true;
      lights.sunDirection = SafeNormalize(light->transform().forward());
      lights.sunColor = Rgb(light->color, light->intensity);
    } else if (static_cast<int>(lights.local.size()) < shaders::MAX_LIGHTS) {
      // Lights past the limit are dropped in the order they are found, not by distance or
      // brightness.
      lights.local.push_back(light);
    }
  }
  // One active light of any kind turns the default sun off: a scene with just a point light has a
  // black sun and is lit by that light and the ambient colour.
  if (!anyLight) {
    // The default sun: from above, slightly from the front-left, so faces read apart.
    lights.sunDirection = SafeNormalize(glm::vec3(0.3f, -1.0f, 0.5f));
    lights.sunColor = glm::vec3(0.8f);
  }
  return lights;
}

// The counters restart before the ready check, so a renderer that is not ready reports zeros, not
// the last frame's numbers.
void Renderer::Render(int width, int height) {
  stats_ = {};
  if (!ready_) return;
  // A window shrunk to nothing can report a size of 0, which would divide by zero in the screen
  // projection.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The scissor box also cuts glClear and a closed depth mask stops the depth clear, so both are
  // reset before the whole screen is cleared.
  gl::Disable(GL_SCISSOR_TEST);
  gl::Viewport(0, 0, width, height);
  gl::DepthMask(GL_TRUE);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::Disable(GL_CULL_FACE);  // meshes are drawn from both sides: primitives and stand-ins
  // Without a RenderState no camera draws, but the UI below still does.
  if (RenderState* state = engine_.FindService<RenderState>()) {
    const SceneLights lights = GatherLights();
    for (Camera* camera : state->ActiveCameras()) {
      DrawCamera(*camera, width, height, lights);
      ++stats_.cameras;
    }
  }
  DrawUi(width, height);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Viewport(0, 0, width, height);
}

void Renderer::DrawCamera(Camera& camera, int width, int height, const SceneLights& lights) {
  // The rect holds x, y, width and height as fractions of the screen: (0.5, 0, 0.5, 1) on 800x600
  // gives x = 400, y = 0, w = 400, h = 600, the right half.
  const glm::vec4 r = camera.viewportRect;
  const int x = static_cast<int>(std::lround(Saturate(r.x) * width));
  const int y = static_cast<int>(std::lround(Saturate(r.y) * height));
  const int w = std::max(1, static_cast<int>(std::lround(Saturate(r.z) * width)));
  const int h = std::max(1, static_cast<int>(std::lround(Saturate(r.w) * height)));
  gl::Viewport(x, y, w, h);
  // The viewport does not limit glClear, so without the scissor one camera's clear would wipe out
  // the others' parts of the screen.
  gl::Scissor(x, y, w, h);
  gl::Enable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);
  switch (camera.clearWith) {
    case ClearWith::Sky:  // no sky box is drawn yet: its colour is the background
    case ClearWith::Color:
      gl::ClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                     1);
      gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the colours drawn so far and forgets their depth, so this camera's picture lies over
    // that of the cameras before it.
    case ClearWith::Depth:
      gl::Clear(GL_DEPTH_BUFFER_BIT);
      break;
    case ClearWith::None:
      break;
  }
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  // The order matters. Meshes go first because the opaque ones fill the depth buffer the later
  // passes test against. DrawLines sets neither blending nor the depth mask and relies on
  // DrawParticles leaving blending on and depth writes off.
  DrawMeshes(camera, lights);
  DrawParticles(camera);
  DrawLines(camera);
  DrawWorldTexts(camera);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_DEPTH_TEST);
}

// Gives the GL copy of a texture held by RenderState, or 0 when there is none under that name or
// its pixels are unusable; MaterialTexture then goes on to the image files.
unsigned Renderer::SharedTexture(const std::string& name) {
  const RenderState* state = engine_.FindService<RenderState>();
  const Texture* texture = state ? state->SharedTexture(name) : nullptr;
  // The pixel array must hold exactly four bytes a pixel, 8192 for 64x32, or the upload would read
  // past its end. The cast comes first so that the product is computed in size_t, not int.
  if (!texture || texture->rgba.empty() ||
      texture->rgba.size() != static_cast<std::size_t>(texture->width) * texture->height * 4)
    return 0;
  SharedGpuTexture& gpu = sharedTextures_[name];
  // The pixels are uploaded again when the version differs from the one on the GPU, so code that
  // changes them must change the version too or the old picture stays.
  if (!gpu.id || gpu.version != texture->version) {
    if (gpu.id) gl::DeleteTextures(1, &gpu.id);
    gpu.id = TextureCache::Upload(texture->rgba.data(), texture->width, texture->height, true);
    gpu.version = texture->version;
  }
  return gpu.id;
}

// A shared texture wins over an image file of the same name. White is the fallback because it
// leaves the material's own colour unchanged when the two are multiplied.
unsigned Renderer::MaterialTexture(const Material& material) {
  if (material.mainTexture.empty()) return textures_.White();
  if (const unsigned shared = SharedTexture(material.mainTexture)) return shared;
  // A texture by name when its image exists; otherwise the flat colour (one line, once).
  std::filesystem::path file = engine_.config().assetsDir / "textures" / material.mainTexture;
  // A name without an extension means a PNG: "brick" becomes textures/brick.png.
  if (!file.has_extension()) file += ".png";
  // With an error code, exists reports a bad path as false instead of throwing in the middle of a
  // frame.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return textures_.White();
  const unsigned texture = textures_.Find(file);
  return texture ? texture : textures_.White();
}

// Sets the uniforms that hold for the whole camera once, then draws the visible meshes in two
// groups through one lambda. It leaves blending on and depth writes enabled.
void Renderer::DrawMeshes(Camera& camera, const SceneLights& lights) {
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  const glm::vec3 cameraPosition = camera.transform().position();
  lit_.Use();
  gl::UniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
  gl::Uniform3fv(lit_.Uniform("uAmbient"), 1, glm::value_ptr(lights.ambient));
  gl::Uniform3fv(lit_.Uniform("uSunDirection"), 1, glm::value_ptr(lights.sunDirection));
  gl::Uniform3fv(lit_.Uniform("uSunColor"), 1, glm::value_ptr(lights.sunColor));
  gl::Uniform3fv(lit_.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  gl::Uniform1i(lit_.Uniform("uTexture"), 0);
  const int count = static_cast<int>(lights.local.size());
  gl::Uniform1i(lit_.Uniform("uLightCount"), count);
  // The full arrays are uploaded whatever the count, so they start zeroed; uLightCount tells the
  // shader how many entries are real.
  std::array<glm::vec3, shaders::MAX_LIGHTS> positions{}, colors{}, directions{};
  std::array<float, shaders::MAX_LIGHTS> ranges{}, cones{};
  for (int i = 0; i < count; ++i) {
    const Light& light = *lights.local[i];
    positions[i] = light.transform().position();
    colors[i] = Rgb(light.color, light.intensity);
    ranges[i] = light.range;
    directions[i] = SafeNormalize(light.transform().forward());
    // spotAngle is the full cone, so its half is compared: 90 degrees gives cos 45, about 0.707. A
    // point light gets -2, below any cosine, so a test against the cone cannot shut anything out.
    cones[i] = light.type == LightKind::Spot
                   ? std::cos(Clamp(light.spotAngle, 0.0f, 179.0f) * 0.5f * DEG_TO_RAD)
                   : -2.0f;
  }
  // A glm::vec3 is three floats in a row, so the address of the first x serves as a plain float
  // array.
  gl::Uniform3fv(lit_.Uniform("uLightPosition"), shaders::MAX_LIGHTS, &positions[0].x);
  gl::Uniform3fv(lit_.Uniform("uLightColor"), shaders::MAX_LIGHTS, &colors[0].x);
  gl::Uniform3fv(lit_.Uniform("uSpotDirection"), shaders::MAX_LIGHTS, &directions[0].x);
  gl::Uniform1fv(lit_.Uniform("uLightRange"), shaders::MAX_LIGHTS, ranges.data());
  gl::Uniform1fv(lit_.Uniform("uSpotCos"), shaders::MAX_LIGHTS, cones.data());
  const RenderState* state = engine_.FindService<RenderState>();
  const EnvironmentSettings environment = state ? state->environment : EnvironmentSettings{};
  // A negative mode means no fog; otherwise the shader gets the falloff kind as a float, packed
  // with the three distances and densities into one vec4.
  const float mode = !environment.fog ? -1.0f : static_cast<float>(environment.fogFalloff);
  gl::Uniform4f(lit_.Uniform("uFog"), mode, environment.fogDensity, environment.fogStart,
                environment.fogEnd);
  gl::Uniform3fv(lit_.Uniform("uFogColor"), 1, glm::value_ptr(Rgb(environment.fogColor)));
  gl::ActiveTexture(GL_TEXTURE0);

  std::vector<MeshView*> renderers = camera.VisibleRenderers();
  // Opaque first, then the see-through ones far to near, blended over them.
  const auto alphaOf = [](const MeshView* m) {
    return m->materials.empty() ? 1.0f : m->materials.front().color.a;
  };
  std::vector<MeshView*> blended;
  // Takes the see-through meshes out of the list and into blended. The first material's alpha
  // alone decides: 1 or more is opaque, and so is a mesh without materials.
  std::erase_if(renderers, [&](MeshView* m) {
    if (alphaOf(m) >= 1) return false;
    blended.push_back(m);
    return true;
  });
  // Sorts by the distance to each object's position, not by triangle, so large or crossing
  // see-through meshes can still blend in the wrong order.
  std::sort(blended.begin(), blended.end(), [&](MeshView* a, MeshView* b) {
    return glm::distance(a->transform().position(), cameraPosition) >
           glm::distance(b->transform().position(), cameraPosition);
  });
  const auto draw = [&](MeshView& renderer) {
    const Material material = renderer.materials.empty() ? Material{} : renderer.materials.front();
    glm::mat4 model = renderer.transform().localToWorld();
    // The unit box is scaled and then moved inside the object's own space: with centre (0, 1, 0)
    // and size (2, 2, 2) the corner (0.5, 0.5, 0.5) lands at (1, 2, 1).
    if (renderer.primitive == Primitive::Mesh)
      model = glm::scale(glm::translate(model, renderer.meshCenter), renderer.meshSize);
    // The inverse transpose keeps normals at right angles to their surface when the scale differs
    // between axes; the model matrix itself would tilt them.
    const glm::mat4 normalMatrix = glm::inverseTranspose(model);
    gl::UniformMatrix4fv(lit_.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    gl::UniformMatrix4fv(lit_.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    gl::Uniform4fv(lit_.Uniform("uColor"), 1, glm::value_ptr(ToVec(material.color)));
    const bool glows = material.GetFloat("_Glow") > 0;
    gl::Uniform1f(lit_.Uniform("uGlow"), glows ? 1.0f : 0.0f);
    // Glowing meshes add their light to what is behind them. This shows just in the blended group,
    // as the opaque one is drawn with blending off and the blend function is then ignored.
    if (glows)
      gl::BlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::Uniform4f(lit_.Uniform("uUvTransform"), material.mainTextureScale.x,
                  material.mainTextureScale.y, material.mainTextureOffset.x,
                  material.mainTextureOffset.y);
    gl::BindTexture(GL_TEXTURE_2D, MaterialTexture(material));
    const GpuMesh& mesh = primitives_[static_cast<int>(renderer.primitive)];
    // Must come before the attribute pointers: glVertexAttribPointer records the buffer bound at
    // the time of the call.
    gl::BindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
    gl::EnableVertexAttribArray(POSITION);
    gl::EnableVertexAttribArray(NORMAL);
    gl::EnableVertexAttribArray(UV);
    gl::VertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl::VertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::VertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    gl::DrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
    ++stats_.meshes;
  };
  gl::Disable(GL_BLEND);
  for (MeshView* renderer : renderers)
    draw(*renderer);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through meshes are still hidden by nearer opaque ones but write no depth, so they do not
  // cut off what is drawn behind them later.
  gl::DepthMask(GL_FALSE);
  for (MeshView* renderer : blended)
    draw(*renderer);
  gl::DepthMask(GL_TRUE);
  // The unlit program has no normal, so its array is switched off; left on, it would still point
  // into a mesh buffer during the unlit draws.
  gl::DisableVertexAttribArray(NORMAL);
}

// Puts the particles of all sources the camera sees into one white-textured batch, coloured per
// vertex. They are not sorted by distance.
void Renderer::DrawParticles(Camera& camera) {
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::DepthMask(GL_FALSE);
  SetBatch(textures_.White(), viewProjection);
  for (ParticleSource* system : engine_.FindAll<ParticleSource>()) {
    if (!system->activeAndEnabled() || !camera.SeesLayer(system->object().layer())) continue;
    const glm::vec3 eye = camera.transform().position();
    for (const Particle& particle : system->Particles()) {
      const glm::vec3 at = system->WorldPosition(particle);
      // A streak is a ribbon from where the particle was streakSeconds ago to where it is now: 10
      // m/s over 0.05 s gives half a metre.
      if (system->streakSeconds > 0) {
        glm::vec3 velocity = particle.velocity;
        // In local space the velocity belongs to the source's axes, while the position above is
        // already in world space, so it is turned to match.
        if (system->space == ParticleSpace::Local)
          velocity = system->transform().VectorToWorld(velocity);
        const glm::vec3 tail = at - velocity * system->streakSeconds;
        Ribbon(unlitBatch_, {tail, at}, {particle.size, particle.size},
               {ToVec(particle.color), ToVec(particle.color)}, eye);
      } else {
        Billboard(unlitBatch_, at, right, up, particle.size, ToVec(particle.color));
      }
      ++stats_.particles;
    }
  }
  FlushUnlit();
}

// Draws line strips and trails as ribbons in one batch, both from points, widths and colours
// worked out per point.
void Renderer::DrawLines(Camera& camera) {
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  const glm::vec3 eye = camera.transform().position();
  SetBatch(textures_.White(), viewProjection);
  for (LineStrip* line : engine_.FindAll<LineStrip>()) {
    if (!line->activeAndEnabled() || !camera.SeesLayer(line->object().layer())) continue;
    const std::vector<glm::vec3> points = line->WorldPositions();
    if (points.size() < 2) continue;
    std::vector<float> widths;
    std::vector<glm::vec4> colors;
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Goes by point number, not by length: three points get 0, 0.5 and 1 however far apart they
      // are. The size check above keeps the divisor from being 0.
      const float t = static_cast<float>(i) / (points.size() - 1);
      widths.push_back(line->startWidth + (line->endWidth - line->startWidth) * t);
      colors.push_back(ToVec(Lerp(line->startColor, line->endColor, t)));
    }
    Ribbon(unlitBatch_, points, widths, colors, eye);
    ++stats_.lines;
  }
  const double now = engine_.clock().time();
  for (Trail* trail : engine_.FindAll<Trail>()) {
    if (!trail->activeAndEnabled() || !camera.SeesLayer(trail->object().layer())) continue;
    std::vector<glm::vec3> points;
    std::vector<float> widths;
    std::vector<glm::vec4> colors;
    // With a time of 2 s, a point born half a second ago gets t = 0.25. A time of 0 or less gives
    // every point the start look.
    for (const Trail::Point& point : trail->points()) {
      // Age 0 (newest) wears the start width and colour, age `time` the end ones.
      const float t =
          trail->time > 0 ? Saturate(static_cast<float>(now - point.bornAt) / trail->time) : 0.0f;
      points.push_back(point.position);
      widths.push_back(trail->startWidth + (trail->endWidth - trail->startWidth) * t);
      colors.push_back(ToVec(Lerp(trail->startColor, trail->endColor, t)));
    }
    if (points.size() < 2) continue;
    Ribbon(unlitBatch_, points, widths, colors, eye);
    ++stats_.lines;
  }
  FlushUnlit();
  gl::DepthMask(GL_TRUE);
}

// Texts placed in the world (name plates, amounts over a head): laid out in canvas units around
// their object's position, turned to face the camera, worldScale metres per unit. They are hidden
// behind walls like the rest of the scene but write no depth, so they never cut what is behind.
void Renderer::DrawWorldTexts(Camera& camera) {
  // Without a loaded font there are no glyphs to draw.
  if (!fontTexture_) return;
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  const glm::vec3 right = camera.transform().right(), up = camera.transform().up();
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl::DepthMask(GL_FALSE);
  SetBatch(fontTexture_, viewProjection);
  for (UiText* text : engine_.FindAll<UiText>()) {
    if (!text->inWorld || text->text.empty() || !text->activeAndEnabled() ||
        !camera.SeesLayer(text->object().layer()))
      continue;
    // The colour is copied so that the effective alpha can replace its own without changing the
    // component.
    Color color = text->color;
    color.a = text->EffectiveAlpha();
    // A box wide enough for any line, centred on the object: the alignment places the text in it.
    const float half = std::max(text->fontSize, 1.0f) * 64;
    UiMesh mesh;
    font_.Layout(text->text, text->fontSize, {-half, -half}, {half, half}, text->alignment, color,
                 mesh);
    const glm::vec3 centre = text->transform().position();
    for (std::uint32_t index : mesh.indices) {
      // The layout's x and y run along the camera's right and up axes: (10, 5) at a worldScale of
      // 0.01 ends up 0.1 m right and 0.05 m above the object.
      const UiVertex& v = mesh.vertices[index];
      const glm::vec3 position =
          centre + (right * v.position.x + up * v.position.y) * text->worldScale;
      unlitBatch_.push_back({position, v.uv, ToVec(v.color)});
    }
    ++stats_.worldTexts;
  }
  FlushUnlit();
}

// Call it before adding vertices. Those already waiting are drawn first, with the texture and
// matrix they were added under; when both stay the same, the batch just grows.
void Renderer::SetBatch(unsigned texture, const glm::mat4& viewProjection) {
  if (texture != batchTexture_ || viewProjection != batchViewProjection_) FlushUnlit();
  batchTexture_ = texture;
  batchViewProjection_ = viewProjection;
}

// Uploads and draws the waiting vertices, then empties the batch; with nothing waiting it touches
// no GL state.
void Renderer::FlushUnlit() {
  if (unlitBatch_.empty()) return;
  unlit_.Use();
  gl::UniformMatrix4fv(unlit_.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(batchViewProjection_));
  gl::Uniform1i(unlit_.Uniform("uTexture"), 0);
  gl::ActiveTexture(GL_TEXTURE0);
  // Texture 0 would sample as black in the shader, so white takes its place and the vertex colours
  // show.
  gl::BindTexture(GL_TEXTURE_2D, batchTexture_ ? batchTexture_ : textures_.White());
  gl::BindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  // The whole store is replaced with each flush, so the buffer fits a batch of any size and the
  // driver need not wait for a draw still using the old data.
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unlitBatch_.size() * sizeof(UnlitVertex)),
                 unlitBatch_.data(), GL_STREAM_DRAW);
  gl::EnableVertexAttribArray(POSITION);
  gl::EnableVertexAttribArray(UV);
  gl::EnableVertexAttribArray(COLOR);
  gl::VertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(UnlitVertex),
                          reinterpret_cast<void*>(offsetof(UnlitVertex, position)));
  gl::VertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, sizeof(UnlitVertex),
                          reinterpret_cast<void*>(offsetof(UnlitVertex, uv)));
  gl::VertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(UnlitVertex),
                          reinterpret_cast<void*>(offsetof(UnlitVertex, color)));
  gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(unlitBatch_.size()));
  // DrawMeshes uses no colour array, so it must not stay on with a pointer into the stream buffer.
  gl::DisableVertexAttribArray(COLOR);
  unlitBatch_.clear();
}

// Keeps the current matrix, so the caller must have set the screen projection with SetBatch
// before. The indices are spelled out into single vertices, because FlushUnlit draws without an
// index buffer.
void Renderer::AddUiMesh(const UiMesh& mesh, unsigned texture) {
  SetBatch(texture, batchViewProjection_);
  for (std::uint32_t index : mesh.indices) {
    const UiVertex& v = mesh.vertices[index];
    unlitBatch_.push_back({{v.position, 0}, v.uv, ToVec(v.color)});
  }
}

// Draws the HUD, the ad panel and ImGui in that order with the depth test off, so what is drawn
// later lies on top.
void Renderer::DrawUi(int width, int height) {
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_DEPTH_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const glm::mat4 projection = ScreenProjection(width, height);
  SetBatch(textures_.White(), projection);
  if (UiSystem* ui = engine_.FindService<UiSystem>()) {
    UiSprites& sprites = engine_.Service<UiSprites>();
    for (SceneObject* object : ui->DrawList()) {
      for (const auto& component : object->components()) {
        if (!component->activeAndEnabled()) continue;
        if (auto* image = dynamic_cast<UiImage*>(component.get())) {
          UiMesh mesh = image->BuildMesh();
          // Button states without their own sprites: pressed darkens, disabled fades.
          if (const UiButton* button = object->Get<UiButton>();
              button && (!button->targetImage || button->targetImage.get() == image)) {
            const bool pressed = button->pressed() && button->pressedSprite.empty();
            const bool disabled = !button->IsInteractable() && button->disabledSprite.empty();
            for (UiVertex& v : mesh.vertices) {
              if (pressed)
                v.color = {v.color.r * 0.7f, v.color.g * 0.7f, v.color.b * 0.7f, v.color.a};
              if (disabled) v.color.a *= 0.5f;
            }
          }
          const Sprite* sprite = image->sprite.empty() ? nullptr : sprites.Find(image->sprite);
          // An unknown or flat sprite has no file to look up and gives 0, which the next line
          // turns into white, leaving the image's plain colour.
          const unsigned texture = sprite && !sprite->flat() ? textures_.Find(sprite->file) : 0;
          AddUiMesh(mesh, texture ? texture : textures_.White());
          ++stats_.uiGraphics;
        } else if (auto* text = dynamic_cast<UiText*>(component.get())) {
          // World texts were already drawn by the cameras in DrawWorldTexts.
          if (text->inWorld || text->text.empty() || !fontTexture_) continue;
          const UiRect::Layout layout = UiRect::Resolve(*object);
          Color color = text->color;
          color.a = text->EffectiveAlpha();
          UiMesh mesh;
          // The font size is in canvas units and the rect in pixels, so the size is scaled: 20
          // units at 1.5 pixels per unit are laid out at 30.
          font_.Layout(text->text, text->fontSize * layout.pixelsPerUnit.y, layout.rect.min,
                       layout.rect.max, text->alignment, color, mesh);
          AddUiMesh(mesh, fontTexture_);
          ++stats_.uiGraphics;
        }
      }
    }
  }
  // Draws what is left of the HUD before the panel is added.
  FlushUnlit();
  DrawAdPanel(width, height);

  // Dear ImGui last, on top of everything, clipped to its own rectangles.
  ImDrawData* data = imgui_->Build(width, height, engine_.clock().realFrameTime());
  if (!data) return;
  gl::Enable(GL_SCISSOR_TEST);
  // Bottom and top are swapped because ImGui counts y down from the top edge.
  const glm::mat4 imguiProjection =
      glm::ortho(0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, -1.0f, 1.0f);
  for (int l = 0; l < data->CmdListsCount; ++l) {
    const ImDrawList* list = data->CmdLists[l];
    for (const ImDrawCmd& command : list->CmdBuffer) {
      if (command.UserCallback) continue;
      const ImVec4 clip = command.ClipRect;
      // ClipRect holds left, top, right and bottom from the top left, but glScissor wants the
      // lower left corner and a size: a clip from y = 100 to 150 in a height of 600 gives y = 450
      // and 50 high.
      gl::Scissor(static_cast<int>(clip.x), height - static_cast<int>(clip.w),
                  static_cast<int>(clip.z - clip.x), static_cast<int>(clip.w - clip.y));
      SetBatch(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(command.GetTexID())),
               imguiProjection);
      for (unsigned i = 0; i < command.ElemCount; ++i) {
        // Both offsets belong to the command, since several commands share one list's buffers.
        const ImDrawVert& v =
            list->VtxBuffer[command.VtxOffset + list->IdxBuffer[command.IdxOffset + i]];
        unlitBatch_.push_back({{v.pos.x, v.pos.y, 0}, {v.uv.x, v.uv.y}, Unpack(v.col)});
      }
      // The next command changes the scissor box, which SetBatch does not watch, so each command
      // is drawn under its own.
      FlushUnlit();
    }
  }
  gl::Disable(GL_SCISSOR_TEST);
}

// An ad on the screen covers the whole game, as the networks' full-screen ads do: a dark panel
// with a line saying what it is and how long it has left.
void Renderer::DrawAdPanel(int width, int height) {
  std::string caption;
  if (const AdUnitSdk* ads = engine_.FindService<AdUnitSdk>()) {
    if (const auto shown = ads->onScreen())
      caption = fmt::format("AD: {} ({:.0f} s)", AdFormatName(shown->format),
                            std::ceil(shown->secondsLeft));
  }
  // Checked second, so when both services report an ad the video's caption replaces the first one.
  if (const PlacementVideoSdk* videos = engine_.FindService<PlacementVideoSdk>()) {
    if (const auto secondsLeft = videos->onScreen())
      caption = fmt::format("AD: video ({:.0f} s)", std::ceil(*secondsLeft));
  }
  if (caption.empty()) return;
  const glm::vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  UiMesh panel;
  panel.AddQuad({0, 0}, screen, AD_PANEL_COLOR);
  AddUiMesh(panel, textures_.White());
  if (fontTexture_) {
    UiMesh text;
    // The caption is a twelfth of the screen height, 60 pixels on 720. Without a font the dark
    // panel still covers the game.
    font_.Layout(caption, screen.y / 12, {0, 0}, screen, UiTextAlignment::Center, Color::White,
                 text);
    AddUiMesh(text, fontTexture_);
  }
  // Must happen before DrawUi turns the scissor test on for ImGui, or the panel could be cut.
  FlushUnlit();
}

// Returns the framebuffer as RGBA with the bottom row first, as GL stores it, so a caller writing
// a top-down image must flip the rows.
std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  // An alignment of 1 means no padding between rows: pixel (x, y) from the bottom left starts at
  // byte (y * width + x) * 4, matching the size of the vector.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace qm::engine
