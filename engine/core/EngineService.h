#pragma once
// A subsystem of the engine that ticks with the frame: physics, navigation, audio, input, UI,
// tweens... Services are made on first use by Engine::Service<T>() and live as long as the
// engine. Their hooks run at the points named in Callbacks.h, in order of order(), then of
// creation.
namespace qm::engine {

class Scene;

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual int order() const { return 0; }

  virtual void FrameBegin() {}
  virtual void PhysicsStep() {}
  virtual void Frame() {}
  virtual void LateFrame() {}
  virtual void FrameEnd() {}
  // The active scene is about to be unloaded, or a new one has been activated.
  virtual void SceneUnloading(Scene&) {}
  virtual void SceneActivated(Scene&) {}
};

}  // namespace qm::engine
