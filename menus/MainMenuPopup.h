#pragma once
// The main menu's one yes/no dialog. A preset fills it (object name, heading, message, the two
// captions, the positive button's action) and opens it; "No" only closes it. Each time its
// object is shown (the menu shows it with itself) it may ask the player to rate the game: never
// once rated, never in the first five counted launches, then on about every second showing.
//
// The menu hides it with itself; a preset opened from another screen shows it again (without a
// rate-us draw).
//
// Each button holds exactly one action at a time: a preset replaces what the last one left, and
// the actions of a preset that does two things run in the order the preset names them.
#include <functional>
#include <string>

#include "common/GameCommon.h"

namespace qm::engine {
class UiButton;
class UiText;
}  // namespace qm::engine

namespace qm::game {

class MainMenuPopup : public Component {
  QM_COMPONENT(MainMenuPopup, Component)
 public:
  using Action = std::function<void()>;

  static constexpr std::string_view rateUsKey = "rate_us";
  static constexpr std::string_view gameCounterKey = "_game_counter_";
  static constexpr int QUIET_LAUNCHES = 5;  // counted launches that never ask
  static constexpr int ASK_BELOW = 50;      // of a draw 0..99

  // The launch count of this run of the game, 0 until first read.
  static int sCounter;

  Ref<engine::UiText> headingText;
  Ref<engine::UiText> instructionText;
  Ref<engine::UiButton> positiveButton;
  Ref<engine::UiButton> negativeButton;
  Ref<SceneObject> Dialog;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void SetPopUpDetails(std::string popUpName, std::string heading, std::string positiveButtonText,
                       std::string negativeButtonText, std::string instruction,
                       Action positiveCall = {}, Action negativeCall = {});
  void PositiveButtonCallBack();
  void NegativeButtonCallBack();
  void ResetPopup();
  bool shouldPopup();

  void Rateus();
  void PrivcyPolicy();
  void MoreGames();
  void WatchVideo();
  void ZombiesMode();
  void Rateus(Action positiveCall);
  void PrivcyPolicy(Action positiveCall);
  void MoreGames(Action positiveCall);
  void Exit(Action positiveCall);
  void WatchVideo(Action positiveCall);
  void DoubleReward(Action positiveCall);
  void FreeGrenades(Action positiveCall);

  // How many actions each button holds (one while the dialog has been set up).
  int positiveActions() const;
  int negativeActions() const;

 protected:
  void OnEnabled() override;
  void OnStart() override;

 private:
  // The caller's action, then close: the rows of the presets that take an action.
  void OpenYesNo(std::string heading, std::string instruction, Action positiveCall);
  Action ThenClose(Action first);
  void SetAction(const Ref<engine::UiButton>& button, int& token, Action action);

  int positiveToken_ = 0;
  int negativeToken_ = 0;
  bool showingForPreset_ = false;
};

}  // namespace qm::game
