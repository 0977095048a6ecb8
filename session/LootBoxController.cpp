/*
 * Draws a box's gift once at start and pays it out once on collection. ChooseGift leaves the
 * result in giftKey and giftValue, the trigger handlers register and unregister the box with the
 * loot-box screen, and the screen's collect button calls GiveGiftToUser. That marks the box
 * opened, hands over to ApplyGift and closes the screen. What giftValue means depends on the gift:
 * an amount for currency, grenades and health, a position in weaponOrder for a weapon.
 */
#include "session/LootBoxController.h"

#include <algorithm>
#include <array>

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSource.h"
#include "engine/physics/Collider.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"
#include "session/LootBoxScreen.h"

namespace qm::game {

// Element n names the GiftType with value n; the two orders must stay the same.
std::span<const std::string_view> FieldEnumNames(GiftType) {
  static constexpr std::array<std::string_view, 5> NAMES{"None", "DigitalCurrency", "GameWeapon",
                                                         "GameGrenade", "Health"};
  return NAMES;
}

void LootBoxController::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("gifts", gifts);
  v.Field("giftKey", giftKey);
  v.Field("giftValue", giftValue);
  v.Field("isOpened", isOpened);
  v.Field("gift", gift);
  v.Field("spr_gift", spr_gift);
  v.Field("anim_Box", anim_Box);
  v.Field("looBoxScreen", looBoxScreen);
}

void LootBoxController::DescribeMethods(MethodTable& m) {
  m.Method("GiveGiftToUser", &LootBoxController::GiveGiftToUser);
}

void LootBoxController::OnStart() {
  ChooseGift();
}

void LootBoxController::ChooseGift() {
  // Drawn once per box and scene; the upper bounds are excluded.
  auto draw = [this](int low, int high) {
    // Limits 50 and 100 give 50 to 99. Equal or reversed limits give the lower one, so Range is
    // not called with an empty interval.
    return high > low ? engine().random().Range(low, high) : low;
  };
  switch (gift) {
    case GiftType::DigitalCurrency:
      giftKey = gifts.digitalCurrency.gameCurrencyKey;
      giftValue =
          draw(gifts.digitalCurrency.min_CurrenyLimit, gifts.digitalCurrency.max_CurrencyLimit);
      break;
    case GiftType::GameWeapon:
      giftKey = gifts.weapon.gameWeaponKey;
      giftValue = gifts.weapon.weaponIndex;
      break;
    case GiftType::GameGrenade:
      giftKey = gifts.grenade.gameGrenadeKey;
      giftValue = draw(gifts.grenade.min_GrenadeLimit, gifts.grenade.max_GrenadeLimit);
      break;
    case GiftType::Health:
      giftKey = gifts.health.playerHealthKey;
      giftValue = draw(gifts.health.min_LimitHealth, gifts.health.max_LimitHealth);
      break;
    case GiftType::None:
      break;
  }
}

void LootBoxController::OnTriggerBegin(engine::Collider& other) {
  if (other.object().tag != "Player" || isOpened) return;
  QM_FAIL_IF(!looBoxScreen, "session", "{}: no loot-box screen", object().Path());
  looBoxScreen->RegisterThisLootBox(this);
}

// Leaving without a screen is quietly ignored, whereas entering an unopened box without one fails.
void LootBoxController::OnTriggerEnd(engine::Collider& other) {
  if (other.object().tag != "Player" || !looBoxScreen) return;
  looBoxScreen->UnRegisterThisLootBox(this);
}

void LootBoxController::GiveGiftToUser() {
  QM_FAIL_IF(isOpened, "session", "{}: already collected, nothing more to give", object().Path());
  // Set before the gift is applied, so a box whose gift then fails stays opened and cannot pay on
  // a second call.
  isOpened = true;
  if (engine::Animator* look = anim_Box.get()) look->SetEnabled(true);
  if (auto* effect = object().GetInChildren<engine::ParticleSource>(true))
    effect->object().SetShown(false);
  SetEnabled(false);
  ApplyGift();
  if (LootBoxScreen* screen = looBoxScreen.get()) screen->OnCancel();
}

void LootBoxController::ApplyGift() {
  GameController* session = GameController::instance.get();
  switch (gift) {
    case GiftType::DigitalCurrency:
    case GiftType::GameGrenade:
      // The preference is written even with no session; only InitCashInHand is skipped then.
      GamePrefs::SetVariableIntegerGameKeyValue(giftKey, giftValue);
      if (session) session->InitCashInHand();
      break;
    case GiftType::GameWeapon: {
      PlayerWeapons* list = session ? session->playerWeapons.get() : nullptr;
      // The index comes from scene data, so it is checked against weaponOrder before use: five
      // weapons allow 0 to 4.
      QM_FAIL_IF(!list || giftValue < 0 || giftValue >= static_cast<int>(list->weaponOrder.size()),
                 "session", "{}: the gift names no weapon {} of the player", object().Path(),
                 giftValue);
      SceneObject* weapon = list->weaponOrder[static_cast<std::size_t>(giftValue)].get();
      WeaponBehaviour* behaviour = weapon ? weapon->Get<WeaponBehaviour>() : nullptr;
      QM_FAIL_IF(!behaviour, "session", "{}: weapon {} has no behaviour", object().Path(),
                 giftValue);
      behaviour->haveWeapon = true;
      // The box is switched off by now, so the switch runs as the session's routine.
      session->StartRoutine(list->SelectWeapon(giftValue, false, false), "SelectWeapon");
      break;
    }
    case GiftType::Health: {
      PlayerCharacter* player = session ? session->_fpsPlayer.get() : nullptr;
      QM_FAIL_IF(!player, "session", "{}: no player to heal", object().Path());
      // At 80 hit points a gift of 30 gives min(110, 100) = 100 and the surplus is lost. At 100 or
      // more nothing is healed and the same 30 goes to the cash preference instead.
      if (player->hitPoints < FULL_HEALTH) {
        player->hitPoints =
            std::min(player->hitPoints + static_cast<float>(giftValue), float{FULL_HEALTH});
      } else {
        GamePrefs::SetVariableIntegerGameKeyValue(GamePrefs::gameCashKey, giftValue);
        // session needs no test here, because player was reached through it.
        session->InitCashInHand();
      }
      break;
    }
    case GiftType::None:
      break;
  }
}

QM_REGISTER_COMPONENT(LootBoxController)

}  // namespace qm::game
