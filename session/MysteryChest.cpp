/*
 * Sells a random weapon: it offers the chest while the player stands in its trigger, takes the
 * price, spins through the models and hands over the last one shown. Creation copies the available
 * entries into a shorter list, and the offer, the purchase and the spin work from that list.
 * OpenBox starts the Spin routine, and Spin ends in GivePrize. The flag spinning_ is set before
 * the routine starts and cleared before the prize is given, which holds off a second offer or
 * payment in between.
 */
#include "session/MysteryChest.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"

namespace qm::game {

namespace {

constexpr float OPEN_WAIT = 0.5f;  // scaled seconds from paying to the spin
constexpr float SPIN_SHORTEST = 2.0f;
constexpr float SPIN_LONGEST = 4.5f;
// The timer is a budget, not a duration: a show costs 0.2 of it but lasts SHOW_TIME, so a timer of
// 2.0 gives 10 shows in about 1.5 s.
constexpr float SPIN_STEP = 0.2f;  // timer units per show
// Half a step above zero, so the rounding error left by repeated subtraction cannot add one more
// show.
constexpr float SPIN_END = 0.1f;
constexpr float SHOW_TIME = 0.15f;  // scaled seconds per show

void ShowModel(const ChestWeapon& weapon, bool shown) {
  if (SceneObject* model = weapon.weaponMesh.get()) model->SetShown(shown);
}

}  // namespace

void MysteryChest::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weapons", weapons);
  v.Field("animBox", animBox);
  v.Field("openPrice", openPrice);
  v.Field("isOpened", isOpened);
  v.Field("weaponComponent", weaponComponent);
}

void MysteryChest::OnCreate() {
  availableWeapons.clear();
  for (const ChestWeapon& weapon : weapons)
    if (weapon.isAvailable) availableWeapons.push_back(weapon);
  if (availableWeapons.empty())
    Log::Debug("session", "{}: the chest has no available weapon, it will not open",
               object().Path());
}

// Repeats the countdown of Spin without its waits; change both loops together or the counts drift
// apart.
int MysteryChest::ShowsForTimer(float timer) {
  int shows = 0;
  while (timer > SPIN_END) {
    timer -= SPIN_STEP;
    ++shows;
  }
  return shows;
}

void MysteryChest::OnTriggerBegin(engine::Collider& other) {
  if (other.object().tag != "Player" || isOpened) return;
  // A spinning chest is not offered: a second purchase would show one weapon and give another.
  QM_FAIL_IF(spinning_, "session", "{}: still spinning, not offered", object().Path());
  QM_FAIL_IF(availableWeapons.empty(), "session", "{}: nothing to offer", object().Path());
  if (GameController* session = GameController::instance.get()) session->RegisterChestBox(this);
}

// Also runs for a chest whose offer was refused on entry, so the controller can be asked to
// release a chest it was not given.
void MysteryChest::OnTriggerEnd(engine::Collider& other) {
  if (other.object().tag != "Player") return;
  if (GameController* session = GameController::instance.get()) session->UnRegisterChestBox(this);
}

void MysteryChest::OpenBox(const std::function<void()>& response) {
  const int dollars = GamePrefs::GetIntegerGameKeyValue(GamePrefs::gameCashKey);
  if (response) response();
  GameController* session = GameController::instance.get();
  if (dollars < openPrice) {
    Log::Debug("session", "not opening");
    if (session) session->NotEnoughCash();
    return;
  }
  // Checked again because a player already inside the trigger has passed the entry check. An empty
  // list would reach the modulo by count in Spin. The price is taken only below this point, so a
  // refused opening costs nothing.
  QM_FAIL_IF(spinning_ || availableWeapons.empty(), "session",
             "{}: not opening, the chest is spinning or empty", object().Path());
  GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::gameCashKey, -openPrice);
  if (session) session->InitCashInHand();
  if (engine::Animator* lid = animBox.get()) {
    lid->SetEnabled(true);
    lid->SetBool("Open", true);
  }
  spinning_ = true;
  StartRoutine(Spin(OPEN_WAIT), "Spin");
}

// Hides all models before showing one, so the result holds even when two entries share a model.
// The entry must be a valid index of availableWeapons.
void MysteryChest::ShowOnly(int entry) {
  for (const ChestWeapon& weapon : availableWeapons)
    ShowModel(weapon, false);
  ShowModel(availableWeapons[static_cast<std::size_t>(entry)], true);
}

// The random timer alone decides the prize, because the shows walk the list in order and wrap
// around. With a timer of 2.0 and three weapons, the tenth show lands on (10 - 1) % 3 = 0, the
// first weapon.
Routine MysteryChest::Spin(float firstWait) {
  float timer = engine().random().Range(SPIN_SHORTEST, SPIN_LONGEST);
  Log::Debug("session", "chest spin timer {}", timer);
  co_await Seconds(firstWait);
  const int count = static_cast<int>(availableWeapons.size());
  int shown = -1;
  while (timer > SPIN_END) {
    timer -= SPIN_STEP;
    shown = (shown + 1) % count;
    ShowOnly(shown);
    co_await Seconds(SHOW_TIME);
  }
  spinning_ = false;
  if (shown < 0) co_return;
  GivePrize(availableWeapons[static_cast<std::size_t>(shown)]);
}

// Hides the model and closes the lid before the lookups, so the chest looks shut even when one of
// them fails.
void MysteryChest::GivePrize(const ChestWeapon& prize) {
  ShowModel(prize, false);
  if (engine::Animator* lid = animBox.get()) lid->SetBool("Open", false);
  GameController* session = GameController::instance.get();
  PlayerWeapons* list = session ? session->playerWeapons.get() : nullptr;
  // weaponIndex counts from 1 and weaponOrder from 0: 1 becomes entry 0, while 0 becomes -1 and is
  // rejected below.
  const int index = prize.weaponIndex - 1;
  QM_FAIL_IF(!list || index < 0 || index >= static_cast<int>(list->weaponOrder.size()), "session",
             "{}: the prize {} names no weapon of the player", object().Path(), prize.weaponIndex);
  SceneObject* weapon = list->weaponOrder[static_cast<std::size_t>(index)].get();
  WeaponBehaviour* behaviour = weapon ? weapon->Get<WeaponBehaviour>() : nullptr;
  QM_FAIL_IF(!behaviour, "session", "{}: weapon {} has no behaviour", object().Path(), index);
  weaponComponent = behaviour;
  behaviour->haveWeapon = true;
  StartRoutine(list->SelectWeapon(index, false, false), "SelectWeapon");
}

QM_REGISTER_COMPONENT(MysteryChest)

}  // namespace qm::game
