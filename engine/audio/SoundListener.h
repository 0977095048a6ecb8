#pragma once
// Where the game is heard from: the object's position is the listener's (the main camera's
// object usually carries it). The most recently enabled listener is the one the mixer uses.
// Volume and pause are global to the listener: VoiceMixer::SetListenerVolume / SetListenerPaused.
#include "engine/core/Component.h"

namespace qm::engine {

class SoundListener : public Component {
  QM_COMPONENT(SoundListener, Component)

 public:
  void VisitFields(FieldVisitor& v) override { Component::VisitFields(v); }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace qm::engine
