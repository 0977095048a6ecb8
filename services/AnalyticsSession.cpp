/*
 * Ties the analytics SDK's session to the life of one component and passes mission events on to
 * it. OnCreate settles which copy owns the session; OnStart and OnDestroyed both test that result,
 * so the copy that opens the session is the one that ends it. The static Mission calls log first
 * and then look for the SDK through LiveSdk.
 */
#include "services/AnalyticsSession.h"

namespace qm::game {

void AnalyticsSession::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("productId", productId);
}

void AnalyticsSession::OnCreate() {
  canDestory = engine().ClaimSingleton(*this, Instance);
}

void AnalyticsSession::OnStart() {
  if (!canDestory) return;
  Log::Debug("analytics", "start...!!!!!!!!!!");
  engine::AnalyticsSdk& sdk = engine().Service<engine::AnalyticsSdk>();
  sdk.StartSession(productId, "Google");
  sdk.SetAccount(sdk.DeviceId());
}

void AnalyticsSession::OnDestroyed() {
  if (!canDestory) return;
  engine().Service<engine::AnalyticsSdk>().EndSession();
  Log::Debug("analytics", "onDestroy");
}

std::string AnalyticsSession::MissionId(bool zombies, int levelNumber) {
  // The level number is not padded: (true, 7) gives "zombie_lv_7".
  return (zombies ? "zombie_lv_" : "normal_lv_") + std::to_string(levelNumber);
}

engine::AnalyticsSdk* AnalyticsSession::LiveSdk() {
  // Instance is read on each call and nothing is cached, so events stop reaching the SDK once
  // Instance is empty.
  AnalyticsSession* session = Instance.get();
  return session ? &session->engine().Service<engine::AnalyticsSdk>() : nullptr;
}

void AnalyticsSession::MissionBegin(const std::string& missionId) {
  Log::Debug("analytics", "mission begin {}", missionId);
  if (engine::AnalyticsSdk* live = LiveSdk()) live->MissionBegin(missionId);
}

void AnalyticsSession::MissionCompleted(const std::string& missionId) {
  Log::Debug("analytics", "mission completed {}", missionId);
  if (engine::AnalyticsSdk* live = LiveSdk()) live->MissionCompleted(missionId);
}

void AnalyticsSession::MissionFailed(const std::string& missionId, const std::string& cause) {
  Log::Debug("analytics", "mission failed {} ({})", missionId, cause);
  if (engine::AnalyticsSdk* live = LiveSdk()) live->MissionFailed(missionId, cause);
}

QM_REGISTER_COMPONENT(AnalyticsSession)

}  // namespace qm::game
