#pragma once
// Declares a scene's fog and ambient light in its scene file: one per scene, on any object.
// When the scene's objects are created it hands its values to RenderState, which then holds
// the live settings (RenderState::environment) that game code changes at run time. A scene
// without one starts with the defaults of EnvironmentSettings. The fields are those of
// EnvironmentSettings, flat: {"type": "SceneAtmosphere", "fields": {"fog": true, ...}}.
#include "engine/core/Component.h"
#include "engine/render/EnvironmentSettings.h"

namespace qm::engine {

class SceneAtmosphere : public Component {
  QM_COMPONENT(SceneAtmosphere, Component)

 public:
  EnvironmentSettings values;

  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    values.VisitFields(v);
  }

 protected:
  void OnCreate() override;
};

}  // namespace qm::engine
