/*
 * Opens an SDL window with an OpenGL context, feeds its events to the engine, then draws and shows
 * each frame. Open runs in a fixed order: video subsystem, window and context, GL functions,
 * renderer, size, input and sound, since each GL step needs the one before it. Keyboard and mouse
 * events are translated to engine codes and queued in WindowInput, while resizing, focus and
 * quitting are handled as they arrive. width_ and height_ hold the drawable size that rendering,
 * captures and screenshots share. A failed window, context, GL load or renderer start tears down
 * what was built, so isOpen() is then false.
 */
#include "engine/window/DesktopWindow.h"

#include <SDL.h>

#include <fmt/core.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/gfx/GlApi.h"
#include "engine/gfx/Screenshot.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderState.h"
#include "engine/render/Screen.h"
#include "engine/window/KeyBindings.h"
#include "engine/window/WindowInput.h"

namespace qm::engine {
namespace {

// Physical key positions, so the movement keys stay under the fingers on any layout.
Key KeyFromScancode(SDL_Scancode code) {
  // The three ranges map by offset, so Key must keep A to Z, Num1 to Num9 and F1 to F12
  // consecutive, as SDL does. For example SDL_SCANCODE_C is A + 2 and becomes Key::A + 2.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  // Zero needs its own case because SDL places it after 9, outside the 1 to 9 range above.
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_INSERT:
      return Key::Insert;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_PAGEUP:
      return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return Key::PageDown;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
      return Key::Minus;
    case SDL_SCANCODE_EQUALS:
      return Key::Equals;
    case SDL_SCANCODE_COMMA:
      return Key::Comma;
    case SDL_SCANCODE_PERIOD:
      return Key::Period;
    case SDL_SCANCODE_SLASH:
      return Key::Slash;
    case SDL_SCANCODE_GRAVE:
      return Key::Backquote;
    // Keys without a mapping share Key::None, which WindowInput::KeyEvent drops.
    default:
      return Key::None;
  }
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the engine 0 left, 1 right, 2 middle.
int EngineMouseButton(Uint8 button) {
  // The side buttons become 3 and 4, which completes the 0..4 range that KeyBindings::Load
  // accepts. Other buttons give -1, which WindowInput::MouseButtonEvent ignores.
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_X1:
      return 3;
    case SDL_BUTTON_X2:
      return 4;
    default:
      return -1;
  }
}

bool LegacyAskedByEnvironment() {
  const char* value = std::getenv("QUELLMARK_GL");
  // Only the exact text "2.1" counts; an unset variable or a value such as "2" leaves the core
  // context as first choice.
  return value && std::strcmp(value, "2.1") == 0;
}

}  // namespace

DesktopWindow::DesktopWindow(Engine& engine) : engine_(engine), focus_(engine), audio_(engine) {}

// Members are destroyed after this body, so without the explicit reset the renderer would outlive
// its context. Each step copes with having nothing to release, so this also holds when Open failed
// or was never called.
DesktopWindow::~DesktopWindow() {
  renderer_.reset();  // its GL objects go while the context lives
  DestroyWindow();
  // SDL counts subsystem users, so this quit must pair with exactly one successful
  // SDL_InitSubSystem.
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string DesktopWindow::NoDisplayMessage(const std::string& reason) {
  return fmt::format(
      "no display to open the window on ({}); run `quellmark --headless`, or render off-screen "
      "with SDL_VIDEODRIVER=offscreen",
      reason);
}

// The context goes before the window it was made for. Both pointers are nulled, so a second call
// does nothing and isOpen() turns false. A live renderer must be reset before calling this.
void DesktopWindow::DestroyWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

// All or nothing: when it starts with no window and fails, window_ and context_ are both null
// again, and Open relies on that to try a second time with 2.1.
bool DesktopWindow::CreateWindowAndContext(const WindowOptions& options, bool legacy,
                                           std::string& error) {
  // SDL reads the attributes when the window and context are created, so they must be set first.
  // The reset keeps a second attempt from inheriting settings of the first.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  if (legacy) {
    // Profiles arrived with OpenGL 3.2, so a 2.1 request names none.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, options.coreMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.coreMinor);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  // This mode keeps the desktop's resolution, so the requested width and height do not give the
  // final size; RefreshSize reads the real one.
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The message is copied before DestroyWindow, because further SDL calls may replace it.
    error = SDL_GetError();
    DestroyWindow();
    return false;
  }
  return true;
}

bool DesktopWindow::Open(const WindowOptions& options, std::string& error) {
  if (!videoInitialised_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = NoDisplayMessage(SDL_GetError());
      return false;
    }
    // Set as soon as the init succeeds, so the destructor quits the subsystem even when a later
    // step of Open fails.
    videoInitialised_ = true;
    // With no display and no driver asked for, SDL falls back to its off-screen driver: the
    // window would open where nobody sees it and run until killed. Off-screen only when asked.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    // An empty SDL_VIDEODRIVER counts as not asked, the same as an unset one.
    if ((!asked || !*asked) && driver && std::string_view(driver) == "offscreen") {
      error = NoDisplayMessage("no X11 or Wayland display was found");
      return false;
    }
  }
  bool legacy = options.forceLegacyGl || LegacyAskedByEnvironment();
  std::string why;
  // The short circuit skips the core attempt when 2.1 was asked for. Otherwise a failure only logs
  // a warning, with the reason in why, and switches legacy on for the block below.
  if (!legacy && !CreateWindowAndContext(options, false, why)) {
    Log::Warning("render", "OpenGL {}.{} core is not available ({}); falling back to OpenGL 2.1",
                 options.coreMajor, options.coreMinor, why);
    legacy = true;
  }
  // Reached either directly or after the failed core attempt, which left window_ null. When the
  // core attempt succeeded, legacy is false and this is skipped.
  if (legacy && !window_ && !CreateWindowAndContext(options, true, why)) {
    error = fmt::format("cannot open a window with OpenGL 2.1 or later: {}", why);
    return false;
  }
  legacyGl_ = legacy;
  // The swap interval, the GL loading and the version query below all act on the current context,
  // so this comes first.
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  std::string missing;
  // The functions to load depend on the context actually obtained, not on the one requested. A
  // missing one ends Open; the fallback to 2.1 covers only window and context creation.
  if (!gl::Load(!legacy, missing)) {
    error = fmt::format("the OpenGL driver lacks {}", missing);
    DestroyWindow();
    return false;
  }
  const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  // glGetString can return null, and a std::string must not be built from a null pointer.
  glVersion_ = version ? version : "?";
  renderer_ = std::make_unique<Renderer>(engine_);
  if (!renderer_->Init(legacy, why)) {
    error = fmt::format("the renderer cannot start on OpenGL {}: {}", glVersion_, why);
    // The renderer goes first so that whatever it managed to create is released while the context
    // still exists.
    renderer_.reset();
    DestroyWindow();
    return false;
  }
  Log::Info("render", "window {}x{}, OpenGL {}{}", options.width, options.height, glVersion_,
            legacy ? " (2.1 path)" : "");
  fullscreen_ = options.fullscreen;
  // Gives width_ and height_ their first real values, which may differ from the options on a
  // high-DPI or full-screen window.
  RefreshSize();
  // A borrowed pointer to the engine's service. Until it is set, HandleEvent drops events and
  // ApplyCapture sees the mouse as free.
  input_ = &engine_.Service<WindowInput>();
  input_->SetBindings(
      KeyBindings::LoadOrCreate(engine_.config().dataDir, engine_.config().productName));
  engine_.Service<Platform>().SetHeadless(false);
  if (options.audio) audio_.Open();
  return true;
}

// Measures in drawable pixels and falls back to the window size if SDL reports none. The floor of
// 1 keeps later sizes from being zero: 0x0 becomes 1x1. Screen gets the same numbers, and
// WindowInput::ToScreen uses its height to flip y.
void DesktopWindow::RefreshSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  engine_.Service<Screen>().SetSize(width_, height_);
}

std::uint32_t DesktopWindow::windowId() const {
  // SDL uses 0 for no window, so callers can compare this with an event's window id.
  return window_ ? SDL_GetWindowID(window_) : 0;
}

void DesktopWindow::SetFullscreen(bool fullscreen) {
  if (!window_) return;
  // SDL returns 0 on success. On failure fullscreen_ keeps its old value, so the next press of the
  // toggle key asks for the same change again.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("render", "the full screen is not available: {}", SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
  // Updates the size at once, so the next frame need not wait for the resize event.
  RefreshSize();
}

// Brings SDL's relative mouse mode in line with WindowInput's capture state, calling SDL only on a
// change. Capture can change both before and during the engine's frame, so PumpEvents and Present
// each call this.
void DesktopWindow::ApplyCapture() {
  const bool wanted = input_ && input_->captured();
  if (wanted == relativeMouse_) return;
  relativeMouse_ = wanted;
  // Some drivers (the off-screen one) have no relative mode; motion still arrives with its
  // relative part, which is all the look pad needs.
  SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

void DesktopWindow::HandleEvent(const SDL_Event& event) {
  // Open sets input_ only after the renderer has started, which is why the mouse cases below use
  // renderer_ without a check.
  if (!input_) return;
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          RefreshSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Key and button releases that happen in another window never arrive here, so without
          // this a held key would stay down. The release is only queued; WindowInput applies it in
          // its next FrameBegin.
          input_->ReleaseAll();
          focus_.FocusLost();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focus_.FocusGained();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would otherwise flip the full screen back and forth while its key is held.
      if (event.key.repeat) break;
      const Key key = KeyFromScancode(event.key.keysym.scancode);
      const bool down = event.type == SDL_KEYDOWN;
      // Both the press and the release end here, so WindowInput never sees the full-screen key.
      // The None test keeps unmapped keys from matching an unset binding.
      if (key == input_->bindings().fullscreen && key != Key::None) {
        if (down) SetFullscreen(!fullscreen_);
        break;
      }
      input_->KeyEvent(key, down);
      break;
    }
    case SDL_MOUSEMOTION:
      renderer_->imgui().SetMouse(
          {float(event.motion.x), float(event.motion.y)}, event.motion.state & SDL_BUTTON_LMASK,
          event.motion.state & SDL_BUTTON_RMASK, event.motion.state & SDL_BUTTON_MMASK, 0);
      input_->MouseMotion({float(event.motion.x), float(event.motion.y)},
                          {float(event.motion.xrel), float(event.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // SDL_GetMouseState can already be ahead of this event. If a press and its release are
      // pumped together, the state says "up" while the press is handled, so the event's own button
      // takes its value from down and only the others use the state.
      const Uint32 state = SDL_GetMouseState(nullptr, nullptr);
      renderer_->imgui().SetMouse(
          {float(event.button.x), float(event.button.y)},
          event.button.button == SDL_BUTTON_LEFT ? down : (state & SDL_BUTTON_LMASK),
          event.button.button == SDL_BUTTON_RIGHT ? down : (state & SDL_BUTTON_RMASK),
          event.button.button == SDL_BUTTON_MIDDLE ? down : (state & SDL_BUTTON_MMASK), 0);
      // A click on a debug panel is the panel's, not the HUD's.
      if (down && renderer_->imgui().wantsMouse() && !input_->captured()) break;
      input_->MouseButtonEvent(EngineMouseButton(event.button.button), down);
      break;
    }
    case SDL_MOUSEWHEEL:
      renderer_->imgui().SetMouse({-1, -1}, false, false, false, float(event.wheel.y));
      break;
    default:
      break;
  }
}

bool DesktopWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    HandleEvent(event);
  ApplyCapture();
  // quit_ is not cleared again, so once this returns false it stays false.
  return !quit_;
}

void DesktopWindow::Render() {
  // Without a renderer nothing is drawn, and captures and sound are not updated either.
  if (!renderer_) return;
  renderer_->Render(width_, height_);
  // Runs after the draw, so the captures receive this frame's pixels.
  FillCaptures();
  audio_.Update();
}

void DesktopWindow::FillCaptures() {
  RenderState* state = engine_.FindService<RenderState>();
  if (!state) return;
  const auto captures = state->TakeCapturesAwaitingPixels();
  // Reading pixels back makes the CPU wait for the GPU, so frames without a capture skip it.
  // Several captures in one frame share a single read, each keeping its own copy.
  if (captures.empty()) return;
  const std::vector<std::uint8_t> pixels = ReadPixels();
  for (const auto& capture : captures) {
    capture->texture.width = width_;
    capture->texture.height = height_;
    capture->texture.rgba = pixels;
    ++capture->texture.version;
  }
}

// Capture is checked again after the frame, so a menu that opened in it gets the pointer back
// without waiting for the next PumpEvents.
void DesktopWindow::Present() {
  Render();
  ApplyCapture();
  if (window_) SDL_GL_SwapWindow(window_);
}

std::vector<std::uint8_t> DesktopWindow::ReadPixels() const {
  return renderer_ ? renderer_->ReadPixels(width_, height_) : std::vector<std::uint8_t>{};
}

// Saves what the last Render drew, at the current drawable size, so call Render first.
bool DesktopWindow::WriteScreenshot(const std::filesystem::path& file, std::string& error) {
  return Screenshot::WritePng(file, width_, height_, ReadPixels(), error);
}

}  // namespace qm::engine
