/*
 * Keeps analytics calls in memory as counters, last-set values and a list of mission texts that
 * can be counted.
 */
#include "engine/platform/AnalyticsSdk.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace qm::engine {

AnalyticsSdk::AnalyticsSdk(Engine& engine) : engine_(engine) {}

void AnalyticsSdk::StartSession(std::string_view appKey, std::string_view channel) {
  appKey_ = appKey;
  channel_ = channel;
  // Sessions are only counted: two starts and one end still leave one open, under the key and
  // channel of the latest start.
  ++sessionsStarted_;
}

void AnalyticsSdk::EndSession() {
  ++sessionsEnded_;
}

// Asked of the platform at each call; no copy is kept here.
const std::string& AnalyticsSdk::DeviceId() {
  return engine_.Service<Platform>().deviceIdentifier();
}

void AnalyticsSdk::SetAccount(std::string_view accountId) {
  account_ = accountId;
}

void AnalyticsSdk::MissionBegin(std::string_view missionId) {
  events_.push_back("begin " + std::string(missionId));
}

void AnalyticsSdk::MissionCompleted(std::string_view missionId) {
  events_.push_back("completed " + std::string(missionId));
}

void AnalyticsSdk::MissionFailed(std::string_view missionId, std::string_view cause) {
  events_.push_back("failed " + std::string(missionId) + " " + std::string(cause));
}

// Matches the whole text, so a failed mission must be given with its cause.
int AnalyticsSdk::Count(std::string_view event) const {
  return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

}  // namespace qm::engine
