#pragma once
// What the UI fades share: one step of a graphic's alpha toward an end value, at a rate in
// alpha per second of scaled game time, stopping exactly on the end value.
#include "common/GameCommon.h"
#include "engine/ui/UiGraphic.h"

namespace qm::game {

// Runs until the graphic's alpha equals target (or the graphic is gone), one step per frame.
// The owner that starts it stops it by stopping its routines or switching its object off.
Routine FadeGraphicAlpha(Ref<engine::UiGraphic> graphic, float target, float ratePerSecond);

}  // namespace qm::game
