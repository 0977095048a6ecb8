#include "engine/core/ScriptRunner.h"

#include <fmt/core.h>

#include <cmath>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/ScriptActions.h"

namespace qm::engine {

using json = nlohmann::json;

namespace {

constexpr std::string_view LOG_CATEGORY = "script";
// Far beyond any run, and far inside the clock's tick range.
constexpr double MAX_AT_SECONDS = 1'000'000;

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string KnownActions() {
  std::string names;
  for (const std::string& name : ScriptActionNames())
    names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
  return names;
}

}  // namespace

struct ScriptRunner::Script {
  struct Step {
    int line;              // 1-based, in the file
    double atSeconds;      // real seconds
    std::int64_t atTicks;  // the same, in clock ticks, so comparisons are exact
    std::string action;
    json params;  // the line without "at" and "do"
  };
  std::string sourceName;
  std::vector<Step> steps;
};

std::shared_ptr<const ScriptRunner::Script> ScriptRunner::Read(const std::filesystem::path& file,
                                                               std::string& error) {
  std::string text;
  if (!ReadDataFileText(file, text, error)) return nullptr;
  return Parse(text, file.string(), error);
}

std::shared_ptr<const ScriptRunner::Script> ScriptRunner::Parse(std::string_view text,
                                                                std::string_view sourceName,
                                                                std::string& error) {
  auto script = std::make_shared<Script>();
  script->sourceName = std::string(sourceName);
  int lineNumber = 0;
  double previousAt = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.starts_with("//")) continue;

    auto fail = [&](const std::string& what) {
      error = fmt::format("{}:{}: {}", sourceName, lineNumber, what);
      return nullptr;
    };
    json entry = json::parse(line, nullptr, false);
    if (entry.is_discarded()) return fail("not valid JSON (each line holds one JSON object)");
    if (!entry.is_object()) return fail("the line must be a JSON object");
    if (!entry.contains("at")) return fail("\"at\" is missing: the time in seconds");
    const json& at = entry["at"];
    if (!at.is_number() || !std::isfinite(at.get<double>()) || at.get<double>() < 0 ||
        at.get<double>() > MAX_AT_SECONDS)
      return fail(fmt::format("\"at\" must be a number of seconds from 0 to {}", MAX_AT_SECONDS));
    const double atSeconds = at.get<double>();
    if (atSeconds < previousAt)
      return fail(
          fmt::format("\"at\" {} is earlier than the line before ({}): times must not go "
                      "backwards",
                      atSeconds, previousAt));
    if (!entry.contains("do") || !entry["do"].is_string())
      return fail(fmt::format("\"do\" must name an action ({})", KnownActions()));
    const std::string actionName = entry["do"].get<std::string>();
    const ScriptAction* action = FindScriptAction(actionName);
    if (!action)
      return fail(fmt::format("unknown action \"{}\" (known: {})", actionName, KnownActions()));
    entry.erase("at");
    entry.erase("do");
    std::string problem;
    try {
      problem = action->validate(entry);
    } catch (const std::exception& e) {
      problem = fmt::format("the {} action could not check this line: {}", actionName, e.what());
    }
    if (!problem.empty()) return fail(fmt::format("{}: {}", actionName, problem));
    previousAt = atSeconds;
    script->steps.push_back(
        {lineNumber, atSeconds, Clock::ToTicks(atSeconds), actionName, std::move(entry)});
  }
  return script;
}

int ScriptRunner::ActionCount(const Script& script) {
  return static_cast<int>(script.steps.size());
}

double ScriptRunner::LastActionTime(const Script& script) {
  return script.steps.empty() ? 0 : script.steps.back().atSeconds;
}

ScriptRunner::ScriptRunner(Engine& engine) : engine_(engine) {}
ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::Play(std::shared_ptr<const Script> script) {
  script_ = std::move(script);
  next_ = 0;
}

bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
  std::shared_ptr<const Script> script = Read(file, error);
  if (!script) return false;
  Play(std::move(script));
  return true;
}

int ScriptRunner::actionCount() const {
  return script_ ? ActionCount(*script_) : 0;
}

int ScriptRunner::nextLine() const {
  return finished() ? 0 : script_->steps[static_cast<std::size_t>(next_)].line;
}

double ScriptRunner::nextActionTime() const {
  return finished() ? 0 : script_->steps[static_cast<std::size_t>(next_)].atSeconds;
}

void ScriptRunner::FrameBegin() {
  if (!script_) return;
  // Hold the script: an action may Play another one.
  const std::shared_ptr<const Script> script = script_;
  const std::int64_t now = engine_.clock().realTicks();
  while (script_ == script && next_ < ActionCount(*script)) {
    const Script::Step& step = script->steps[static_cast<std::size_t>(next_)];
    if (step.atTicks > now) break;
    ++next_;
    const ScriptAction* action = FindScriptAction(step.action);
    const std::string where = fmt::format("{}:{}", script->sourceName, step.line);
    if (!action) continue;  // checked when the script was read; registries only grow
    Log::Debug(LOG_CATEGORY, "{}: {} at {:.3f} s (frame {})", where, step.action,
               engine_.clock().realTime(), engine_.clock().frame());
    try {
      action->run(engine_, step.params, where);
    } catch (const std::exception& e) {
      Log::Error(LOG_CATEGORY, "{}: the {} action failed: {}", where, step.action, e.what());
    }
  }
}

}  // namespace qm::engine
