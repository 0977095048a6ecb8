#pragma once
// Tweens: move, scale, rotate and fade scene objects and UI elements over a time with an
// easing, driven by the Frame service hook (after OnFrame and routines). Times are seconds of
// the scaled clock, or of the real clock with realTime (pause menus fading in at time scale
// 0); a delay is on the same clock. A tween counts time from the frame after the one it is
// made in and ends exactly on its target value, then calls onComplete. Tweens hold their
// targets through Refs: a destroyed target ends its tweens silently, with no callback.
//
//   tweens.Scale(badge, {1, 1, 1}, 0.2f, TweenOptions().WithEase(Ease::BackOut));
//   tweens.Fade(*panel.Get<UiGroup>(), 0, 0.3f, TweenOptions().InRealTime().OnComplete(hide));
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace qm::engine {

class Component;
class Engine;
class SceneObject;
class UiRect;

using TweenId = std::uint64_t;  // 0 is no tween

struct TweenOptions {
  Ease ease = Ease::Linear;
  float delay = 0;        // seconds before it starts, on the tween's clock
  bool realTime = false;  // real seconds (runs while the time scale is 0)
  std::function<void()> onComplete;

  // Chained setters: TweenOptions().WithEase(Ease::BackOut).OnComplete(done).
  TweenOptions& WithEase(Ease value) {
    ease = value;
    return *this;
  }
  TweenOptions& WithDelay(float seconds) {
    delay = seconds;
    return *this;
  }
  TweenOptions& InRealTime(bool value = true) {
    realTime = value;
    return *this;
  }
  TweenOptions& OnComplete(std::function<void()> callback) {
    onComplete = std::move(callback);
    return *this;
  }
};

class Tweens : public EngineService {
 public:
  explicit Tweens(Engine& engine);
  void Frame() override;

  // World position, local scale and world rotation of an object.
  TweenId Move(SceneObject& target, glm::vec3 to, float seconds, TweenOptions options = {});
  TweenId Scale(SceneObject& target, glm::vec3 to, float seconds, TweenOptions options = {});
  TweenId Rotate(SceneObject& target, glm::quat to, float seconds, TweenOptions options = {});
  // A UI element's offset (canvas units).
  TweenId MoveUi(UiRect& target, glm::vec2 to, float seconds, TweenOptions options = {});
  // The alpha of a UiText, UiImage or UiGroup; 0 (and a log line) for any other component.
  TweenId Fade(Component& target, float to, float seconds, TweenOptions options = {});
  // Any value: apply gets the eased value each frame; the tween belongs to owner.
  TweenId Value(SceneObject& owner, float from, float to, float seconds,
                std::function<void(float)> apply, TweenOptions options = {});

  // Ends tweens without their callbacks.
  void Cancel(TweenId id);
  // Every tween of the object or of a component on it. Returns how many.
  int CancelFor(const SceneObject& target);
  bool IsRunning(TweenId id) const;
  int RunningCount() const;

 private:
  enum class Kind { Move, Scale, Rotate, MoveUi, FadeGraphic, FadeGroup, Value };
  struct Tween {
    TweenId id = 0;
    Kind kind = Kind::Value;
    Ref<SceneObject> object;
    Ref<Component> component;
    glm::vec3 from{0, 0, 0}, to{0, 0, 0};
    glm::quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
    std::int64_t delayTicks = 0, durationTicks = 0, elapsedTicks = 0;
    std::int64_t madeInFrame = 0;
    TweenOptions options;
    std::function<void(float)> apply;
    bool started = false;
    bool finished = false;
  };

  static Tween ObjectTween(Kind kind, SceneObject& target, TweenOptions options);
  TweenId Add(Tween tween, float seconds);
  bool TargetAlive(const Tween& tween) const;
  void Start(Tween& tween);
  void Apply(Tween& tween, float progress);

  Engine& engine_;
  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
  std::int64_t lastTimeTicks_ = 0;
  std::int64_t lastRealTicks_ = 0;
};

}  // namespace qm::engine
