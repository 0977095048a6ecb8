#pragma once
// Runs the built quellmark executable, as a player or a tool would, and collects its exit code,
// its standard output and its standard error.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qm::app::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;

  std::vector<std::string> ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
};

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// `scratch` holds the captured output files; `assets` is the game data the run reads (the
// source tree's unless a test hands it another copy).
inline ProcessResult RunQuellmark(const std::vector<std::string>& args,
                                  const std::filesystem::path& scratch,
                                  const std::filesystem::path& assets = QM_SOURCE_ASSETS_DIR) {
  const std::filesystem::path outFile = scratch / "stdout.txt";
  const std::filesystem::path errFile = scratch / "stderr.txt";
  // The game data of this source tree (or the test's copy), whatever the environment says.
  std::string command =
      "QUELLMARK_ASSETS=" + ShellQuoted(assets.string()) + " " + ShellQuoted(QM_QUELLMARK_EXE);
  for (const std::string& arg : args)
    command += " " + ShellQuoted(arg);
  command += " >" + ShellQuoted(outFile.string()) + " 2>" + ShellQuoted(errFile.string());
  const int status = std::system(command.c_str());
  ProcessResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  return result;
}

}  // namespace qm::app::testing
