// Colour facts are compile-time facts.
#include "engine/math/Color.h"

namespace qm::engine {
namespace {

static_assert(Color{} == Color::White, "an unset tint changes nothing");
// Clear and Black differ only in alpha, so equality has to compare alpha as well.
static_assert(Color::Clear.a == 0.0f && !(Color::Clear == Color::Black));
static_assert(Lerp(Color::Black, Color::White, 0.5f) == Color{0.5f, 0.5f, 0.5f, 1});
static_assert(Lerp(Color::Clear, Color::Red, 0.25f) == Color{0.25f, 0, 0, 0.25f},
              "alpha blends too");
static_assert(Lerp(Color::Red, Color::Blue, -1.0f) == Color::Red, "t is clamped below");
static_assert(Lerp(Color::Red, Color::Blue, 7.0f) == Color::Blue, "t is clamped above");
// Exact equality at t = 1: computing a + (b - a) * t in floats could miss the end by a rounding
// step.
static_assert(Lerp(Color{0.1f, 0.2f, 0.3f, 0.4f}, Color{0.7f, 0.9f, 0.6f, 0.3f}, 1.0f) ==
              Color{0.7f, 0.9f, 0.6f, 0.3f});

}  // namespace
}  // namespace qm::engine
