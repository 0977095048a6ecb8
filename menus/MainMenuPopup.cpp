/*
 * Runs one shared dialog that each preset fills anew. Every preset ends in SetPopUpDetails, which
 * shows the object if needed, clears both buttons, writes the texts, attaches one action to each
 * button and only then opens Dialog. Presets that take an action go through OpenYesNo and
 * ThenClose, so the dialog closes once that action has run. Showing the object also brings
 * OnEnabled into play, where shouldPopup decides whether to ask for a rating.
 */
#include "menus/MainMenuPopup.h"

#include "engine/prefs/Preferences.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "menus/MainMenuController.h"
#include "services/AppGlobals.h"

namespace qm::game {

namespace {

constexpr std::string_view RATE_US = "Rate Us";
constexpr std::string_view RATE_US_TEXT = " Share your valuable feedback with us ?";
constexpr std::string_view PRIVACY = "Privacy Policy";
constexpr std::string_view PRIVACY_TEXT = "Do you want to review our Privcy Policy ?";
constexpr std::string_view MORE_GAMES = "More Games";
constexpr std::string_view MORE_GAMES_TEXT = "Do you want to try more games from our store ?";
constexpr std::string_view EXIT = "Exit";
constexpr std::string_view EXIT_TEXT = " Sure! you want to quit ?";
constexpr std::string_view WATCH_AD = "Watch Ad";
constexpr std::string_view WATCH_AD_TEXT =
    "Watch ad to get extra cash to Unlock all levels and characters ?";
constexpr std::string_view DOUBLE_REWARD = "Double Reward";
constexpr std::string_view DOUBLE_REWARD_TEXT = "You want to watch ad to double your reward ?";
constexpr std::string_view FREE_GRENADES_TEXT = "You want to watch ad to get free Grenades ?";
constexpr std::string_view LOCKED = "Sorry";
constexpr std::string_view LOCKED_TEXT =
    "This mode is locked! \n You have to complete atleast 5 levels of Survival mode to unlock "
    "this mode. ";

// A missing button or label is passed over, so a preset still fills the rest of the dialog.
void SetCaption(const Ref<engine::UiButton>& button, std::string caption) {
  if (!button) return;
  if (auto* label = button->object().GetInChildren<engine::UiText>(true))
    label->text = std::move(caption);
}

void Show(const Ref<engine::UiButton>& button, bool shown) {
  if (button) button->object().SetShown(shown);
}

}  // namespace

// Static, so it outlives the popup object: coming back to the menu within one run does not count
// as another launch.
int MainMenuPopup::sCounter = 0;

void MainMenuPopup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("headingText", headingText);
  v.Field("instructionText", instructionText);
  v.Field("positiveButton", positiveButton);
  v.Field("negativeButton", negativeButton);
  v.Field("Dialog", Dialog);
}

void MainMenuPopup::DescribeMethods(MethodTable& m) {
  using C = MainMenuPopup;
  m.Method("PositiveButtonCallBack", &C::PositiveButtonCallBack);
  m.Method("NegativeButtonCallBack", &C::NegativeButtonCallBack);
  m.Method("ResetPopup", &C::ResetPopup);
  // Rateus, PrivcyPolicy, MoreGames and WatchVideo also have overloads that take an action. The
  // cast picks the one without arguments; ZombiesMode has a single form and needs none.
  m.Method("Rateus", static_cast<void (C::*)()>(&C::Rateus));
  m.Method("PrivcyPolicy", static_cast<void (C::*)()>(&C::PrivcyPolicy));
  m.Method("MoreGames", static_cast<void (C::*)()>(&C::MoreGames));
  m.Method("WatchVideo", static_cast<void (C::*)()>(&C::WatchVideo));
  m.Method("ZombiesMode", &C::ZombiesMode);
}

void MainMenuPopup::OnEnabled() {
  if (showingForPreset_) return;  // a preset opens it: no rate-us draw
  if (shouldPopup())
    Rateus();
  else if (Dialog && Dialog->selfShown())
    Dialog->SetShown(false);
}

void MainMenuPopup::OnStart() {
  if (Dialog && Dialog->selfShown()) Dialog->SetShown(false);
  ResetPopup();
  // Until a preset sets other actions, both buttons just close the dialog. The lambdas hold a Ref
  // and test it, in case a button fires after the popup is gone.
  const Ref<MainMenuPopup> self(this);
  SetAction(positiveButton, positiveToken_, [self] {
    if (self) self->PositiveButtonCallBack();
  });
  SetAction(negativeButton, negativeToken_, [self] {
    if (self) self->NegativeButtonCallBack();
  });
}

bool MainMenuPopup::shouldPopup() {
  engine::Preferences& prefs = engine().prefs();
  // Returns before the counter is touched, so launches are no longer counted once this key is
  // nonzero.
  if (prefs.GetInt(rateUsKey, 0) != 0) return false;
  // Zero means this run has not been counted yet. A stored 5 becomes 6, the first count above
  // QUIET_LAUNCHES; later calls in the same run reuse it.
  if (sCounter == 0) {
    sCounter = prefs.GetInt(gameCounterKey, 0) + 1;
    prefs.SetInt(gameCounterKey, sCounter);
  }
  // The draw is made only after the quiet launches; 0 to 49 asks and 50 to 99 does not.
  return sCounter > QUIET_LAUNCHES && engine().random().Range(0, 100) < ASK_BELOW;
}

void MainMenuPopup::SetPopUpDetails(std::string popUpName, std::string heading,
                                    std::string positiveButtonText, std::string negativeButtonText,
                                    std::string instruction, Action positiveCall,
                                    Action negativeCall) {
  if (!object().selfShown()) {  // hidden with the menu: a preset from another screen shows it
    // Raised only around SetShown, so that OnEnabled, which runs when the object is shown, returns
    // early and does not put a rating question in the way of this preset.
    showingForPreset_ = true;
    object().SetShown(true);
    showingForPreset_ = false;
  }
  ResetPopup();
  object().name = std::move(popUpName);
  if (headingText) headingText->text = std::move(heading);
  if (instructionText) instructionText->text = std::move(instruction);
  SetCaption(positiveButton, std::move(positiveButtonText));
  SetCaption(negativeButton, std::move(negativeButtonText));
  const Ref<MainMenuPopup> self(this);
  // A preset without an action for a button gets one that only closes the dialog, so neither
  // button is left dead.
  if (!positiveCall)
    positiveCall = [self] {
      if (self) self->PositiveButtonCallBack();
    };
  if (!negativeCall)
    negativeCall = [self] {
      if (self) self->NegativeButtonCallBack();
    };
  SetAction(positiveButton, positiveToken_, std::move(positiveCall));
  SetAction(negativeButton, negativeToken_, std::move(negativeCall));
  // ZombiesMode hides the positive button, so each preset has to show both again.
  Show(positiveButton, true);
  Show(negativeButton, true);
  // Opened last, so the dialog appears with its new texts and actions in place.
  if (Dialog) Dialog->SetShown(true);
}

void MainMenuPopup::PositiveButtonCallBack() {
  if (Dialog) Dialog->SetShown(false);
}

void MainMenuPopup::NegativeButtonCallBack() {
  if (Dialog) Dialog->SetShown(false);
}

void MainMenuPopup::ResetPopup() {
  if (positiveButton) positiveButton->onClick.Clear();
  if (negativeButton) negativeButton->onClick.Clear();
  // The lists are empty now, so the tokens return to 0; an old one would have SetAction
  // unsubscribe something that is no longer there.
  positiveToken_ = negativeToken_ = 0;
}

int MainMenuPopup::positiveActions() const {
  return positiveButton ? positiveButton->onClick.count() : 0;
}

int MainMenuPopup::negativeActions() const {
  return negativeButton ? negativeButton->onClick.count() : 0;
}

// Token 0 means that nothing of this popup is attached. Removing the old action before adding the
// new one keeps a tap from running both.
void MainMenuPopup::SetAction(const Ref<engine::UiButton>& button, int& token, Action action) {
  if (!button) return;
  if (token != 0) button->onClick.Unsubscribe(token);
  token = button->onClick.Subscribe(std::move(action));
}

// The close comes after the action, so a preset opened from inside that action would be closed
// again straight away.
MainMenuPopup::Action MainMenuPopup::ThenClose(Action first) {
  const Ref<MainMenuPopup> self(this);
  return [self, first = std::move(first)] {
    if (first) first();
    if (self) self->PositiveButtonCallBack();
  };
}

void MainMenuPopup::OpenYesNo(std::string heading, std::string instruction, Action positiveCall) {
  // Copied before the call because heading is moved there, and the order in which arguments are
  // evaluated is not fixed.
  std::string name = heading;
  SetPopUpDetails(std::move(name), std::move(heading), "Yes", "No", std::move(instruction),
                  ThenClose(std::move(positiveCall)));
}

void MainMenuPopup::Rateus() {
  OpenYesNo(std::string(RATE_US), std::string(RATE_US_TEXT), [] { AppGlobals::RateGame(); });
}

void MainMenuPopup::PrivcyPolicy() {
  SetPopUpDetails(std::string(PRIVACY), std::string(PRIVACY), "Yes", "No",
                  std::string(PRIVACY_TEXT));
}

void MainMenuPopup::MoreGames() {
  OpenYesNo(std::string(MORE_GAMES), std::string(MORE_GAMES_TEXT), [] { AppGlobals::MoreGame(); });
}

void MainMenuPopup::WatchVideo() {
  const Ref<MainMenuPopup> self(this);
  SetPopUpDetails(std::string(WATCH_AD), std::string(WATCH_AD), "Yes", "No",
                  std::string(WATCH_AD_TEXT), [self] {
                    if (!self) return;
                    // Closes before calling the menu, the reverse of ThenClose, so whatever the
                    // handler opens in this dialog would stay open.
                    self->PositiveButtonCallBack();
                    if (auto* menu = self->engine().FindFirst<MainMenuController>(true))
                      menu->watchVideoOnClick();
                  });
}

void MainMenuPopup::ZombiesMode() {
  SetPopUpDetails(std::string(LOCKED), std::string(LOCKED), "OK", "No", std::string(LOCKED_TEXT));
  // Has to follow SetPopUpDetails, which shows both buttons; only the negative one remains, and it
  // closes the dialog.
  Show(positiveButton, false);
}

void MainMenuPopup::Rateus(Action positiveCall) {
  OpenYesNo(std::string(RATE_US), std::string(RATE_US_TEXT), std::move(positiveCall));
}
void MainMenuPopup::PrivcyPolicy(Action positiveCall) {
  OpenYesNo(std::string(PRIVACY), std::string(PRIVACY_TEXT), std::move(positiveCall));
}
void MainMenuPopup::MoreGames(Action positiveCall) {
  OpenYesNo(std::string(MORE_GAMES), std::string(MORE_GAMES_TEXT), std::move(positiveCall));
}
void MainMenuPopup::Exit(Action positiveCall) {
  OpenYesNo(std::string(EXIT), std::string(EXIT_TEXT), std::move(positiveCall));
}
void MainMenuPopup::WatchVideo(Action positiveCall) {
  OpenYesNo(std::string(WATCH_AD), std::string(WATCH_AD_TEXT), std::move(positiveCall));
}
void MainMenuPopup::DoubleReward(Action positiveCall) {
  OpenYesNo(std::string(DOUBLE_REWARD), std::string(DOUBLE_REWARD_TEXT), std::move(positiveCall));
}
// Shares its heading with WatchVideo, so the popup object carries the same name for both and only
// the message differs.
void MainMenuPopup::FreeGrenades(Action positiveCall) {
  OpenYesNo(std::string(WATCH_AD), std::string(FREE_GRENADES_TEXT), std::move(positiveCall));
}

QM_REGISTER_COMPONENT(MainMenuPopup)

}  // namespace qm::game
