/*
 * Turns an Ease and a time fraction into progress by running the matching Tweeny curve from 0 to
 * 1. Fractions at or beyond either end are answered before a curve is chosen.
 */
#include "engine/tween/Easing.h"

#include <algorithm>

#include "engine/tween/TweenyCurves.h"

namespace qm::engine {
namespace {

// Entries follow the declaration order of Ease, so index 7 is BackIn in both; adding or moving an
// enumerator needs the same change here.
constexpr std::string_view EASE_NAMES[] = {
    "Linear",       "QuadIn",   "QuadOut",   "QuadInOut",  "CubicIn",   "CubicOut",
    "CubicInOut",   "BackIn",   "BackOut",   "BackInOut",  "ElasticIn", "ElasticOut",
    "ElasticInOut", "BounceIn", "BounceOut", "BounceInOut"};

// Tweeny's curves, run from 0 to 1 over the tween's fraction.
template <class Curve>
float Run(const Curve&, float t) {
  // The template keyword is required because run is a member template of a dependent type; the
  // curve object only carries that type.
  return Curve::template run<float>(t, 0.0f, 1.0f);
}

}  // namespace

// The unnamed parameter only selects the overload, so the value passed has no effect.
std::span<const std::string_view> FieldEnumNames(Ease) {
  return EASE_NAMES;
}

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The ends are exact whatever rounding the curve does on the way.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return Run(E::linear, t);
    case Ease::QuadIn:
      return Run(E::quadraticIn, t);
    case Ease::QuadOut:
      return Run(E::quadraticOut, t);
    case Ease::QuadInOut:
      return Run(E::quadraticInOut, t);
    case Ease::CubicIn:
      return Run(E::cubicIn, t);
    case Ease::CubicOut:
      return Run(E::cubicOut, t);
    case Ease::CubicInOut:
      return Run(E::cubicInOut, t);
    case Ease::BackIn:
      return Run(E::backIn, t);
    case Ease::BackOut:
      return Run(E::backOut, t);
    case Ease::BackInOut:
      return Run(E::backInOut, t);
    case Ease::ElasticIn:
      return Run(E::elasticIn, t);
    case Ease::ElasticOut:
      return Run(E::elasticOut, t);
    case Ease::ElasticInOut:
      return Run(E::elasticInOut, t);
    case Ease::BounceIn:
      return Run(E::bounceIn, t);
    case Ease::BounceOut:
      return Run(E::bounceOut, t);
    case Ease::BounceInOut:
      return Run(E::bounceInOut, t);
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer; it then
  // eases linearly.
  return t;
}

}  // namespace qm::engine
