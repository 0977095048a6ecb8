#pragma once
// Easing curves: t in [0, 1] (fraction of a tween's time) to progress, 0 at t = 0 and exactly 1
// at t = 1. Back overshoots past 1 near the end (Out) or dips below 0 at the start (In);
// Elastic rings around the end; Bounce bounces into it.
#include <span>
#include <string_view>

namespace qm::engine {

enum class Ease {
  Linear,
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  BackIn,
  BackOut,
  BackInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  BounceIn,
  BounceOut,
  BounceInOut
};
std::span<const std::string_view> FieldEnumNames(Ease);

// t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace qm::engine
