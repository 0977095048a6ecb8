#pragma once
// The second ad network's SDK as the game sees it: full-screen videos by named placement,
// under a game id. This build carries the in-process stand-in: placements are ready once the
// SDK is initialised (unless set otherwise), a shown video stays on the screen for
// videoSeconds of real time (the window draws it as a full-screen panel) and ends with the
// scripted outcome, handed to the show's result action between frames (in the FrameBegin
// hook), never inside the call that showed it. Every call is recorded; nothing goes to the log.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"

namespace qm::engine {

class Engine;

// How a shown video ended.
enum class VideoOutcome { Failed = 0, Skipped = 1, Finished = 2 };
std::string_view VideoOutcomeName(VideoOutcome outcome);  // "Failed", "Skipped", "Finished"

using VideoOutcomeAction = std::function<void(VideoOutcome)>;

class PlacementVideoSdk : public EngineService {
 public:
  static constexpr std::string_view DEFAULT_PLACEMENT = "video";
  static constexpr float DEFAULT_VIDEO_SECONDS = 3;  // real seconds on the screen

  explicit PlacementVideoSdk(Engine& engine);
  int order() const override { return -10; }
  void FrameBegin() override;

  // --- the SDK
  bool IsSupported() const { return supported_; }
  void Initialize(std::string_view gameId, bool testMode);
  bool initialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }
  // False before Initialize.
  bool IsReady(std::string_view placement = DEFAULT_PLACEMENT) const;
  // Shows a ready placement; one that is not ready is recorded, shows nothing and never calls
  // onResult.
  void Show(std::string_view placement, VideoOutcomeAction onResult = {});

  // --- the stand-in's script
  void SetSupported(bool supported) { supported_ = supported; }
  void SetReady(std::string_view placement, bool ready);
  void SetOutcome(VideoOutcome outcome) { outcome_ = outcome; }
  float videoSeconds = DEFAULT_VIDEO_SECONDS;

  // --- what happened
  struct Record {
    double realTime = 0;  // seconds
    std::string what;     // "initialize", "show rewardedVideo", "rewardedVideo Finished"...
  };
  const std::vector<Record>& records() const { return records_; }
  int Count(std::string_view what) const;
  // Seconds left of the video on the screen, for the window's panel.
  std::optional<float> onScreen() const;

 private:
  struct Pending {
    std::int64_t dueTicks = 0;  // real time
    std::string placement;
    VideoOutcome outcome = VideoOutcome::Finished;
    VideoOutcomeAction onResult;
  };

  void Note(std::string what);

  Engine& engine_;
  std::map<std::string, bool, std::less<>> notReady_;
  std::vector<Pending> pending_;
  std::vector<Record> records_;
  std::string gameId_;
  VideoOutcome outcome_ = VideoOutcome::Finished;
  std::int64_t onScreenUntilTicks_ = 0;
  bool supported_ = true;
  bool initialized_ = false;
  bool testMode_ = false;
};

}  // namespace qm::engine
