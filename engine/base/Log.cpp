/*
 * Sends each message first to the installed recorders and then, if its level passes, to a logger
 * on stderr. Both paths share one LogState, which recorders join and leave by construction and
 * destruction. Recorders get the text as written unless it is overlong, while the console gets it
 * as one bounded line.
 */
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
  // Built on first use, so a recorder that is itself a static object finds the list ready, and the
  // list outlives it.
  static LogState state;
  return state;
}

spdlog::logger& Console() {
  LogState& state = State();
  if (!state.console) {
    state.console = spdlog::stderr_color_mt("engine");
    state.console->set_pattern("[%l] %v");
    // The logger lets every level through; Write does the filtering by consoleLevel.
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
  // The list holds plain pointers, so a recorder left in it would be called by Write after its
  // destruction.
  recorders.erase(std::remove(recorders.begin(), recorders.end(), this), recorders.end());
}

void LogRecorder::Record(LogLevel level, std::string_view category, std::string_view message) {
  // A full recorder drops its oldest half at once: at capacity 20000, the next line erases 10000
  // and leaves 10001.
  if (lines_.size() >= capacity_) lines_.erase(lines_.begin(), lines_.begin() + capacity_ / 2);
  lines_.push_back({level, std::string(category), std::string(message)});
}

// Counts lines, not occurrences; an empty text matches every line of the category.
int LogRecorder::Count(std::string_view text, std::string_view category) const {
  int count = 0;
  for (const Line& line : lines_) {
    if (!category.empty() && line.category != category) continue;
    if (line.message.find(text) != std::string::npos) ++count;
  }
  return count;
}

namespace Log {

std::string OneBoundedLine(std::string_view message) {
  std::string line;
  if (message.size() <= MAX_LINE_BYTES) {
    line = message;
  } else {
    // The end often says what is wrong; the start says where.
    constexpr std::size_t TAIL = MAX_LINE_BYTES / 4;
    // 3072 bytes of start and 1024 of end: a 5000-byte message loses 904.
    constexpr std::size_t HEAD = MAX_LINE_BYTES - TAIL;
    line = fmt::format("{}...({} bytes cut)...{}", message.substr(0, HEAD),
                       message.size() - HEAD - TAIL, message.substr(message.size() - TAIL));
  }
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

void Write(LogLevel level, std::string_view category, std::string_view message) {
  LogState& state = State();
  // Only an overlong message is rewritten for the recorders: their readers match line breaks.
  const std::string bounded =
      message.size() > MAX_LINE_BYTES ? OneBoundedLine(message) : std::string();
  // Empty means the message fitted, since a cut line is never empty.
  const std::string_view recorded = bounded.empty() ? message : std::string_view(bounded);
  for (LogRecorder* recorder : state.recorders)
    recorder->Record(level, category, recorded);
  if (level >= state.consoleLevel) {
    Console().log(ToSpdlog(level), "{}: {}", category,
                  bounded.empty() ? OneBoundedLine(message) : bounded);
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
