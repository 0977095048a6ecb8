#pragma once
// What the window tests share: SDL's off-screen video driver and dummy audio driver (no X
// server, no sound card), an engine with its own data folder, a hidden window, helpers that
// post SDL events through the window's own event loop, and the scene pieces the tests build.
#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/window/DesktopWindow.h"

namespace qm::engine::testing {

// The game's stand-in for a weapon: the HUD's reload button calls reloadWeapon.
class WeaponStub : public Component {
  QM_COMPONENT(WeaponStub, Component)
 public:
  int reloads = 0;
  int clicks = 0;
  static void DescribeMethods(MethodTable& m) {
    m.Method("reloadWeapon", &WeaponStub::reloadWeapon);
    m.Method("Clicked", &WeaponStub::Clicked);
  }
  void reloadWeapon() { ++reloads; }
  void Clicked() { ++clicks; }
};

// Records the application events components hear.
class AppEventLog : public Component {
  QM_COMPONENT(AppEventLog, Component)
 public:
  int pauses = 0, resumes = 0, focusLost = 0, focusGained = 0;
  void OnAppPause(bool paused) override { ++(paused ? pauses : resumes); }
  void OnAppFocus(bool focused) override { ++(focused ? focusGained : focusLost); }
};

using Rgba = std::array<int, 4>;

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Opens the window (hidden, no vsync); options.audio is off unless the test wants it.
  bool OpenWindow(WindowOptions options = {});
  WindowOptions SmallWindow() const;
  // Handles the window's events, runs one 1/60 s frame and renders it.
  void Frame(int count = 1);

  Rgba PixelAt(int x, int y);  // screen pixels from the bottom-left

  // Posts events into SDL's queue; the next Frame handles them. Positions from the bottom-left.
  void PostKey(SDL_Scancode key, bool down);
  void PostMouseMove(glm::vec2 screen, glm::vec2 relative = {0, 0});
  void PostMouseButton(glm::vec2 screen, Uint8 button, bool down);
  void PostWindowEvent(Uint8 windowEvent, int data1 = 0, int data2 = 0);

  // Scene pieces.
  SceneObject& AddCamera(glm::vec3 position, Color background);
  SceneObject& AddBox(glm::vec3 position, Color color);
  SceneObject& AddSun(glm::vec3 eulerDegrees, float intensity = 1);
  SceneObject& AddCanvas();
  SceneObject& AddImage(SceneObject& parent, std::string name, glm::vec2 anchor, glm::vec2 offset,
                        glm::vec2 size, std::string sprite);

  std::filesystem::path dataDir_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<DesktopWindow> window_;
};

}  // namespace qm::engine::testing
