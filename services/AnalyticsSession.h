#pragma once
// The analytics session: the first copy (on a persistent object of the start-up scene) opens
// the analytics SDK's session when it starts and closes it when it goes away with the
// application; a copy in a later scene destroys itself and sends nothing. The screens that
// start and end levels send mission events through the class-level Mission* calls, which reach
// the analytics SDK (engine/platform/AnalyticsSdk.h) while a live session exists.
#include <string>

#include "common/GameCommon.h"
#include "engine/platform/AnalyticsSdk.h"

namespace qm::game {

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

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  static engine::AnalyticsSdk* LiveSdk();
};

}  // namespace qm::game
