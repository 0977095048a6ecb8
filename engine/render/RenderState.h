#pragma once
// The render state of the running game, the same headless and in a window: the cameras and the
// main camera, the scene's live fog and ambient light, the target frame rate and screen
// captures. The desktop renderer draws from it at the end of each frame; headless, the end of
// the frame is when cameras "render" (captures are filled then).
//
// The main camera is the first enabled camera on a shown object whose `main` flag is set, in
// the order cameras were created (file order for a loaded scene). A scene file that marks two
// cameras main is an error: when the scene is activated one error line names the file and both
// cameras, the first stays main and the others' flag is cleared. (The check runs when the
// scene is activated because the scene loader does not know components.)
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/render/EnvironmentSettings.h"
#include "engine/render/Texture.h"

namespace qm::engine {

class Camera;
class Engine;
class SceneAtmosphere;

class RenderState : public EngineService {
 public:
  explicit RenderState(Engine& engine);

  // Fog and ambient light in effect now; game code may change and restore them at will.
  EnvironmentSettings environment;
  // Frames per second the window should aim for; -1 leaves it to the display.
  int targetFrameRate = -1;

  // The values the active scene declared (its SceneAtmosphere), or the defaults.
  const EnvironmentSettings& sceneEnvironment() const { return sceneEnvironment_; }

  Camera* MainCamera() const;
  // Enabled cameras on shown objects in draw order: lower depth first, then creation order.
  std::vector<Camera*> ActiveCameras() const;

  // Asks for the screen's picture after the cameras render this frame (or the next one when
  // asked between frames). The texture has the screen's size.
  std::shared_ptr<ScreenCapture> CaptureScreen();
  std::int64_t renderedFrames() const { return renderedFrames_; }
  // The captures made ready by the last frame, for the window to fill with the pixels it drew
  // (headless nothing takes them and they keep no pixels).
  std::vector<std::shared_ptr<ScreenCapture>> TakeCapturesAwaitingPixels();

  // Textures made at run time that materials name in mainTexture; null clears the name.
  void ShareTexture(const std::string& name, std::shared_ptr<const Texture> texture);
  const Texture* SharedTexture(const std::string& name) const;

  // Components.
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);
  void DeclareEnvironment(SceneAtmosphere& settings);

  void SceneUnloading(Scene& scene) override;
  void SceneActivated(Scene& scene) override;
  void FrameEnd() override;

 private:
  Engine& engine_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<std::shared_ptr<ScreenCapture>> captures_;
  std::vector<std::shared_ptr<ScreenCapture>> awaitingPixels_;
  std::map<std::string, std::shared_ptr<const Texture>> sharedTextures_;
  EnvironmentSettings sceneEnvironment_;
  Ref<SceneAtmosphere> declaredBy_;
  std::int64_t renderedFrames_ = 0;
};

}  // namespace qm::engine
