#pragma once
// Templates: object trees in assets/templates/<name>.json, loaded once on first use and kept
// for the engine's life. They are never shown in a scene; CreateCopy makes live copies.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace qm::engine {

class Engine;
class SceneObject;

class TemplateLibrary {
 public:
  explicit TemplateLibrary(Engine& engine) : engine_(engine) {}

  // The template's root, or nullptr with one log line when the file is missing or broken.
  SceneObject* Get(std::string_view name);
  // Like Get, but reports the problem instead of logging it (for loaders).
  SceneObject* Load(std::string_view name, std::string& error);

 private:
  Engine& engine_;
  std::map<std::string, Ref<SceneObject>, std::less<>> loaded_;
  std::vector<std::string> loading_;  // catches templates that contain themselves
};

}  // namespace qm::engine
