#pragma once
// Plays a timed input script (format: docs/script-format.md) into a running engine, as a
// player's actions would arrive: `quellmark --script FILE`, and tests that drive a scene from
// outside.
//
// A script is read and checked as a whole before anything runs (Read / Parse); a bad line is
// one error naming the file and the line number. Playing it: each action fires at the first
// frame whose real time (Clock::realTime, which runs on while the game is paused, so a paused
// game still receives input) is at or past the line's "at", in file order. Actions fire at the
// services' FrameBegin hook, before every other service.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineService.h"

namespace qm::engine {

class Engine;

class ScriptRunner final : public EngineService {
 public:
  // Lower than any other service's order, so input queued by an action is sampled in the
  // same frame. Services that consume script input must have a higher order.
  static constexpr int ORDER = -1000;

  // The checked lines of one script; immutable, so one script may play in several engines.
  struct Script;

  // Null, with error set to "FILE:LINE: what is wrong" (or "FILE: cannot open the file").
  static std::shared_ptr<const Script> Read(const std::filesystem::path& file, std::string& error);
  // sourceName stands for the file name in errors and log lines.
  static std::shared_ptr<const Script> Parse(std::string_view text, std::string_view sourceName,
                                             std::string& error);
  static int ActionCount(const Script& script);
  // Real seconds of the last action (0 for an empty script); a run must last this long for
  // every action to fire.
  static double LastActionTime(const Script& script);

  explicit ScriptRunner(Engine& engine);
  ~ScriptRunner() override;

  // Replaces what is playing; the first action fires at the next frame that is due for it.
  void Play(std::shared_ptr<const Script> script);
  // Read + Play.
  bool Load(const std::filesystem::path& file, std::string& error);

  int actionCount() const;
  int firedCount() const { return next_; }
  bool finished() const { return next_ >= actionCount(); }
  // The line of the next action to fire, 0 when none is left.
  int nextLine() const;
  double nextActionTime() const;

  int order() const override { return ORDER; }
  void FrameBegin() override;

 private:
  Engine& engine_;
  std::shared_ptr<const Script> script_;
  int next_ = 0;
};

}  // namespace qm::engine
