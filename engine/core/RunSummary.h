#pragma once
// The one-line summary `quellmark` prints at the end of a run, as `key=value` pairs:
//
//   summary scene=Demo frames=300 seconds=5.000 objects=5
//
// The executable adds the run's own fields; game modules add theirs (a session's result, a
// score) through a provider registered from their own source file:
//
//   namespace {
//   void SessionSummary(qm::engine::Engine& engine, qm::engine::RunSummary& summary) {
//     if (auto* session = engine.FindFirst<Session>()) summary.Add("result", session->result);
//   }
//   [[maybe_unused]] const bool registered =
//       qm::engine::RunSummary::RegisterProvider("session", SessionSummary);
//   }  // namespace
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm::engine {

class Engine;

class RunSummary {
 public:
  using Provider = std::function<void(Engine& engine, RunSummary& summary)>;

  // Providers run in the order of their names. False, with one log line, for an empty name, a
  // name already taken or an empty function.
  static bool RegisterProvider(std::string name, Provider provider);

  // Values with spaces, quotes or '=' are written in double quotes.
  void Add(std::string key, std::string value);
  void Add(std::string key, std::int64_t value);
  void Add(std::string key, int value) { Add(std::move(key), static_cast<std::int64_t>(value)); }
  // Written with three decimals.
  void Add(std::string key, double value);

  // Every registered provider adds its fields.
  void Collect(Engine& engine);

  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  // "summary key=value key=value ..."
  std::string Line() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace qm::engine
