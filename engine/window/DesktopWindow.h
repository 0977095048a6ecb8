#pragma once
// The game's desktop window: an SDL2 window with an OpenGL context (3.3 core, or 2.1 when 3.3
// cannot be had), the renderer drawing into it, the event loop feeding keyboard, mouse and
// focus to the engine, and the sound device. The app drives it:
//
//   DesktopWindow window(engine);
//   if (!window.Open(options, error)) ...;       // error is one line (no display: how to run
//   headless) while (window.PumpEvents()) { engine.Frame(seconds); window.Present(); }
//
// PumpEvents handles SDL's events: keys and mouse go to WindowInput (the HUD's controls),
// resizing sets Screen (the canvas lays out again), focus goes to FocusPause, F11 (or the
// bound key) toggles the full screen, closing the window ends the loop. Present renders the
// frame and swaps. Open also reads the key bindings of the data folder (KeyBindings.h) and
// marks the platform as a desktop.
//
// SDL_VIDEODRIVER=offscreen renders without any display server (EGL): that is how tests and CI
// run it. QUELLMARK_GL=2.1 asks for the 2.1 context directly.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/gfx/Renderer.h"
#include "engine/window/AudioDevice.h"
#include "engine/window/FocusPause.h"

struct SDL_Window;
union SDL_Event;

namespace qm::engine {

class Engine;
class WindowInput;

struct WindowOptions {
  int width = 1280;  // pixels
  int height = 720;
  std::string title = "Quellmark";
  bool fullscreen = false;
  bool hidden = false;  // tests and screenshots need no visible window
  // The modern context asked for first; a version the driver cannot give (a test asks for
  // 9.9) makes the window fall back to 2.1.
  int coreMajor = 3;
  int coreMinor = 3;
  bool forceLegacyGl = false;  // straight to 2.1 (also QUELLMARK_GL=2.1)
  bool vsync = true;
  bool audio = true;
};

class DesktopWindow {
 public:
  explicit DesktopWindow(Engine& engine);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // False with one line in error when there is no display or no usable GL context.
  bool Open(const WindowOptions& options, std::string& error);
  bool isOpen() const { return window_ != nullptr; }

  // Handles the pending events; false once the window has been asked to close.
  bool PumpEvents();
  // Handles one event (PumpEvents calls this for each; tests may too).
  void HandleEvent(const SDL_Event& event);
  // Renders the engine's frame and shows it.
  void Present();
  // Renders the frame without showing it (for reading pixels back).
  void Render();
  std::vector<std::uint8_t> ReadPixels() const;
  bool WriteScreenshot(const std::filesystem::path& file, std::string& error);

  int width() const { return width_; }  // drawable pixels
  int height() const { return height_; }
  bool legacyGl() const { return legacyGl_; }
  const std::string& glVersion() const { return glVersion_; }
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  std::uint32_t windowId() const;
  SDL_Window* sdlWindow() const { return window_; }

  Renderer& renderer() { return *renderer_; }
  WindowInput& input() { return *input_; }
  FocusPause& focus() { return focus_; }
  AudioDevice& audio() { return audio_; }

  // The one line printed when no window can be opened for want of a display.
  static std::string NoDisplayMessage(const std::string& reason);

 private:
  // Hands the frame just drawn to the screen captures the frame asked for.
  void FillCaptures();
  bool CreateWindowAndContext(const WindowOptions& options, bool legacy, std::string& error);
  void DestroyWindow();
  void RefreshSize();
  void ApplyCapture();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  WindowInput* input_ = nullptr;
  FocusPause focus_;
  AudioDevice audio_;
  int width_ = 0;
  int height_ = 0;
  bool legacyGl_ = false;
  bool fullscreen_ = false;
  bool quit_ = false;
  bool videoInitialised_ = false;
  bool relativeMouse_ = false;
  std::string glVersion_;
};

}  // namespace qm::engine
