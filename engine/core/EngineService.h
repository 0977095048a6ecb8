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

// The frame hooks, one bit each.
enum class FrameHook : unsigned {
  FrameBegin = 1,
  PhysicsStep = 2,
  Frame = 4,
  LateFrame = 8,
  FrameEnd = 16
};

class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual int order() const { return 0; }
  // Where --bench counts the time of this service's hooks.
  virtual FramePhase timedAs() const { return FramePhase::Services; }

  // Most services use one or two of the frame hooks. The empty bodies here note that they
  // ran, and the engine calls a hook the service leaves empty only once: an override never
  // calls them.
  virtual void FrameBegin() { NoteEmpty(FrameHook::FrameBegin); }
  virtual void PhysicsStep() { NoteEmpty(FrameHook::PhysicsStep); }
  virtual void Frame() { NoteEmpty(FrameHook::Frame); }
  virtual void LateFrame() { NoteEmpty(FrameHook::LateFrame); }
  virtual void FrameEnd() { NoteEmpty(FrameHook::FrameEnd); }
  bool LeavesEmpty(FrameHook hook) const {
    return (emptyHooks_ & static_cast<unsigned>(hook)) != 0;
  }
  // The active scene is about to be unloaded, or a new one has been activated.
  virtual void SceneUnloading(Scene&) {}
  virtual void SceneActivated(Scene&) {}

  // What a state dump shows of the service (the calls a stand-in SDK recorded, say): a name
  // and a list of texts. Services with no name are left out of dumps.
  virtual std::string_view DumpName() const { return {}; }
  virtual std::vector<std::string> DumpEntries() const { return {}; }

 private:
  void NoteEmpty(FrameHook hook) { emptyHooks_ |= static_cast<unsigned>(hook); }

  unsigned emptyHooks_ = 0;  // FrameHook bits
};

}  // namespace qm::engine
