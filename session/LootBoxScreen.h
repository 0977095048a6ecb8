#pragma once
// The scene's one loot-box screen: the open button (shown while the player stands at an unopened
// box), the watch-video panel, the collect panel and the no-video panel. The screen object's
// first child and its first child are the frame, shown and hidden together. The open button
// raises the class-level OpenBoxButton; the session answers it with the watch-video panel.
//
// The watch and collect buttons hold one handler each: a panel's set-up replaces the handler,
// so a second box never runs the first one's gift. The screen's own object, hidden by cancel
// and collect, shows again with the next box's watch-video panel.
#include <functional>
#include <string>

#include "common/GameCommon.h"
#include "engine/core/Event.h"

namespace qm::engine {
class UiButton;
class UiImage;
}  // namespace qm::engine

namespace qm::game {

class LootBoxController;

class LootBoxScreen : public Component {
  QM_COMPONENT(LootBoxScreen, Component)
 public:
  Ref<engine::UiButton> btn_OpenBox;
  Ref<engine::UiButton> btn_WatchVideo;
  Ref<engine::UiButton> btn_Cancel;
  Ref<engine::UiButton> btn_CollectReward;
  Ref<engine::UiButton> btn_OK;
  Ref<engine::UiImage> img_Prize;
  Ref<SceneObject> pnl_WatchVideo;
  Ref<SceneObject> pnl_CollectReward;
  Ref<SceneObject> pnl_NoVideo;
  Ref<LootBoxController> currentLootBox;
  static inline engine::Event<> OpenBoxButton;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void RegisterThisLootBox(LootBoxController* box);
  void UnRegisterThisLootBox(LootBoxController* box);
  void InitScreen();
  void InitWatchVideoPanel(bool val, std::function<void()> video);
  void InitNoVideoPanel(bool val);
  void InitCollectRewardPanel(bool val, const std::string& spr, std::function<void()> reward);
  void VideoCompleted();
  void OnCancel();
  void OnOK();
  void RemoveListeners();

 protected:
  void OnCreate() override;

 private:
  void ShowFrame(bool shown);
};

}  // namespace qm::game
