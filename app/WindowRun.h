#pragma once
// A run of the game in the desktop window: the window opens before the first scene loads (so
// the screen has its real size when the HUD lays out), each frame handles the window's events,
// runs one engine frame of the real time that passed and shows it. With --frames or --seconds
// (and always with --screenshot) frames are exactly 1/60 s, so a screenshot is the same picture
// on every machine; --screenshot writes the last frame as a PNG. Without a display it prints
// one line saying how to run headless, and exits with 1.
#include "app/HeadlessRun.h"

namespace qm::app {

int RunWindowed(const RunOptions& options);

}  // namespace qm::app
