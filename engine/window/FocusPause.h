#pragma once
// The desktop's focus rule. Losing focus tells every component (OnAppFocus(false)), and when
// the game is running it pauses it the way the game pauses itself: the time scale goes to 0 and
// components hear OnAppPause(true). Regaining focus tells them again and resumes only a pause
// that the focus loss made: a game that was already paused (its pause menu, a finished level)
// stays paused, and so does one whose time scale something else changed meanwhile. The window
// clears held input itself (WindowInput::ReleaseAll) when focus goes.
namespace qm::engine {

class Engine;

class FocusPause {
 public:
  explicit FocusPause(Engine& engine) : engine_(engine) {}

  void FocusLost();
  void FocusGained();
  bool pausedByFocus() const { return paused_; }

 private:
  Engine& engine_;
  float savedTimeScale_ = 1;
  bool paused_ = false;
};

}  // namespace qm::engine
