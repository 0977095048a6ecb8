#pragma once
// The animation service: it advances every active, enabled Animator once per frame, in the
// services' Frame hook (after the OnFrame pass, before OnLateFrame, so game code that sets a
// parameter in OnFrame sees the transition in the same frame and cameras read the driven
// fields in OnLateFrame). Time is the frame's scaled time (clock().frameTime()); at time scale
// 0 nothing advances. Animators are advanced in the order they were enabled, so a run is the
// same every time. The service also keeps the controller files, one shared copy per file.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace qm::engine {

class Animator;
class AnimGraph;
class Engine;

class Animators : public EngineService {
 public:
  explicit Animators(Engine& engine) : engine_(engine) {}

  void Frame() override;

  // The controller a name stands for: a name ending in ".json" is a file path (a relative one
  // from the assets folder), any other name is assets/animation/<name>.json. Null when the
  // file is missing or wrong; the reason is logged once, the first time the file is asked for.
  std::shared_ptr<const AnimGraph> Controller(std::string_view name);
  std::filesystem::path ControllerPath(std::string_view name) const;
  // Drops the kept controllers so the next request reads the files again (tools, tests).
  // Animators keep the copy they hold until they swap controllers.
  void ForgetControllers() { controllers_.clear(); }

  // Animators enter and leave with OnEnabled / OnDisabled.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  int animatorCount() const { return static_cast<int>(animators_.size()); }

 private:
  Engine& engine_;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<Animator>> pass_;  // this frame's snapshot: the list may change under it
  std::map<std::string, std::shared_ptr<const AnimGraph>, std::less<>> controllers_;
};

}  // namespace qm::engine
