#include "engine/anim/Animators.h"

#include <algorithm>

#include "engine/anim/AnimGraph.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace qm::engine {

void Animators::Frame() {
  const float seconds = engine_.clock().frameTime();
  std::erase_if(animators_, [](const Ref<Animator>& animator) { return !animator; });
  // Events and game code may enable or disable animators while this pass runs.
  pass_ = animators_;
  for (const Ref<Animator>& ref : pass_) {
    Animator* animator = ref.get();
    if (animator && animator->activeAndEnabled()) animator->Advance(seconds);
  }
}

void Animators::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
    animators_.emplace_back(animator);
}

void Animators::Remove(Animator& animator) {
  // Erased in place, not swapped with the last, so the order of the others never changes.
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it != animators_.end()) animators_.erase(it);
}

std::filesystem::path Animators::ControllerPath(std::string_view name) const {
  const std::filesystem::path assets = engine_.config().assetsDir;
  if (name.ends_with(".json")) {
    const std::filesystem::path file(name);
    return file.is_absolute() ? file : assets / file;
  }
  return assets / "animation" / (std::string(name) + ".json");
}

std::shared_ptr<const AnimGraph> Animators::Controller(std::string_view name) {
  const std::string key = ControllerPath(name).lexically_normal().string();
  if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
  std::string error;
  std::shared_ptr<const AnimGraph> controller = AnimGraph::LoadFile(key, error);
  if (!controller) Log::Error("anim", "{}", error);
  // A failed file is kept as failed, so a hundred animators naming it make one line.
  controllers_.emplace(key, controller);
  return controller;
}

}  // namespace qm::engine
