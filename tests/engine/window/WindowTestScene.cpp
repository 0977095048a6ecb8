/*
 * Drives a real engine and a hidden SDL window for the window tests, and builds the small scenes
 * they draw. SetUp makes an engine on a temporary data folder, but the window exists only after
 * OpenWindow, and the frame, pixel and event helpers use it unchecked, so OpenWindow has to come
 * first. Posted input waits in SDL's queue until Frame pumps it, steps the engine and renders;
 * PixelAt then reads the result back. The scene helpers need only the engine.
 */
#include "WindowTestScene.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace qm::engine::testing {

QM_REGISTER_COMPONENT(WeaponStub)
QM_REGISTER_COMPONENT(AppEventLog)

void WindowTest::SetUpTestSuite() {
  // Set by the test itself, so it runs the same on a desktop, in CI and over ssh.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("QUELLMARK_GL");
}

void WindowTest::SetUp() {
  std::random_device random;
  // A parameterised test's name holds a slash ("Case/0"): as a path it would make a folder
  // inside a folder, and only the inner one would be removed.
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  // The random number keeps two simultaneous runs of one test out of each other's folder.
  dataDir_ = std::filesystem::temp_directory_path() /
             ("qm-window-test-" + std::to_string(random()) + "-" + name);
  std::filesystem::create_directories(dataDir_);
  EngineConfig config;
  config.dataDir = dataDir_;
  engine_ = std::make_unique<Engine>(config);
}

void WindowTest::TearDown() {
  // The window was built on a reference to the engine, so it goes first, and the folder after
  // both.
  window_.reset();
  engine_.reset();
  // The error_code overload reports a failed removal instead of throwing, so a left-over folder
  // fails no test.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

WindowOptions WindowTest::SmallWindow() const {
  WindowOptions options;
  options.width = 320;
  options.height = 240;
  options.hidden = true;
  options.vsync = false;
  options.audio = false;
  return options;
}

// Reports a failure with its message and also returns it, so that the caller's ASSERT_TRUE can
// stop the test before it uses a window that did not open.
bool WindowTest::OpenWindow(WindowOptions options) {
  window_ = std::make_unique<DesktopWindow>(*engine_);
  std::string error;
  const bool opened = window_->Open(options, error);
  EXPECT_TRUE(opened) << error;
  return opened;
}

void WindowTest::Frame(int count) {
  for (int i = 0; i < count; ++i) {
    // Events come before the step so that this frame already reacts to them, and rendering comes
    // last so that the pixels show the state just stepped.
    window_->PumpEvents();
    engine_->StepFrame();
    window_->Render();
  }
}

// Reads the whole frame back on each call. At 320 wide, (160, 120) starts at byte (120 * 320 +
// 160) * 4 = 154240. The position is not checked, so it must lie inside the window.
Rgba WindowTest::PixelAt(int x, int y) {
  const std::vector<std::uint8_t> pixels = window_->ReadPixels();
  const std::size_t at = (static_cast<std::size_t>(y) * window_->width() + x) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

void WindowTest::PostKey(SDL_Scancode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window_->windowId();
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = key;
  event.key.keysym.sym = SDL_GetKeyFromScancode(key);
  SDL_PushEvent(&event);
}

void WindowTest::PostMouseMove(glm::vec2 screen, glm::vec2 relative) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window_->windowId();
  event.motion.x = static_cast<int>(screen.x);
  // SDL counts y from the top: in a window 240 high, 60 from the bottom becomes 180. The relative
  // motion is not flipped, so its positive y points down.
  event.motion.y = window_->height() - static_cast<int>(screen.y);
  event.motion.xrel = static_cast<int>(relative.x);
  event.motion.yrel = static_cast<int>(relative.y);
  SDL_PushEvent(&event);
}

void WindowTest::PostMouseButton(glm::vec2 screen, Uint8 button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window_->windowId();
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = static_cast<int>(screen.x);
  event.button.y = window_->height() - static_cast<int>(screen.y);
  SDL_PushEvent(&event);
}

void WindowTest::PostWindowEvent(Uint8 windowEvent, int data1, int data2) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = window_->windowId();
  event.window.event = windowEvent;
  event.window.data1 = data1;
  event.window.data2 = data2;
  SDL_PushEvent(&event);
}

SceneObject& WindowTest::AddCamera(glm::vec3 position, Color background) {
  SceneObject& object = engine_->CreateObject("Camera");
  object.transform().SetPosition(position);
  Camera& camera = object.Add<Camera>();
  camera.main = true;
  camera.clearWith = ClearWith::Color;
  camera.backgroundColor = background;
  return object;
}

SceneObject& WindowTest::AddBox(glm::vec3 position, Color color) {
  SceneObject& object = engine_->CreateObject("Box");
  object.transform().SetPosition(position);
  MeshView& renderer = object.Add<MeshView>();
  renderer.primitive = Primitive::Box;
  renderer.material().color = color;
  return object;
}

SceneObject& WindowTest::AddSun(glm::vec3 eulerDegrees, float intensity) {
  SceneObject& object = engine_->CreateObject("Sun");
  object.transform().SetEulerAngles(eulerDegrees);
  Light& light = object.Add<Light>();
  light.type = LightKind::Directional;
  light.intensity = intensity;
  return object;
}

SceneObject& WindowTest::AddCanvas() {
  SceneObject& object = engine_->CreateObject("HUD");
  UiCanvas& canvas = object.Add<UiCanvas>();
  // With fitHeight 0 the scale follows the width alone: a window 320 wide gives 320 / 1920, a
  // sixth of a pixel per unit, whatever its height.
  canvas.referenceSize = {1920, 1080};
  canvas.fitHeight = 0;
  return object;
}

SceneObject& WindowTest::AddImage(SceneObject& parent, std::string name, glm::vec2 anchor,
                                  glm::vec2 offset, glm::vec2 size, std::string sprite) {
  SceneObject& object = engine_->CreateObject(std::move(name), &parent);
  UiRect& rect = object.Add<UiRect>();
  // With both anchors on one point, the offset runs from there to the image's centre: anchor 0,
  // offset 300 and width 200 span 200 to 400.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.offset = offset;
  rect.size = size;
  object.Add<UiImage>().SetSprite(std::move(sprite));
  return object;
}

}  // namespace qm::engine::testing
