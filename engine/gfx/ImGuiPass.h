#pragma once
// The immediate-mode GUI pass: each frame turns the widget calls components made in their
// OnImmediateGui (ImmediateGui::lastFrame) into Dear ImGui widgets, and a button ImGui reports
// clicked becomes ImmediateGui::Click(text), so the next frame's Button call returns true, as
// headless tests click. Calls with a rect get a borderless window of their own at that rect
// (screen pixels from the bottom-left, turned into ImGui's top-left space); the others stack
// in one panel. The renderer draws the resulting draw lists.
//
// Dear ImGui 1.86 has no input-event queue: the window hands the mouse here (SetMouse) and it
// is written into ImGuiIO right before ImGui::NewFrame. ImGui keeps no ini file.
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

struct ImDrawData;
struct ImGuiContext;

namespace qm::engine {

class Engine;

class ImGuiPass {
 public:
  explicit ImGuiPass(Engine& engine);
  ~ImGuiPass();
  ImGuiPass(const ImGuiPass&) = delete;
  ImGuiPass& operator=(const ImGuiPass&) = delete;

  // Mouse in screen pixels from the top-left corner (SDL's space), buttons 0 left .. 2 middle.
  void SetMouse(glm::vec2 topLeftPosition, bool left, bool right, bool middle, float wheel);
  // Whether the mouse is over an ImGui window (the window then keeps it from the HUD).
  bool wantsMouse() const { return wantsMouse_; }

  // The font atlas as RGBA, for the renderer to upload; then the texture it made.
  std::vector<std::uint8_t> FontPixels(int& width, int& height);
  void SetFontTexture(unsigned texture);

  // This frame's widgets; null when the frame made no calls.
  ImDrawData* Build(int width, int height, float seconds);

 private:
  Engine& engine_;
  ImGuiContext* context_ = nullptr;
  glm::vec2 mouse_{-1, -1};
  bool buttons_[3] = {false, false, false};
  float wheel_ = 0;
  bool wantsMouse_ = false;
};

}  // namespace qm::engine
