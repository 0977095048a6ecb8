#pragma once
// The counters of the HUD (ammunition, health, grenades, enemies left) are written every frame
// and seldom change. A number is formatted on the stack, as std::to_string would write it, and
// the text is replaced only when it reads otherwise: the text comes out the same either way.
#include <string_view>

#include "common/GameCommon.h"

namespace qm::engine {
class UiText;
}

namespace qm::game {

void ShowNumber(const Ref<engine::UiText>& text, int value);
// "left/total", as the magazine reads.
void ShowNumberPair(const Ref<engine::UiText>& text, int left, int total);

}  // namespace qm::game
