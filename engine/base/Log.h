#pragma once
// The engine's debug log: one line per event, with a category. Game code logs failures here
// instead of throwing; tests read the lines back through a LogRecorder.
#include <fmt/core.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Receives every line written while it is installed. Recorders install themselves on
// construction and remove themselves on destruction.
class LogRecorder {
 public:
  struct Line {
    LogLevel level;
    std::string category;
    std::string message;
  };

  explicit LogRecorder(std::size_t capacity = 20000);
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  void Record(LogLevel level, std::string_view category, std::string_view message);
  const std::vector<Line>& Lines() const { return lines_; }
  // Number of lines whose message contains the text (and whose category matches, if given).
  int Count(std::string_view text, std::string_view category = {}) const;
  bool Contains(std::string_view text, std::string_view category = {}) const {
    return Count(text, category) > 0;
  }
  void Clear() { lines_.clear(); }

 private:
  std::size_t capacity_;
  std::vector<Line> lines_;
};

namespace Log {

void Write(LogLevel level, std::string_view category, std::string_view message);
// Lines longer than this (bytes) keep their start and end with the middle cut out: a 50 MB
// name read from a file must not make a 50 MB line.
inline constexpr std::size_t MAX_LINE_BYTES = 4096;
// The message as one line of at most about MAX_LINE_BYTES: line breaks become spaces, an
// overlong middle becomes "...(N bytes cut)...".
std::string OneBoundedLine(std::string_view message);
// Lines below this level are not printed on the console; recorders still see them.
void SetConsoleLevel(LogLevel level);
LogLevel ConsoleLevel();

template <class... Args>
void Debug(std::string_view category, fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Debug, category, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Info(std::string_view category, fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Info, category, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(std::string_view category, fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Warning, category, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(std::string_view category, fmt::format_string<Args...> format, Args&&... args) {
  Write(LogLevel::Error, category, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace Log
}  // namespace qm::engine

// Guards for code that must not throw: log one debug line and leave the function.
#define QM_FAIL_IF(cond, category, ...)                \
  do {                                                 \
    if (cond) {                                        \
      ::qm::engine::Log::Debug(category, __VA_ARGS__); \
      return;                                          \
    }                                                  \
  } while (false)

#define QM_FAIL_IF_V(cond, value, category, ...)       \
  do {                                                 \
    if (cond) {                                        \
      ::qm::engine::Log::Debug(category, __VA_ARGS__); \
      return value;                                    \
    }                                                  \
  } while (false)
