/*
 * Replays the GUI calls recorded by ImmediateGui as Dear ImGui windows, in a context of its own.
 * SetMouse stores input until Build feeds it to ImGui, and Build sends button presses back through
 * Click. The font atlas leaves through FontPixels and returns as a texture id through
 * SetFontTexture.
 */
#include "engine/gfx/ImGuiPass.h"

#include <imgui.h>

#include <fmt/core.h>

#include "engine/core/Engine.h"
#include "engine/ui/ImmediateGui.h"

namespace qm::engine {

ImGuiPass::ImGuiPass(Engine& engine) : engine_(engine) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names stop ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // Gives any context that was already current its place back; the other methods therefore select
  // context_ themselves.
  if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiPass::~ImGuiPass() {
  ImGui::DestroyContext(context_);
}

void ImGuiPass::SetMouse(glm::vec2 topLeftPosition, bool left, bool right, bool middle,
                         float wheel) {
  mouse_ = topLeftPosition;
  buttons_[0] = left;
  buttons_[1] = right;
  buttons_[2] = middle;
  // Scrolling adds up between builds, while position and buttons just take the newest value; Build
  // resets the sum so no movement counts twice.
  wheel_ += wheel;
}

std::vector<std::uint8_t> ImGuiPass::FontPixels(int& width, int& height) {
  ImGui::SetCurrentContext(context_);
  unsigned char* pixels = nullptr;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  return {pixels, pixels + static_cast<std::size_t>(width) * height * 4};
}

void ImGuiPass::SetFontTexture(unsigned texture) {
  ImGui::SetCurrentContext(context_);
  ImGui::GetIO().Fonts->SetTexID(
      reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)));
}

ImDrawData* ImGuiPass::Build(int width, int height, float seconds) {
  ImmediateGui* gui = engine_.FindService<ImmediateGui>();
  // A copy, so that a Click during the loop cannot change the list being walked.
  const std::vector<GuiCall> calls = gui ? gui->lastFrame() : std::vector<GuiCall>{};
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui needs a positive time step, so a zero one, as when time stands still, becomes 1/60 s.
  io.DeltaTime = seconds > 0 ? seconds : 1.0f / 60;
  io.MousePos = ImVec2(mouse_.x, mouse_.y);
  for (int i = 0; i < 3; ++i)
    io.MouseDown[i] = buttons_[i];
  io.MouseWheel = wheel_;
  wheel_ = 0;
  ImGui::NewFrame();
  bool panelOpen = false;
  int windowIndex = 0;
  const auto drawCall = [&](const GuiCall& call) {
    switch (call.kind) {
      case GuiCallKind::Label:
        ImGui::TextUnformatted(call.text.c_str());
        break;
      case GuiCallKind::Button: {
        // A zero size lets ImGui fit the button to its label.
        const ImVec2 size = call.rect ? ImVec2(call.rect->z, call.rect->w) : ImVec2(0, 0);
        if (ImGui::Button(call.text.c_str(), size) && gui) gui->Click(call.text);
        break;
      }
      case GuiCallKind::Box:
        ImGui::Separator();
        ImGui::TextUnformatted(call.text.c_str());
        ImGui::Separator();
        break;
    }
  };
  for (const GuiCall& call : calls) {
    // Consecutive calls without a rect share the "Debug" window. One with a rect closes it first,
    // so its own window is not nested inside.
    if (!call.rect) {
      if (!panelOpen) {
        ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
        ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        panelOpen = true;
      }
      drawCall(call);
      continue;
    }
    if (panelOpen) {
      ImGui::End();
      panelOpen = false;
    }
    const glm::vec4 r = *call.rect;  // x, y from the bottom-left, width, height
    // Flips y to ImGui's top-left origin: with height 720, a rect at y 20 and 30 high has its top
    // at 670.
    ImGui::SetNextWindowPos(ImVec2(r.x, static_cast<float>(height) - r.y - r.w));
    ImGui::SetNextWindowSize(ImVec2(r.z, r.w));
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
        (call.kind == GuiCallKind::Box ? 0 : ImGuiWindowFlags_NoBackground);
    // Must precede Begin, which reads the padding; without padding, a button of the rect's size
    // fills its window.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // The index keeps window ids distinct, and restarting it each build gives the same sequence of
    // calls the same ids, which a button needs to link press and release.
    ImGui::Begin(fmt::format("##gui{}", windowIndex++).c_str(), nullptr, flags);
    if (call.kind == GuiCallKind::Box) {
      ImGui::TextUnformatted(call.text.c_str());
    } else {
      drawCall(call);
    }
    ImGui::End();
    ImGui::PopStyleVar();
  }
  if (panelOpen) ImGui::End();
  ImGui::Render();
  wantsMouse_ = io.WantCaptureMouse;
  // The frame is completed even without calls; the returned data belongs to ImGui and lasts until
  // the next NewFrame.
  return calls.empty() ? nullptr : ImGui::GetDrawData();
}

}  // namespace qm::engine
