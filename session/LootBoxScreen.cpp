/*
 * Drives the loot-box panels and passes the player's clicks on. A box registers itself, the open
 * button raises OpenBoxButton, and whoever answers sets up the watch-video or no-video panel.
 * VideoCompleted then switches to the collect panel, whose button gives the gift of the box held
 * in currentLootBox at that moment. Cancel and OK end the flow. The watch and collect handlers are
 * set per panel and cleared at the end, while the open, cancel and OK handlers are subscribed once
 * in OnCreate.
 */
#include "session/LootBoxScreen.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "session/LootBoxController.h"

namespace qm::game {

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.get()) target->SetShown(shown);
}
void ShowButton(const Ref<engine::UiButton>& button, bool shown) {
  if (engine::UiButton* target = button.get()) target->object().SetShown(shown);
}
// The button's one handler, replacing whatever it held.
void SetHandler(const Ref<engine::UiButton>& button, std::function<void()> handler) {
  engine::UiButton* target = button.get();
  if (!target) return;
  target->onClick.Clear();
  // An empty handler leaves the button with none, since the old one is already cleared.
  if (handler) target->onClick.Subscribe(std::move(handler));
}
void ClearHandlers(const Ref<engine::UiButton>& button) {
  if (engine::UiButton* target = button.get()) target->onClick.Clear();
}

}  // namespace

void LootBoxScreen::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("btn_OpenBox", btn_OpenBox);
  v.Field("btn_WatchVideo", btn_WatchVideo);
  v.Field("btn_Cancel", btn_Cancel);
  v.Field("btn_CollectReward", btn_CollectReward);
  v.Field("btn_OK", btn_OK);
  v.Field("img_Prize", img_Prize);
  v.Field("pnl_WatchVideo", pnl_WatchVideo);
  v.Field("pnl_CollectReward", pnl_CollectReward);
  v.Field("pnl_NoVideo", pnl_NoVideo);
  v.Field("currentLootBox", currentLootBox);
}

void LootBoxScreen::DescribeMethods(MethodTable& m) {
  m.Method("InitScreen", &LootBoxScreen::InitScreen);
  m.Method("VideoCompleted", &LootBoxScreen::VideoCompleted);
  m.Method("OnCancel", &LootBoxScreen::OnCancel);
  m.Method("OnOK", &LootBoxScreen::OnOK);
  m.Method("RemoveListeners", &LootBoxScreen::RemoveListeners);
}

void LootBoxScreen::OnCreate() {
  // The cancel and OK handlers hold a reference rather than this and test it on each click, so a
  // click after the screen is gone does nothing.
  Ref<LootBoxScreen> self(this);
  if (engine::UiButton* open = btn_OpenBox.get())
    open->onClick.Subscribe([] {
      if (!OpenBoxButton.empty()) OpenBoxButton.Raise();
    });
  if (engine::UiButton* cancel = btn_Cancel.get())
    cancel->onClick.Subscribe([self] {
      if (LootBoxScreen* screen = self.get()) screen->OnCancel();
    });
  if (engine::UiButton* ok = btn_OK.get())
    ok->onClick.Subscribe([self] {
      if (LootBoxScreen* screen = self.get()) screen->OnOK();
    });
}

void LootBoxScreen::ShowFrame(bool shown) {
  engine::Transform* frame = transform().ChildAt(0);
  if (!frame) return;
  frame->object().SetShown(shown);
  if (engine::Transform* inner = frame->ChildAt(0)) inner->object().SetShown(shown);
}

void LootBoxScreen::RegisterThisLootBox(LootBoxController* box) {
  ShowButton(btn_OpenBox, true);
  currentLootBox = box;
}

void LootBoxScreen::UnRegisterThisLootBox(LootBoxController* /*box*/) {
  ShowButton(btn_OpenBox, false);
  currentLootBox = nullptr;
}

void LootBoxScreen::InitScreen() {
  object().SetShown(true);
}

void LootBoxScreen::InitWatchVideoPanel(bool val, std::function<void()> video) {
  // Cancel and collect hide the screen's own object; the next box brings it back here.
  InitScreen();
  // With val false no panel or handler changes; the open button still goes away and the frame
  // still shows.
  if (val) {
    Show(pnl_WatchVideo, true);
    SetHandler(btn_WatchVideo, std::move(video));
  }
  ShowButton(btn_OpenBox, false);
  ShowFrame(true);
}

void LootBoxScreen::InitNoVideoPanel(bool val) {
  if (val) {
    ShowButton(btn_Cancel, false);
    Show(pnl_NoVideo, true);
  }
  ShowButton(btn_OpenBox, false);
  ShowFrame(true);
}

void LootBoxScreen::InitCollectRewardPanel(bool val, const std::string& spr,
                                           std::function<void()> reward) {
  if (!val) return;
  if (engine::UiImage* prize = img_Prize.get()) prize->SetSprite(spr);
  SetHandler(btn_CollectReward, std::move(reward));
  Show(pnl_WatchVideo, false);
  Show(pnl_CollectReward, true);
}

void LootBoxScreen::VideoCompleted() {
  LootBoxController* box = currentLootBox.get();
  // Unregistering clears currentLootBox, so a player who leaves the trigger before the video ends
  // gets here without a box.
  QM_FAIL_IF(!box, "session", "video finished with no loot box at hand; no collect panel");
  // The handler keeps this box itself, so a later change of currentLootBox does not alter whose
  // gift is collected.
  Ref<LootBoxController> target(box);
  InitCollectRewardPanel(true, box->GetGiftSpr(), [target] {
    if (LootBoxController* collected = target.get()) collected->GiveGiftToUser();
  });
}

void LootBoxScreen::RemoveListeners() {
  ClearHandlers(btn_CollectReward);
  ClearHandlers(btn_WatchVideo);
}

// Hides the screen's whole object but keeps currentLootBox. GiveGiftToUser ends here too, which
// removes the collect handler along with the panel.
void LootBoxScreen::OnCancel() {
  RemoveListeners();
  Show(pnl_WatchVideo, false);
  Show(pnl_CollectReward, false);
  object().SetShown(false);
}

// Unlike OnCancel, forgets the box and hides only the frame, leaving the screen's own object as it
// was.
void LootBoxScreen::OnOK() {
  RemoveListeners();
  currentLootBox = nullptr;
  Show(pnl_NoVideo, false);
  ShowFrame(false);
}

QM_REGISTER_COMPONENT(LootBoxScreen)

}  // namespace qm::game
