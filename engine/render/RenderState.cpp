/*
 * Tracks the cameras, the environment in effect, shared textures and screen captures of one
 * engine. The environment arrives through DeclareEnvironment; SceneActivated then falls back to
 * defaults if none was declared, and settles which camera is main. A capture moves from captures_
 * to awaitingPixels_ in FrameEnd, and can be taken from there until the next FrameEnd.
 */
#include "engine/render/RenderState.h"

#include <utility>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneAtmosphere.h"
#include "engine/render/Screen.h"

namespace qm::engine {

RenderState::RenderState(Engine& engine) : engine_(engine) {}

void RenderState::AddCamera(Camera& camera) {
  // Removing first keeps one entry per camera; a camera added again moves to the end of the order.
  RemoveCamera(camera);
  cameras_.emplace_back(&camera);
}

void RenderState::RemoveCamera(Camera& camera) {
  // Entries whose camera no longer exists are swept out on the same pass.
  std::erase_if(cameras_, [&](const Ref<Camera>& r) { return !r || r.get() == &camera; });
}

Camera* RenderState::MainCamera() const {
  for (const Ref<Camera>& ref : cameras_) {
    Camera* camera = ref.get();
    if (camera && camera->main && camera->activeAndEnabled()) return camera;
  }
  return nullptr;
}

std::vector<Camera*> RenderState::ActiveCameras() const {
  std::vector<Camera*> out;
  for (const Ref<Camera>& ref : cameras_) {
    if (Camera* camera = ref.get(); camera && camera->activeAndEnabled()) out.push_back(camera);
  }
  // Stable, so cameras of equal depth keep the order they have in cameras_.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

std::shared_ptr<ScreenCapture> RenderState::CaptureScreen() {
  auto capture = std::make_shared<ScreenCapture>();
  capture->texture.name = "ScreenCapture";
  captures_.push_back(capture);
  return capture;
}

void RenderState::DeclareEnvironment(SceneAtmosphere& settings) {
  // The first declaration wins, but the same component may declare again to refresh its values.
  if (SceneAtmosphere* first = declaredBy_.get(); first && first != &settings) {
    Log::Error("render", "'{}' and '{}' both declare render settings; '{}' is used",
               first->object().Path(), settings.object().Path(), first->object().Path());
    return;
  }
  declaredBy_ = &settings;
  sceneEnvironment_ = settings.values;
  environment = settings.values;
}

// Frees the slot, so that the next declaration is not refused as a second one. The live values
// stay until a new declaration or activation replaces them.
void RenderState::SceneUnloading(Scene&) {
  declaredBy_.Reset();
}

void RenderState::SceneActivated(Scene& scene) {
  if (!declaredBy_) {
    sceneEnvironment_ = {};
    environment = {};
  }
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : cameras_) {
    Camera* camera = ref.get();
    // Only main cameras of the activated scene compete, disabled ones included; a main camera of
    // another scene keeps its flag.
    if (!camera || !camera->main || camera->object().scene() != &scene) continue;
    if (!first) {
      first = camera;
      continue;
    }
    Log::Error("scenes",
               "{}: cameras '{}' and '{}' are both marked main; '{}' stays the main camera",
               scene.file.string(), first->object().Path(), camera->object().Path(),
               first->object().Path());
    camera->main = false;
  }
}

std::vector<std::shared_ptr<ScreenCapture>> RenderState::TakeCapturesAwaitingPixels() {
  return std::exchange(awaitingPixels_, {});
}

void RenderState::ShareTexture(const std::string& name, std::shared_ptr<const Texture> texture) {
  if (texture)
    sharedTextures_[name] = std::move(texture);
  else
    sharedTextures_.erase(name);
}

// The pointer is borrowed from the map: sharing another texture under the name, or clearing it,
// may destroy the one it points to.
const Texture* RenderState::SharedTexture(const std::string& name) const {
  const auto it = sharedTextures_.find(name);
  return it == sharedTextures_.end() ? nullptr : it->second.get();
}

void RenderState::FrameEnd() {
  ++renderedFrames_;
  // Captures that were not taken since the last frame leave the list here; whoever holds the
  // shared pointer still has them.
  awaitingPixels_.clear();
  if (captures_.empty()) return;
  const Screen& screen = engine_.Service<Screen>();
  for (const auto& capture : captures_) {
    capture->texture.width = screen.width();
    capture->texture.height = screen.height();
    capture->frame = engine_.clock().frame();
    capture->ready = true;
  }
  awaitingPixels_ = std::move(captures_);
  captures_.clear();
}

}  // namespace qm::engine
