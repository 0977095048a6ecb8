/*
 * Keeps the ordered list of weapons, tracks which are carried and which is in hand, and runs
 * switching, grenades and dropping. OnStart finds the camera and player, numbers the weapons and
 * selects the first one; after that OnFrame reads the input through InputBlock, which requests
 * changes through StartSelect. The SelectWeapon routine lowers the old weapon, waits, then raises
 * the new one and hands it to the sights, player and camera. Weapons are named by their index in
 * weaponOrder, where 0 means empty hands and is the fallback for bad indices. Frames and routines
 * share state flags and time stamps, so the order in which these are set matters.
 */
#include "player/PlayerWeapons.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "player/IronSights.h"
#include "player/MotorState.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/WeaponBehaviour.h"
#include "session/GamePrefs.h"
#include "session/SessionEvents.h"

namespace qm::game {

namespace {

// The mesh object's animator takes precedence over one on the weapon itself. The result can be
// null, and callers test for that.
engine::Animator* AnimatorOf(WeaponBehaviour* weapon) {
  if (!weapon) return nullptr;
  if (weapon->weaponMesh) return weapon->weaponMesh->Get<engine::Animator>();
  return weapon->Get<engine::Animator>();
}

}  // namespace

void PlayerWeapons::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("firstWeapon", firstWeapon);
  v.Field("maxWeapons", maxWeapons);
  v.Field("backupWeapon", backupWeapon);
  v.Field("grenadeWeapon", grenadeWeapon);
  v.Field("currentGrenade", currentGrenade);
  v.Field("weaponOrder", weaponOrder);
  v.Field("grenadeOrder", grenadeOrder);
  v.Field("waterMuzzleFlashColor", waterMuzzleFlashColor);
  v.Field("shadeColor", shadeColor);
  v.Field("sunLightObj", sunLightObj);
  v.Field("changesnd", changesnd);
  v.Field("shellParentTime", shellParentTime);
  v.Field("shellDzParentTime", shellDzParentTime);
  v.Field("shellBtParentTime", shellBtParentTime);
}

void PlayerWeapons::DescribeMethods(MethodTable& m) {
  m.Method("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons);
  m.Method("DropWeapon", &PlayerWeapons::DropWeapon);
  m.Method("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo);
  m.Method("InitWeapons", &PlayerWeapons::InitWeapons);
  // Registered as a routine, unlike the others, because it suspends while it waits.
  m.Routine("DisplayGrenadeSwitch", &PlayerWeapons::DisplayGrenadeSwitch);
}

double PlayerWeapons::now() const {
  return clock().time();
}

// Used for the start-up checks, such as those against SETTLE_SECONDS, while the switch and grenade
// timers run on now().
double PlayerWeapons::sceneTime() const {
  return clock().sceneTime();
}

bool PlayerWeapons::ValidIndex(int index) const {
  // The size is cast to int so that a negative index is compared as a signed number.
  return index >= 0 && index < static_cast<int>(weaponOrder.size());
}

// Null covers an index out of range, an empty slot and an object without a WeaponBehaviour, so
// callers can loop over the order without checking these cases apart.
WeaponBehaviour* PlayerWeapons::WeaponAt(int index) const {
  if (!ValidIndex(index)) return nullptr;
  SceneObject* weapon = weaponOrder[static_cast<std::size_t>(index)].get();
  return weapon ? weapon->Get<WeaponBehaviour>() : nullptr;
}

// Meant for indices that come from saved preferences, scene data or callers. Index 0 is returned
// without checking that the slot is filled, so WeaponAt may still give null for the result.
int PlayerWeapons::CheckedIndex(int index, const char* what) const {
  if (ValidIndex(index) && WeaponAt(index)) return index;
  Log::Debug("weapons", "{}: {} {} is not a weapon of the {} in the order; empty hands instead",
             object().Path(), what, index, weaponOrder.size());
  return 0;
}

// ---- set-up ------------------------------------------------------------------------------

void PlayerWeapons::OnCreate() {
  // In a gameplay scene the loadout decides what is carried, before anything starts.
  equipsFromLoadout_ = session::EquipsFromLoadout(*this);
}

void PlayerWeapons::SetUpCarriedWeapons() {
  // Everything is cleared first, so that what the scene had marked as carried does not add to the
  // loadout.
  for (std::size_t i = 0; i < weaponOrder.size(); ++i)
    if (WeaponBehaviour* w = WeaponAt(static_cast<int>(i))) w->haveWeapon = false;
  auto carry = [this](int index) {
    if (WeaponBehaviour* w = WeaponAt(index)) w->haveWeapon = true;
  };
  carry(backupWeapon);
  // A stored index that names no weapon becomes 0 and so marks the empty hands as carried instead.
  carry(CheckedIndex(GamePrefs::GetIntegerGameKeyValue(GamePrefs::selectedWeapon), "playerWeapon"));
  carry(CheckedIndex(GamePrefs::GetIntegerGameKeyValue(GamePrefs::selectedSecondaryWeapon),
                     "playerSecondaryWeapon"));
  const int counts[2] = {GamePrefs::GetIntegerGameKeyValue(GamePrefs::grenadeAmo),
                         GamePrefs::GetIntegerGameKeyValue("Flashbang")};
  // Slot 0 takes the grenade count and slot 1 the flashbang count; further slots are left alone. A
  // throwable is marked as carried even at a count of 0, and a negative stored count becomes 0.
  for (std::size_t slot = 0; slot < grenadeOrder.size() && slot < 2; ++slot) {
    SceneObject* throwable = grenadeOrder[slot].get();
    WeaponBehaviour* w = throwable ? throwable->Get<WeaponBehaviour>() : nullptr;
    if (!w) continue;
    w->haveWeapon = true;
    w->ammo = std::max(counts[slot], 0);
  }
  if (WeaponBehaviour* hands = WeaponAt(0); hands && firstWeapon == 0) hands->haveWeapon = true;
}

// Each part has fallbacks: the camera object may be the main camera or this object's parent, and
// the player may come from the camera control, a parent, a search or the tag. Without a player the
// component references are not filled in here, which is why later code tests them.
void PlayerWeapons::FindParts() {
  engine::Camera* camera = engine::Camera::Main(engine());
  SceneObject* camObject = camera ? &camera->object() : nullptr;
  if (!camObject && transform().parent()) camObject = &transform().parent()->object();
  mainCamTransform = camObject;
  CameraControlComponent = camObject ? camObject->Get<CameraControl>() : nullptr;
  if (!CameraControlComponent) CameraControlComponent = engine().FindFirst<CameraControl>();
  cameraObj = CameraControlComponent && CameraControlComponent->transform().parent()
                  ? &CameraControlComponent->transform().parent()->object()
                  : nullptr;
  PlayerCharacter* player = GetInParent<PlayerCharacter>();
  if (!player) player = engine().FindFirst<PlayerCharacter>();
  if (CameraControlComponent && CameraControlComponent->playerObj)
    playerObj = CameraControlComponent->playerObj;
  else
    playerObj = player ? &player->object() : engine().FindByTag("Player");
  if (SceneObject* p = playerObj.get()) {
    InputComponent = p->Get<InputControl>();
    FPSWalkerComponent = p->Get<PlayerMotor>();
    FPSPlayerComponent = p->Get<PlayerCharacter>();
    IronsightsComponent = p->Get<IronSights>();
  }
}

void PlayerWeapons::OnStart() {
  // The loadout has to be applied before the first weapon is chosen below, because that choice
  // depends on haveWeapon.
  if (equipsFromLoadout_) SetUpCarriedWeapons();
  FindParts();
  firstWeapon = CheckedIndex(firstWeapon, "the first weapon");
  CurrentWeaponBehaviorComponent = WeaponAt(firstWeapon);
  weaponBehaviors.clear();
  for (WeaponBehaviour* w : object().GetAllInChildren<WeaponBehaviour>(true))
    weaponBehaviors.emplace_back(w);
  if (SceneObject* p = playerObj.get()) {
    // A source of its own on the player for the weapon change sound; a blend of 0 makes it
    // non-positional.
    aSource = &p->Add<engine::SoundSource>();
    aSource->positionalBlend = 0;
    aSource->playOnEnable = false;
  }
  // Numbers the weapons by their place in the order. This has to come before the grenade set-up,
  // which copies weaponNumber into grenadeWeapon.
  for (std::size_t i = 0; i < weaponOrder.size(); ++i)
    if (WeaponBehaviour* w = WeaponAt(static_cast<int>(i))) w->weaponNumber = static_cast<int>(i);
  // The session's HUD shows the ammunition of weapons[mainGunIndex]: fill it in weapon order
  // when the scene could not name the weapons (they come inside the weapon rig's template).
  if (equipsFromLoadout_) {
    // Empty slots go in as null, so that a position in this list equals the weapon's index in the
    // order.
    std::vector<WeaponBehaviour*> inOrder;
    for (std::size_t i = 0; i < weaponOrder.size(); ++i)
      inOrder.push_back(WeaponAt(static_cast<int>(i)));
    session::OfferHudWeapons(inOrder);
  }

  currentGrenade = 0;
  if (!grenadeOrder.empty() && grenadeOrder[0] && grenadeOrder[0]->Get<WeaponBehaviour>()) {
    GrenadeWeaponBehaviorComponent = grenadeOrder[0]->Get<WeaponBehaviour>();
    grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
  } else {
    Log::Debug("weapons", "{}: no grenades in the grenade order; grenades are off",
               object().Path());
    GrenadeWeaponBehaviorComponent.Reset();
  }
  WeaponBehaviour* first = WeaponAt(firstWeapon);
  // A first weapon that is not carried would be refused by SelectWeapon, so empty hands are chosen
  // instead.
  StartSelect(first && first->haveWeapon ? firstWeapon : 0, false, false);
  if (WeaponBehaviour* backup = WeaponAt(backupWeapon)) {
    // The backup weapon cannot be dropped on request and takes no place in the total, so this has
    // to precede the count below.
    backup->droppable = false;
    backup->addsToTotalWeaps = false;
  }
  UpdateTotalWeapons();
  if (!sunLightObj)
    for (engine::Light* light : engine().FindAll<engine::Light>())
      if (light->type == engine::LightKind::Directional) {
        sunLightObj = &light->object();
        break;
      }
}

// Counting starts at 1 to leave out empty hands. With the backup, a rifle and a pistol carried the
// total is 2, because the backup has addsToTotalWeaps off.
void PlayerWeapons::UpdateTotalWeapons() {
  totalWeapons = 0;
  for (std::size_t i = 1; i < weaponOrder.size(); ++i)
    if (WeaponBehaviour* w = WeaponAt(static_cast<int>(i));
        w && w->haveWeapon && w->addsToTotalWeaps)
      ++totalWeapons;
}

// Works on the weapons gathered under this object in OnStart, which may include ones that are not
// in weaponOrder.
void PlayerWeapons::GiveAllWeaponsAndAmmo() {
  for (const Ref<WeaponBehaviour>& w : weaponBehaviors)
    if (w) {
      w->haveWeapon = true;
      w->ammo = w->maxAmmo;
    }
}

// Any stored value other than "equipped", an empty one included, marks the weapon as not carried.
void PlayerWeapons::InitWeapons() {
  for (const Ref<WeaponBehaviour>& w : weaponBehaviors)
    if (w) w->haveWeapon = GamePrefs::GetStringGameKeyValue(w->weaponKey) == "equipped";
}

void PlayerWeapons::StartSelect(int index, bool isOffhandThrow, bool endOffhandThrow) {
  StartRoutine(SelectWeapon(index, isOffhandThrow, endOffhandThrow), "SelectWeapon");
}

// ---- switching ---------------------------------------------------------------------------

Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
  // The routine has two halves around one wait. Before it the outgoing weapon is checked, stopped
  // and lowered; after it every slot is visited, to raise the chosen weapon and put the others
  // away.
  index = CheckedIndex(index, "selected weapon");
  // 1.
  CameraAnimatorComponent = mainCamTransform ? mainCamTransform->Get<engine::Animator>() : nullptr;
  WeaponBehaviour* previous = WeaponAt(currentWeapon);
  WeaponObjAnimatorComponent = AnimatorOf(previous);
  // The drop request is consumed before the refusals below, so a refused selection clears it too.
  dropWeapon = false;
  WeaponBehaviour* target = WeaponAt(index);
  // Read once, before the wait. The raising animation after the wait therefore still follows the
  // movement state at the start of the switch.
  MotorState m = ReadMotor(FPSWalkerComponent.get());
  // 2. Refusals.
  if (!target || (!target->haveWeapon && index != 0) || (!target->cycleSelect && !isOffhandThrow) ||
      m.hideWeapon || pullGrenadeState)
    co_return;
  // 3.
  // Empty hands are carried exactly while they are in hand.
  if (WeaponBehaviour* hands = WeaponAt(0)) hands->haveWeapon = index == 0;
  // 4. Leave aiming.
  if (PlayerCharacter* player = FPSPlayerComponent.get()) player->zoomed = false;
  // 5. A running reload of the outgoing weapon stops.
  IronSights* sights = IronsightsComponent.get();
  if (previous) {
    // Differing counts mark a weapon that reloads less than a full clip at a time; its animation
    // is sent back to neutral and its progress is reset.
    if (previous->bulletsToReload != previous->bulletsPerClip && sights && sights->reloading) {
      if (engine::Animator* a = AnimatorOf(previous)) a->SetTrigger("Neutral");
      previous->bulletsReloaded = 0;
    }
    previous->StopRoutine("Reload");
  }
  // The stopped Reload routine can no longer clear this flag itself, and while it is set PlayerUse
  // blocks the use action and PlayerReticle treats the weapon as reloading.
  if (sights) sights->reloading = false;
  // 6.
  switchTime = now();
  // 7.
  if (sceneTime() > 1) {
    // Grenade displays and offhand throws make no change sound, so InputBlock sets their flags
    // before it calls StartSelect.
    if (!offhandThrowActive && !displayingGrenade && aSource && !changesnd.empty())
      aSource->PlayOnce(changesnd, 1);
    if (engine::Animator* cam = CameraAnimatorComponent.get()) {
      cam->speed = 1;
      cam->SetTrigger("CamSwitch");
    }
  }
  // 8.
  if (previous && previous->object().shownInScene()) {
    if (engine::Animator* a = WeaponObjAnimatorComponent.get()) {
      // A running or prone player's weapon leaves through the sprint animation, and
      // sprintAnimState records that it was played.
      if (!m.canRun && !proneMove) {
        a->SetTrigger("Switch");
      } else {
        a->SetTrigger("SprintBack");
        previous->sprintAnimState = true;
      }
    }
  }
  // 9. Lower, then raise.
  if (sceneTime() > SETTLE_SECONDS) {
    // A vertical weapon is moved further than others, by -1.2 instead of -0.4, except when it
    // makes way for an offhand throw. The raise sets the value back to 0.
    if (sights)
      sights->switchMove = previous && previous->verticalWeapon && !isOffhandThrow ? -1.2f : -0.4f;
    // Skipped while the scene settles, so the starting weapon appears without a delay.
    co_await engine::Seconds(SWITCH_LOWER_SECONDS);
  }
  // 10.
  for (std::size_t i = 0; i < weaponOrder.size(); ++i) {
    SceneObject* weaponObject = weaponOrder[i].get();
    WeaponBehaviour* w = weaponObject ? weaponObject->Get<WeaponBehaviour>() : nullptr;
    if (!w) continue;
    CurWeaponObjAnimatorComponent = AnimatorOf(w);
    if (static_cast<int>(i) == index) {
      // The sights, the player, the camera control and this holder each keep their own reference
      // to the held weapon, and all have to change together. The reticle and use code read the
      // player's.
      if (sights) {
        sights->gun = weaponObject;
        sights->gunObj = weaponObject;
        sights->WeaponBehaviorComponent = w;
      }
      if (PlayerCharacter* player = FPSPlayerComponent.get()) player->WeaponBehaviorComponent = w;
      if (CameraControl* camera = CameraControlComponent.get()) camera->gun = weaponObject;
      CurrentWeaponBehaviorComponent = w;
      weaponObject->SetShown(true);
      if (endOffhandThrow) {
        w->isOffhandThrow = true;
        // Dating the switch half a second back ends the switching window 0.5 s earlier than one
        // opened now, so control returns sooner after a grenade.
        switchTime = now() - 0.5;
      }
      // The weapon reads the holder's switching state as it readies.
      switching = now() < switchTime + SWITCH_SECONDS;
      w->InitializeWeapon();
      // Changed after the wait, so during the lowering currentWeapon still names the outgoing
      // weapon.
      currentWeapon = index;
      glm::vec3 local = weaponObject->transform().localPosition();
      weaponObject->transform().SetLocalPosition({local.x, local.y - 0.3f, local.z});
      if (engine::Animator* a = CurWeaponObjAnimatorComponent.get()) {
        // During the settling time the weapon goes straight to idle, since no lowering came before
        // it.
        if (sceneTime() <= SETTLE_SECONDS) {
          a->SetTrigger("IdleForward");
        } else {
          if (sights) sights->switchMove = 0;
          if (!m.canRun && !proneMove) {
            a->SetTrigger("SwitchReverse");
          } else {
            a->SetTrigger("SprintBack");
            w->sprintAnimState = true;
          }
        }
      } else if (sights && sceneTime() > SETTLE_SECONDS) {
        sights->switchMove = 0;
      }
    } else {
      weaponObject->transform().SetPosition(transform().position());
      // The trigger has to be sent before SetShown(false) below, because it is limited to weapons
      // still showing.
      if (engine::Animator* a = CurWeaponObjAnimatorComponent.get();
          a && a->object().shownInScene()) {
        a->SetTrigger("SprintBack");
        if (CurrentWeaponBehaviorComponent) CurrentWeaponBehaviorComponent->sprintAnimState = true;
      }
      w->sprintState = true;
      weaponObject->SetShown(false);
    }
  }
  // 11.
  session::WeaponSelected(index);
}

// Ends the brief showing of a newly selected grenade. The index to return to is read after the
// second has passed, not when the routine starts.
Routine PlayerWeapons::DisplayGrenadeSwitch() {
  co_await engine::Seconds(1);
  StartSelect(prevWepToGrenIndex, false, true);
}

// ---- per frame ---------------------------------------------------------------------------

void PlayerWeapons::OnFrame() {
  // 1. A camera-mode change re-initialises the held weapon's pose.
  if (cameraToggleState) {
    // cameraToggleState is a one-time request: it is cleared below even when there is no weapon or
    // animator to reset.
    if (WeaponBehaviour* w = CurrentWeaponBehaviorComponent.get()) {
      if (engine::Animator* a = AnimatorOf(w)) {
        a->SetTrigger("IdleForward");
        if (w->bulletsToReload < 2 && currentWeapon != 0) a->SetTrigger("Neutral");
      }
    }
    if (engine::Animator* cam =
            mainCamTransform ? mainCamTransform->Get<engine::Animator>() : nullptr) {
      cam->speed = 1;
      cam->SetTrigger("CamIdle");
    }
    cameraToggleState = false;
  }
  // 2. The offhand grenade has left the hand: back to the weapon before it.
  if (grenadeThrownState) {
    StartSelect(prevWepToGrenIndex, false, true);
    offhandThrowActive = false;
    pullGrenadeState = false;
    grenadeThrownState = false;
  }
  // 3.
  InputBlock();
  // 4.
  double t = now();
  // These flags follow from time stamps and so expire without being cleared elsewhere: with
  // switchTime at 10, switching holds while t < 10 + SWITCH_SECONDS. InputBlock has already run by
  // now, so it saw them as they stood before this update.
  switching = t < switchTime + SWITCH_SECONDS;
  if (displayingGrenade && t > grenDisplayTime + GRENADE_DISPLAY_SECONDS) displayingGrenade = false;
  sprintSwitching = t < sprintSwitchTime + SPRINT_SWITCH_SECONDS;
  // 5. A pause holds the holder's second source. The sources are looked up only when there
  // is something to hold or to let go, not every frame.
  const bool paused = clock().timeScale() == 0;
  // audioPaused means that a sound was paused here, not that the game is paused. If nothing was
  // playing it stays false, and the check is repeated while the pause lasts.
  if (paused == audioPaused) return;
  std::vector<engine::SoundSource*> own = object().GetAll<engine::SoundSource>();
  if (own.size() < 2) return;
  if (paused) {
    if (own[1]->playing()) {
      own[1]->Pause();
      audioPaused = true;
    }
  } else {
    own[1]->Resume();
    audioPaused = false;
  }
}

// Returns from itself when nothing else can be selected, which callers take as no change. The
// early return also keeps the remainder below from dividing by zero.
int PlayerWeapons::NextSelectable(int from, bool forward, bool skipBackup) const {
  int count = static_cast<int>(weaponOrder.size());
  if (count == 0) return from;
  auto selectable = [&](int i) {
    WeaponBehaviour* w = WeaponAt(i);
    return w && w->haveWeapon && w->cycleSelect && i != from && !(skipBackup && i == backupWeapon);
  };
  // One pass over the list at most, wrapping once.
  for (int step = 1; step <= count; ++step) {
    // C++ keeps the sign of a negative remainder, so count is added and the remainder taken again.
    // Stepping back from 0 in a list of 5 gives -1, then 4.
    int i = forward ? (from + step) % count : ((from - step) % count + count) % count;
    if (selectable(i)) return i;
  }
  return from;
}

void PlayerWeapons::InputBlock() {
  InputControl* input = InputComponent.get();
  PlayerCharacter* player = FPSPlayerComponent.get();
  WeaponBehaviour* current = CurrentWeaponBehaviorComponent.get();
  MotorState m = ReadMotor(FPSWalkerComponent.get());
  // No weapon input is taken while the scene settles or the game is paused.
  if (!input || sceneTime() <= SETTLE_SECONDS || clock().timeScale() <= 0) return;
  if (m.sprintActive && !m.grounded) return;
  if (switching || input->toggleCameraHold || m.holdingObject) return;
  float hp = player ? player->hitPoints : 100;
  // A shooting weapon blocks input only while the player lives, so that the drop on death further
  // down is still reached.
  if (current && current->shooting && hp >= 1) return;

  // Grenade select.
  WeaponBehaviour* grenade = GrenadeWeaponBehaviorComponent.get();
  if (input->selectGrenPress && !displayingGrenade && !grenadeOrder.empty()) {
    int slots = static_cast<int>(grenadeOrder.size());
    // The choice wraps and moves on only if the next slot is carried and has ammunition. With 2
    // slots and slot 1 chosen, next is (1 + 1) % 2 = 0; if that one is empty, slot 1 is shown
    // again.
    int next = (currentGrenade + 1) % slots;
    SceneObject* nextObj = grenadeOrder[static_cast<std::size_t>(next)].get();
    WeaponBehaviour* candidate = nextObj ? nextObj->Get<WeaponBehaviour>() : nullptr;
    if (candidate && candidate->haveWeapon && candidate->ammo > 0) currentGrenade = next;
    SceneObject* slotObj = grenadeOrder[static_cast<std::size_t>(currentGrenade)].get();
    GrenadeWeaponBehaviorComponent = slotObj ? slotObj->Get<WeaponBehaviour>() : nullptr;
    grenade = GrenadeWeaponBehaviorComponent.get();
    if (grenade && grenade->haveWeapon && grenade->ammo > 0) {
      grenadeWeapon = grenade->weaponNumber;
      // Noted before the switch starts, because currentWeapon will then name the grenade and the
      // way back would be lost.
      prevWepToGrenIndex = currentWeapon;
      displayingGrenade = true;
      grenDisplayTime = now();
      StartSelect(grenadeWeapon, true, false);
      StartRoutine(DisplayGrenadeSwitch(), "DisplayGrenadeSwitch");
    }
  }
  // Offhand throw.
  if (grenade && currentWeapon != grenadeWeapon && grenade->ammo > 0 && !displayingGrenade &&
      input->grenadeHold && !pullGrenadeState) {
    if (current) current->CancelWeaponPull(false);
    offhandThrowActive = true;
    prevWepToGrenIndex = currentWeapon;
    StartSelect(grenadeWeapon, true, false);
    // Keeps a held button from starting a second throw and blocks drops, until OnFrame sees
    // grenadeThrownState and clears it.
    pullGrenadeState = true;
    grenadeThrownState = false;
  }
  // Grenades above are still allowed during a sprint switch; dropping, cycling and the direct keys
  // are not.
  if (sprintSwitching) return;
  // Drop request.
  if ((input->dropPress || input->xboxDpadDownPress) && currentWeapon != 0 && !pullGrenadeState &&
      !m.sprintActive && current && current->droppable && !current->dropWillDupe)
    DropWeapon(currentWeapon);
  // Death drops the held weapon once.
  if (hp < 1 && !deadDropped) {
    if (current) current->droppable = true;
    deadDropped = true;
    DropWeapon(currentWeapon);
  }
  // Next and previous.
  bool prev = input->mouseWheel < 0 || input->selectPrevPress || input->xboxDpadLeftPress;
  // A drop acts like a press of next. With slot 2 held, slot 4 carried and slot 1 as backup,
  // dropping slot 2 leaves a total of 1, so the search skips the empty slot 3 and selects 4.
  bool next = input->mouseWheel > 0 || input->selectNextPress || input->xboxDpadRightPress ||
              (dropWeapon && totalWeapons != 0);
  if (prev) {
    int i = NextSelectable(currentWeapon, false, false);
    if (i != currentWeapon) StartSelect(i, false, false);
  } else if (next) {
    int i = NextSelectable(currentWeapon, true, dropWeapon);
    // The press is consumed here so that one press moves on by one weapon.
    input->selectNextPress = false;
    if (i != currentWeapon) StartSelect(i, false, false);
  }
  // Direct keys.
  if (input->holsterPress) {
    if (currentWeapon != 0) StartSelect(0, false, false);
  } else {
    const bool keys[9] = {
        input->selectWeap1Press, input->selectWeap2Press, input->selectWeap3Press,
        input->selectWeap4Press, input->selectWeap5Press, input->selectWeap6Press,
        input->selectWeap7Press, input->selectWeap8Press, input->selectWeap9Press};
    // The first key stands for slot 1, since slot 0 has the holster key. The lowest pressed key
    // naming another slot wins, and SelectWeapon refuses it if that weapon is not carried.
    for (int k = 0; k < 9; ++k)
      if (keys[k] && ValidIndex(k + 1) && k + 1 != currentWeapon) {
        StartSelect(k + 1, false, false);
        break;
      }
  }
}

// Takes the weapon from the player, throws a copy of its drop object and, if needed, selects a
// replacement. An index without a carried weapon does nothing, so a repeated call has no effect.
void PlayerWeapons::DropWeapon(int weapon) {
  WeaponBehaviour* w = WeaponAt(weapon);
  if (!w || !w->haveWeapon) return;
  w->haveWeapon = false;
  std::vector<engine::SoundSource*> own = object().GetAll<engine::SoundSource>();
  if (own.size() >= 2) own[1]->Stop();
  PlayerCharacter* player = FPSPlayerComponent.get();
  bool dead = player && player->hitPoints < 1;
  MotorState m = ReadMotor(FPSWalkerComponent.get());
  // A living player throws with 8 when moving forward, 2 when moving back and 4 when standing
  // still. A dead one drops with 4 when moving forward and 2 otherwise.
  float throwForce;
  if (!dead)
    throwForce = m.inputY > 0 ? 8.0f : (m.inputY < 0 ? 2.0f : 4.0f);
  else
    throwForce = m.inputY > 0 ? 4.0f : 2.0f;
  lastDropForce = throwForce;
  if ((currentWeapon != 0 && currentWeapon != backupWeapon) || dead) dropWeapon = true;
  // Has to follow the clearing of haveWeapon, because the choice of replacement here and in
  // InputBlock relies on the new count.
  UpdateTotalWeapons();
  if (SceneObject* drop = w->weaponDropObj.get()) {
    SceneObject* p = playerObj.get();
    glm::vec3 forward = p ? p->transform().forward() : transform().forward();
    Transform* cam = mainCamTransform ? &mainCamTransform->transform() : &transform();
    bool thirdPerson = CameraControlComponent && CameraControlComponent->thirdPersonActive;
    // In third person the camera is away from the body, so the copy starts at the player's
    // position instead. Its rotation still comes from the camera.
    glm::vec3 origin = thirdPerson && p ? p->transform().position() : cam->position();
    glm::vec3 at = origin + forward * 0.25f - glm::vec3(0, 0.25f, 0);
    if (SceneObject* copy = engine().CreateCopy(*drop, nullptr, at, cam->rotation())) {
      if (engine::RigidBody* body = copy->Get<engine::RigidBody>()) {
        engine::Random& random = engine().random();
        // Each axis turns one way or the other at random, so dropped weapons do not all tumble
        // alike.
        float up = random.Value() > 0.5f ? 7.0f : -7.0f;
        float right = random.Value() > 0.5f ? 7.0f : -7.0f;
        body->ApplyImpulse(forward * throwForce);
        body->ApplyLocalAngularImpulse({right, up, 0});
      }
    }
  }
  if (!dead) {
    // With counted weapons left, dropWeapon stays set and InputBlock picks the next one. The
    // backup or empty hands are chosen here only when the total is 0.
    if (totalWeapons != 0) return;
    if (currentWeapon == 0 || currentWeapon == backupWeapon) return;
    WeaponBehaviour* backup = WeaponAt(backupWeapon);
    bool backupCarried = backup && backup->haveWeapon;
    StartSelect(backupCarried && player && player->hitPoints > 1 ? backupWeapon : 0, false, false);
  } else {
    StartSelect(0, false, false);
  }
}

// Follows the camera in position only, late in the frame so that camera movement made earlier in
// it is included.
void PlayerWeapons::OnLateFrame() {
  if (mainCamTransform) transform().SetPosition(mainCamTransform->transform().position());
}

QM_REGISTER_COMPONENT(PlayerWeapons)

}  // namespace qm::game
