#include "engine/window/FocusPause.h"

#include "engine/core/Engine.h"

namespace qm::engine {

void FocusPause::FocusLost() {
  engine_.NotifyAppFocus(false);
  if (paused_ || engine_.clock().timeScale() <= 0) return;
  savedTimeScale_ = engine_.clock().timeScale();
  engine_.clock().SetTimeScale(0);
  paused_ = true;
  engine_.NotifyAppPause(true);
}

void FocusPause::FocusGained() {
  engine_.NotifyAppFocus(true);
  if (!paused_) return;
  paused_ = false;
  // Something else took over the time scale while the window was away: leave it.
  if (engine_.clock().timeScale() != 0) return;
  engine_.clock().SetTimeScale(savedTimeScale_);
  engine_.NotifyAppPause(false);
}

}  // namespace qm::engine
