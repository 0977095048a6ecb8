#pragma once
// The analytics SDK as the game sees it: one session per run under an application key and a
// channel, an account id, and missions that begin and then complete or fail with a cause. This
// build carries the in-process stand-in: it records every call (tests read them back) and sends
// nothing anywhere. The device id is the platform's (Platform::deviceIdentifier()).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"

namespace qm::engine {

class Engine;

class AnalyticsSdk : public EngineService {
 public:
  explicit AnalyticsSdk(Engine& engine);

  void StartSession(std::string_view appKey, std::string_view channel);
  void EndSession();
  const std::string& DeviceId();
  void SetAccount(std::string_view accountId);
  void MissionBegin(std::string_view missionId);
  void MissionCompleted(std::string_view missionId);
  void MissionFailed(std::string_view missionId, std::string_view cause);

  // --- what happened
  // The mission events in order: "begin normal_lv_1", "completed normal_lv_1",
  // "failed zombie_lv_2 none".
  const std::vector<std::string>& events() const { return events_; }
  // Dumps show the mission events under "analytics".
  std::string_view DumpName() const override { return "analytics"; }
  std::vector<std::string> DumpEntries() const override { return events_; }
  int Count(std::string_view event) const;
  int sessionsStarted() const { return sessionsStarted_; }
  int sessionsEnded() const { return sessionsEnded_; }
  bool sessionOpen() const { return sessionsStarted_ > sessionsEnded_; }
  const std::string& appKey() const { return appKey_; }
  const std::string& channel() const { return channel_; }
  const std::string& account() const { return account_; }

 private:
  Engine& engine_;
  std::vector<std::string> events_;
  std::string appKey_;
  std::string channel_;
  std::string account_;
  int sessionsStarted_ = 0;
  int sessionsEnded_ = 0;
};

}  // namespace qm::engine
