#pragma once
// The analytics session: the first copy (on a persistent object of the start-up scene) opens
// the analytics SDK's session when it starts and closes it when it goes away with the
// application; a copy in a later scene destroys itself and sends nothing. The screens that
// start and end levels send mission events through the class-level Mission* calls, which reach
// the live copy's SDK.
#include <memory>
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

// The analytics SDK as the game uses it; a recorder in tests.
class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void StartSession(const std::string& appKey, const std::string& channel) = 0;
  virtual void EndSession() = 0;
  virtual std::string DeviceId() = 0;
  virtual void SetAccount(const std::string& accountId) = 0;
  virtual void MissionBegin(const std::string& missionId) = 0;
  virtual void MissionCompleted(const std::string& missionId) = 0;
  virtual void MissionFailed(const std::string& missionId, const std::string& cause) = 0;
};

class AnalyticsSession : public Component {
  QM_COMPONENT(AnalyticsSession, Component)
 public:
  std::string productId;  // the application key the SDK files the data under

  static inline Ref<AnalyticsSession> Instance;
  bool canDestory = false;  // true only on the copy that opened the session

  void VisitFields(FieldVisitor& v) override;

  // "normal_lv_" or "zombie_lv_" followed by the level number.
  static std::string MissionId(bool zombies, int levelNumber);
  // Mission events; without a live session or SDK they are a log line only.
  static void MissionBegin(const std::string& missionId);
  static void MissionCompleted(const std::string& missionId);
  static void MissionFailed(const std::string& missionId, const std::string& cause);

  void SetSdk(std::shared_ptr<AnalyticsSdk> analyticsSdk) { sdk_ = std::move(analyticsSdk); }
  AnalyticsSdk* sdk() const { return sdk_.get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  static AnalyticsSdk* LiveSdk();
  std::shared_ptr<AnalyticsSdk> sdk_;
};

}  // namespace qm::game
