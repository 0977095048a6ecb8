#include "engine/base/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace qm::engine {
namespace {

struct LogState {
  std::vector<LogRecorder*> recorders;
  LogLevel consoleLevel = LogLevel::Info;
  std::shared_ptr<spdlog::logger> console;
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::logger& Console() {
  LogState& state = State();
  if (!state.console) {
    state.console = spdlog::stderr_color_mt("engine");
    state.console->set_pattern("[%l] %v");
    state.console->set_level(spdlog::level::trace);
  }
  return *state.console;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

LogRecorder::LogRecorder(std::size_t capacity) : capacity_(capacity) {
  State().recorders.push_back(this);
}

LogRecorder::~LogRecorder() {
  auto& recorders = State().recorders;
  recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
}

void LogRecorder::Record(LogLevel level, std::string_view category, std::string_view message) {
  if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2);
  lines_.push_back({level, std::string(category), std::string(message)});
}

int LogRecorder::Count(std::string_view text, std::string_view category) const {
  int count = 0;
  for (const Line& line : lines_) {
    if (!category.empty() && line.category != category) continue;
    if (line.message.find(text) != std::string::npos) ++count;
  }
  return count;
}

namespace Log {

void Write(LogLevel level, std::string_view category, std::string_view message) {
  LogState& state = State();
  for (LogRecorder* recorder : state.recorders)
    recorder->Record(level, category, message);
  if (level >= state.consoleLevel) {
    Console().log(ToSpdlog(level), "{}: {}", category, message);
  }
}

void SetConsoleLevel(LogLevel level) {
  State().consoleLevel = level;
}
LogLevel ConsoleLevel() {
  return State().consoleLevel;
}

}  // namespace Log
}  // namespace qm::engine
