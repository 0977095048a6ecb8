#pragma once
// A subsystem of the engine that ticks with the frame: physics, navigation, audio, input, UI,
// tweens... Services are made on first use by Engine::Service<T>() and live as long as the
// engine. Their hooks run at the points named in Callbacks.h, in order of order(), then of
// creation.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameTimings.h"

namespace qm::engine {

class Scene;

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual int order() const { return 0; }
  // Where --bench counts the time of this service's hooks.
  virtual FramePhase timedAs() const { return FramePhase::Services; }

  virtual void FrameBegin() {}
  virtual void PhysicsStep() {}
  virtual void Frame() {}
  virtual void LateFrame() {}
  virtual void FrameEnd() {}
  // The active scene is about to be unloaded, or a new one has been activated.
  virtual void SceneUnloading(Scene&) {}
  virtual void SceneActivated(Scene&) {}

  // What a state dump shows of the service (the calls a stand-in SDK recorded, say): a name
  // and a list of texts. Services with no name are left out of dumps.
  virtual std::string_view DumpName() const { return {}; }
  virtual std::vector<std::string> DumpEntries() const { return {}; }
};

}  // namespace qm::engine
