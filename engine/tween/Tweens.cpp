/*
 * Keeps a list of tweens and steps them in Frame, writing an eased value between a start and an
 * end into the target. The public creators fill in kind, target and end value, then go through
 * Add, which sets the id and tick counts. Frame measures the time since its last call, runs Start
 * once the delay has passed and Apply on every step after it. Ending a tween only sets its
 * finished flag; Frame's sweep removes the entry, and the completions run after that.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace qm::engine {

// Both marks start at the clock's present, so the first Frame measures only the time since
// construction and not the clock's whole past.
Tweens::Tweens(Engine& engine)
    : engine_(engine),
      lastTimeTicks_(engine.clock().timeTicks()),
      lastRealTicks_(engine.clock().realTicks()) {}

TweenId Tweens::Add(Tween tween, float seconds) {
  // Ids count up from 1, which leaves 0 free to mean no tween.
  tween.id = nextId_++;
  // Negative times become 0; a tween of 0 ticks lands on its end value in the first step after its
  // delay.
  tween.durationTicks = Clock::ToTicks(std::max(0.0f, seconds));
  tween.delayTicks = Clock::ToTicks(std::max(0.0f, tween.options.delay));
  // Frame skips the tween while the clock still shows this number, so time that passed before it
  // was made is not counted.
  tween.madeInFrame = engine_.clock().frame();
  tweens_.push_back(std::move(tween));
  return tweens_.back().id;
}

// The start value stays unset here, because Start reads it from the object once the delay is over.
Tweens::Tween Tweens::ObjectTween(Kind kind, SceneObject& target, TweenOptions options) {
  Tween tween;
  tween.kind = kind;
  tween.object = target;
  tween.options = std::move(options);
  return tween;
}

TweenId Tweens::Move(SceneObject& target, glm::vec3 to, float seconds, TweenOptions options) {
  Tween tween = ObjectTween(Kind::Move, target, std::move(options));
  tween.to = to;
  return Add(std::move(tween), seconds);
}

TweenId Tweens::Scale(SceneObject& target, glm::vec3 to, float seconds, TweenOptions options) {
  Tween tween = ObjectTween(Kind::Scale, target, std::move(options));
  tween.to = to;
  return Add(std::move(tween), seconds);
}

TweenId Tweens::Rotate(SceneObject& target, glm::quat to, float seconds, TweenOptions options) {
  Tween tween = ObjectTween(Kind::Rotate, target, std::move(options));
  tween.toRotation = to;
  return Add(std::move(tween), seconds);
}

TweenId Tweens::MoveUi(UiRect& target, glm::vec2 to, float seconds, TweenOptions options) {
  Tween tween;
  tween.kind = Kind::MoveUi;
  tween.object = target.object();
  // The component is held besides its object so that TargetAlive notices when it goes while the
  // object lives on.
  tween.component = &target;
  tween.to = {to, 0};
  tween.options = std::move(options);
  return Add(std::move(tween), seconds);
}

TweenId Tweens::Fade(Component& target, float to, float seconds, TweenOptions options) {
  Tween tween;
  // The kind must agree with the real class: Start and Apply use static_cast on the strength of
  // it.
  if (dynamic_cast<UiGraphic*>(&target)) {
    tween.kind = Kind::FadeGraphic;
  } else if (dynamic_cast<UiGroup*>(&target)) {
    tween.kind = Kind::FadeGroup;
  } else {
    Log::Debug("tween", "cannot fade {} on {}: not a UiText, UiImage or UiGroup",
               target.Type().name, target.object().Path());
    return 0;
  }
  tween.object = target.object();
  tween.component = &target;
  // A single number travels in x, so the same vec3 mix serves every kind but Rotate.
  tween.to = {to, 0, 0};
  tween.options = std::move(options);
  return Add(std::move(tween), seconds);
}

// The start is given by the caller, so Start leaves it alone; owner serves only as the lifetime
// the tween is tied to.
TweenId Tweens::Value(SceneObject& owner, float from, float to, float seconds,
                      std::function<void(float)> apply, TweenOptions options) {
  Tween tween;
  tween.kind = Kind::Value;
  tween.object = owner;
  tween.from = {from, 0, 0};
  tween.to = {to, 0, 0};
  tween.apply = std::move(apply);
  tween.options = std::move(options);
  return Add(std::move(tween), seconds);
}

void Tweens::Cancel(TweenId id) {
  // Flags and does not erase, since a callback may call this while Frame is walking the list by
  // index. An unknown id matches nothing.
  for (Tween& tween : tweens_)
    if (tween.id == id) tween.finished = true;
}

int Tweens::CancelFor(const SceneObject& target) {
  int count = 0;
  for (Tween& tween : tweens_) {
    // Skipping finished entries keeps a second call in the same frame from counting them again.
    if (!tween.finished && tween.object.get() == &target) {
      tween.finished = true;
      ++count;
    }
  }
  return count;
}

bool Tweens::IsRunning(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& tween) {
    // Testing the target too makes a tween read as ended as soon as its target goes, before Frame
    // has flagged it.
    return tween.id == id && !tween.finished && TargetAlive(tween);
  });
}

int Tweens::RunningCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
    return !t.finished && TargetAlive(t);
  }));
}

bool Tweens::TargetAlive(const Tween& tween) const {
  const SceneObject* object = tween.object.get();
  // An object waiting to be destroyed already counts as gone, even though the Ref still resolves.
  if (!object || object->pendingDestroy()) return false;
  // These kinds write through the component, and Start and Apply dereference it unchecked, so this
  // test has to pass before either runs.
  const bool needsComponent = tween.kind == Kind::MoveUi || tween.kind == Kind::FadeGraphic ||
                              tween.kind == Kind::FadeGroup;
  return !needsComponent || tween.component.get() != nullptr;
}

// Runs once per tween, at the end of its delay, so a target that moved during the delay starts
// from where it is now.
void Tweens::Start(Tween& tween) {
  tween.started = true;
  SceneObject& object = *tween.object;
  switch (tween.kind) {
    case Kind::Move:
      tween.from = object.transform().position();
      break;
    case Kind::Scale:
      tween.from = object.transform().localScale();
      break;
    case Kind::Rotate:
      tween.fromRotation = object.transform().rotation();
      break;
    case Kind::MoveUi:
      tween.from = {static_cast<UiRect*>(tween.component.get())->offset, 0};
      break;
    case Kind::FadeGraphic:
      tween.from.x = static_cast<UiGraphic*>(tween.component.get())->color.a;
      break;
    case Kind::FadeGroup:
      tween.from.x = static_cast<UiGroup*>(tween.component.get())->alpha;
      break;
    case Kind::Value:
      break;
  }
}

void Tweens::Apply(Tween& tween, float progress) {
  // progress is eased: it may leave [0, 1] (back, elastic); 1 gives exactly the target.
  const auto mix = [&](glm::vec3 a, glm::vec3 b) {
    // From 10 to 20, progress 1.1 gives 21. At exactly 1 the end value itself is returned, as a +
    // (b - a) can miss it by rounding.
    return progress == 1.0f ? b : a + (b - a) * progress;
  };
  SceneObject& object = *tween.object;
  switch (tween.kind) {
    case Kind::Move:
      object.transform().SetPosition(mix(tween.from, tween.to));
      break;
    case Kind::Scale:
      object.transform().SetLocalScale(mix(tween.from, tween.to));
      break;
    case Kind::Rotate:
      object.transform().SetRotation(
          progress == 1.0f ? tween.toRotation
                           : SlerpExtrapolate(tween.fromRotation, tween.toRotation, progress));
      break;
    case Kind::MoveUi:
      static_cast<UiRect*>(tween.component.get())->offset = glm::vec2(mix(tween.from, tween.to));
      break;
    case Kind::FadeGraphic:
      static_cast<UiGraphic*>(tween.component.get())->color.a = mix(tween.from, tween.to).x;
      break;
    case Kind::FadeGroup:
      static_cast<UiGroup*>(tween.component.get())->alpha = mix(tween.from, tween.to).x;
      break;
    case Kind::Value: {
      // A copy: the callback may add tweens, which moves this one.
      const std::function<void(float)> apply = tween.apply;
      // Calling an empty std::function would throw, and Frame would then end the tween without its
      // completion.
      if (apply) apply(mix(tween.from, tween.to).x);
      break;
    }
  }
}

void Tweens::Frame() {
  const Clock& clock = engine_.clock();
  const std::int64_t scaledTicks = clock.timeTicks() - lastTimeTicks_;
  const std::int64_t realTicks = clock.realTicks() - lastRealTicks_;
  // The marks move forward before any callback runs, and all tweens in this pass share the same
  // two time steps.
  lastTimeTicks_ = clock.timeTicks();
  lastRealTicks_ = clock.realTicks();
  // Completions are collected here and run after the walk and the sweep, when nothing holds an
  // index or reference into the list.
  std::vector<std::function<void()>> completions;
  // Index loop: a callback or an apply may add tweens (they start next frame).
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tween = tweens_[i];
    if (tween.finished) continue;
    if (!TargetAlive(tween)) {
      tween.finished = true;  // silently: the target is gone
      continue;
    }
    if (tween.madeInFrame == clock.frame()) continue;
    // Elapsed time includes the delay, so what is left over when the delay ends carries into the
    // movement.
    tween.elapsedTicks += tween.options.realTime ? realTicks : scaledTicks;
    if (tween.elapsedTicks < tween.delayTicks) continue;
    if (!tween.started) Start(tween);
    // With a delay of 10 ticks and a duration of 40, elapsed 30 gives running 20 and t 0.5;
    // elapsed 55 gives 45, which is done.
    const std::int64_t running = tween.elapsedTicks - tween.delayTicks;
    // This also keeps a zero duration away from the division below, as 0 >= 0 is already done.
    const bool done = running >= tween.durationTicks;
    const float t = done ? 1.0f
                         : static_cast<float>(static_cast<double>(running) /
                                              static_cast<double>(tween.durationTicks));
    try {
      Apply(tweens_[i], Evaluate(tweens_[i].options.ease, t));
    } catch (const std::exception& e) {
      Log::Error("tween", "a tween's apply threw: {}", e.what());
      // A tween whose callback threw ends without onComplete, and the loop goes on with the
      // others.
      tweens_[i].finished = true;
      continue;
    }
    Tween& after = tweens_[i];  // Apply may have grown the list
    // The callback may have cancelled its own tween; it is then finished already and its
    // completion is not queued.
    if (done && !after.finished) {
      after.finished = true;
      if (after.options.onComplete) completions.push_back(std::move(after.options.onComplete));
    }
  }
  std::erase_if(tweens_, [](const Tween& tween) { return tween.finished; });
  for (const auto& complete : completions) {
    // Each completion has its own try, so one that throws does not keep the rest from running.
    try {
      complete();
    } catch (const std::exception& e) {
      Log::Error("tween", "a tween's completion threw: {}", e.what());
    }
  }
}

}  // namespace qm::engine
