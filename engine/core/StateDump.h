#pragma once
// The state of a running game as JSON (format: docs/state-dump-format.md): every object of the
// active scene and of the objects kept across loads, depth first in file order, with its shown
// flags, world pose and each component's declared fields, then the preference store. Written
// by `quellmark --dump-state FILE` at the end of a run, so tests and tools can check from
// outside what a run did.
#include <filesystem>
#include <string>

namespace qm::engine {

class Engine;

class StateDump {
 public:
  static constexpr int FORMAT_VERSION = 1;

  // The dump as indented JSON text.
  static std::string ToText(Engine& engine);
  // False, with error naming the file and the reason, when the file cannot be written.
  static bool Write(Engine& engine, const std::filesystem::path& file, std::string& error);
};

}  // namespace qm::engine
