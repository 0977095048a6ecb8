// Weapon list: carrying, switching, the loadout of a gameplay scene, the two enemy routings,
// the offhand grenade and the drop at death.
#include "enemies/EnemyBase.h"
#include "enemies/EnemyHitZone.h"
#include "enemies/EnemySoldierAI.h"
#include "engine/physics/RigidBody.h"
#include "player/Projectile.h"
#include "session/GameController.h"
#include "session/GamePrefs.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

using WeaponSwitchTest = WeaponRigTest;

// The soldier's head: a hit zone a metre across, tagged as a head, where the soldier stands.
void AddHeadZone(Engine& engine, SceneObject& soldier) {
  // The zone is a child of the soldier, so a hit on it has to find its way up to the brain on the
  // parent.
  SceneObject& head = engine.CreateObject("Head", &soldier);
  head.tag = "EnemyHead";
  head.SetLayer(13);
  head.Add<engine::Collider>().SetSize({1, 1, 1});
  head.Add<EnemyHitZone>();
}

TEST_F(WeaponSwitchTest, AWeaponThatIsNotCarriedIsNotSelected) {
  Load();
  Hold(6);
  // 5 isn't among the numbers Load marks as carried, so the request has to leave the rifle in
  // hand.
  weapons->StartRoutine(weapons->SelectWeapon(5, false, false));
  engine.StepSeconds(1);
  EXPECT_EQ(weapons->currentWeapon, 6);
}

TEST_F(WeaponSwitchTest, SwitchesAreImmediateInTheFirstTwoSecondsAndLowerFirstAfter) {
  // Settling for 0.1 s instead of the usual 2.1 keeps the first switch inside the level's first 2
  // s.
  Load({0, 1, 6}, "WeaponRig.json", 0.1);
  EXPECT_EQ(weapons->currentWeapon, 6) << "the first weapon is in hand from the first frame";
  weapons->StartRoutine(weapons->SelectWeapon(1, false, false));
  // No frame is stepped in between, so the routine has to change the weapon as soon as it is
  // started.
  EXPECT_EQ(weapons->currentWeapon, 1) << "no lowering wait in the first 2 s";
  // Brings the clock to about 2.6 s, where the same call has to lower the weapon first.
  engine.StepSeconds(2.5);
  weapons->StartRoutine(weapons->SelectWeapon(6, false, false));
  EXPECT_EQ(weapons->currentWeapon, 1);
  engine.StepSeconds(0.15);
  EXPECT_TRUE(weapons->switching);
  EXPECT_EQ(weapons->currentWeapon, 1);
  // The change falls between 0.15 s and 0.25 s after the request. The old weapon is hidden and the
  // new one shown by then.
  engine.StepSeconds(0.1);
  EXPECT_EQ(weapons->currentWeapon, 6);
  EXPECT_FALSE(weapons->WeaponAt(1)->object().selfShown());
  EXPECT_TRUE(weapons->WeaponAt(6)->object().selfShown());
  engine.StepSeconds(1);
  EXPECT_FALSE(weapons->switching);
}

TEST_F(WeaponSwitchTest, EmptyHandsAreAlwaysSelectableAndAnyOtherWeaponClearsThem) {
  Load();
  Hold(0);
  EXPECT_EQ(weapons->currentWeapon, 0);
  EXPECT_TRUE(weapons->WeaponAt(0)->haveWeapon);
  Hold(6);
  // Load had marked slot 0 as carried, so the flag is cleared by taking up the rifle.
  EXPECT_FALSE(weapons->WeaponAt(0)->haveWeapon);
}

TEST_F(WeaponSwitchTest, NextWeaponSkipsWhatIsNotCarriedAndWraps) {
  Load({1, 6, 12});
  Hold(12);
  // With 1, 6 and 12 carried, going up from 12 wraps to 1 and going up from 1 passes over 2 to 5.
  // The second argument gives the direction, true for up.
  EXPECT_EQ(weapons->NextSelectable(12, true, false), 1);
  EXPECT_EQ(weapons->NextSelectable(1, true, false), 6);
  EXPECT_EQ(weapons->NextSelectable(6, false, false), 1);
  EXPECT_EQ(weapons->NextSelectable(6, true, true), 12) << "skipping the backup weapon";
  // The test doesn't lower this flag itself. The switching code has to use it up, or one press
  // would go on stepping through the list.
  input->selectNextPress = true;
  engine.StepSeconds(1);
  EXPECT_EQ(weapons->currentWeapon, 1);
  EXPECT_FALSE(input->selectNextPress);
}

TEST_F(WeaponSwitchTest, AnOutOfRangeWeaponNumberFallsBackToEmptyHands) {
  Load();
  Hold(6);
  weapons->StartRoutine(weapons->SelectWeapon(42, false, false));
  engine.StepSeconds(1);
  // Unlike a valid number that isn't carried, which leaves the held weapon alone, a number outside
  // the list ends in empty hands.
  EXPECT_EQ(weapons->currentWeapon, 0);
  EXPECT_TRUE(engine.log().Contains("42 is not a weapon"));
}

TEST_F(WeaponSwitchTest, AWeaponMovedOutFromUnderItsListIsHeldByNoneUntilItIsBack) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_NE(rifle, nullptr);
  // The parent is remembered now, since it can't be read from the weapon once it has been
  // detached.
  Transform* models = rifle->transform().parent();
  ASSERT_NE(models, nullptr);
  EXPECT_EQ(rifle->HolderAbove(), weapons);
  rifle->transform().Reparent(nullptr, true);
  EXPECT_EQ(rifle->HolderAbove(), nullptr) << "the list found before must not outlive the move";
  // A frame runs while the weapon has no list above it, so its per-frame code has to cope with a
  // null holder.
  engine.StepFrame();
  rifle->transform().Reparent(models, true);
  EXPECT_EQ(rifle->HolderAbove(), weapons);
  engine.StepFrame();
}

TEST_F(WeaponSwitchTest, DeathDropsTheHeldWeaponOnceWithTheSmallerThrow) {
  Load();
  Hold(6);
  // Death is brought about by the hit points alone, without any damage call.
  player->hitPoints = 0;
  engine.StepSeconds(1.5);
  EXPECT_TRUE(weapons->deadDropped);
  EXPECT_FLOAT_EQ(weapons->lastDropForce, 2);
  EXPECT_FALSE(weapons->WeaponAt(6)->haveWeapon);
  EXPECT_EQ(weapons->currentWeapon, 0);
  int drops = 0;
  // Each match adds 1 to the count, and dropped objects that are hidden don't count.
  engine.ForEachObject(
      [&](SceneObject& o) { drops += o.name == "DroppedWeapon" && o.shownInScene(); });
  EXPECT_EQ(drops, 1);
  engine.StepSeconds(2);
  // The player is still dead 2 s later, so an unchanged count shows that the drop isn't repeated.
  int later = 0;
  engine.ForEachObject(
      [&](SceneObject& o) { later += o.name == "DroppedWeapon" && o.shownInScene(); });
  EXPECT_EQ(later, 1);
}

TEST_F(WeaponSwitchTest, AHitOnAnEnemyHitZoneReachesTheSoldierWithTheHeadFlag) {
  Load();
  Hold(6)->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  SceneObject& soldier = engine.CreateObject("Soldier");
  soldier.transform().SetPosition({0, 0.9f, 30});
  EnemySoldierAI& brain = soldier.Add<EnemySoldierAI>();
  AddHeadZone(engine, soldier);
  // Lets the new objects enter the scene before the shot is fired at them.
  engine.StepFrame();
  // The starting health is read and not assumed, so the check is on the loss of 10 alone.
  float health = brain.Health;
  Tap();
  EXPECT_FLOAT_EQ(brain.Health, health - 10);
  EXPECT_FLOAT_EQ(Damage(), 0) << "the soldier stood in front";
}

// For tests in which the session picks the loadout from the stored preferences. Load gets an empty
// list here, so that what is carried comes from the session and not from the rig.
class WeaponSessionTest : public WeaponRigTest {
 protected:
  void Fresh() {
    // What the first run writes (the store's first-run values).
    engine.prefs().SetInt("playerWeapon", 6);
    engine.prefs().SetInt("playerSecondaryWeapon", 1);
    engine.prefs().SetInt("Grenades", 5);
    // The preferences have to be written before this, because the session takes its loadout from
    // them during loading.
    Load({}, "WeaponSessionRig.json");
    gc = GameController::instance.get();
    ASSERT_NE(gc, nullptr);
  }
  // A fresh session a second on, the gun's kick off (the rig has no camera rig to ease it
  // back) and an empty object 30 m down the line of fire, for a target to be built on.
  SceneObject& FreshWithTargetAhead(const char* name) {
    Fresh();
    engine.StepSeconds(1);
    Held()->useWeaponKick = false;
    // This local hides the fixture's target pointer, which Damage() and MoveTarget go on using. At
    // 30 m the new object stands in front of the rig's own target.
    SceneObject& target = engine.CreateObject(name);
    target.transform().SetPosition({0, 0.9f, 30});
    return target;
  }
  GameController* gc = nullptr;
};

TEST_F(WeaponSessionTest, AFreshStoreHoldsWeaponSixWithOneAndBothThrowablesCarried) {
  Fresh();
  EXPECT_EQ(weapons->currentWeapon, 6);
  for (int i = 0; i < static_cast<int>(weapons->weaponOrder.size()); ++i) {
    // 6 and 1 come from the stored numbers, 10 and 11 are the throwables, and slot 0 has to be off
    // because a weapon is in hand.
    bool carried = i == 1 || i == 6 || i == 10 || i == 11;
    EXPECT_EQ(weapons->WeaponAt(i)->haveWeapon, carried) << "weapon " << i;
  }
  EXPECT_EQ(weapons->WeaponAt(10)->ammo, 5);
  // Weapon 11 counts as carried although it has no ammunition, so the two are independent.
  EXPECT_EQ(weapons->WeaponAt(11)->ammo, 0);
  EXPECT_EQ(gc->mainGunIndex, 6);
  ASSERT_EQ(gc->weapons.size(), weapons->weaponOrder.size());
  // The session's list has the same order as the weapon list, so one index serves both.
  EXPECT_EQ(gc->weapons[6].get(), weapons->WeaponAt(6));
}

TEST_F(WeaponSessionTest, ACompletedSwitchTellsTheSessionTheHeldWeapon) {
  Fresh();
  weapons->StartRoutine(weapons->SelectWeapon(1, false, false));
  // Loading has already stepped past the first 2 s, so this switch lowers the rifle first and the
  // session must still name the old weapon.
  EXPECT_EQ(gc->mainGunIndex, 6) << "not before the switch completes";
  engine.StepSeconds(0.3);
  EXPECT_EQ(gc->mainGunIndex, 1);
}

TEST_F(WeaponSessionTest, TheSwapButtonAlternatesTheSecondaryAndThePrimaryWeapon) {
  Fresh();
  engine.StepSeconds(2.5);           // past the level's first seconds: switches take their time
  const int expected[] = {1, 6, 1};  // three presses leave the secondary selected
  for (int number : expected) {
    gc->selectMainGun();
    // Each switch has to finish before the next press, or the presses would overlap.
    engine.StepSeconds(1.5);
    EXPECT_EQ(weapons->currentWeapon, number);
    EXPECT_EQ(gc->mainGunIndex, number);
  }
  // The flag is true while the secondary weapon is in hand, so don't read it as naming the held
  // weapon.
  EXPECT_TRUE(gc->primary);
}

TEST_F(WeaponSessionTest, AStoredWeaponNumberOutOfRangeStartsWithEmptyHands) {
  // Fresh isn't used, as it would overwrite this number with 6.
  engine.prefs().SetInt("playerWeapon", 77);
  Load({}, "WeaponSessionRig.json");
  EXPECT_EQ(weapons->currentWeapon, 0);
  EXPECT_TRUE(engine.log().Contains("77 is not a weapon"));
}

TEST_F(WeaponSessionTest, AHitOnAnEnemyBaseChildReachesHitEnemy) {
  SceneObject& enemy = FreshWithTargetAhead("Enemy");
  EnemyBase& body = enemy.Add<EnemyBase>();
  SceneObject& chest = engine.CreateObject("Chest", &enemy);
  chest.Add<engine::Collider>().SetSize({1, 1, 1});
  SceneObject& head = engine.CreateObject("Head", &enemy);
  head.tag = "EnemyHead";
  // The chest spans heights 0.4 to 1.4 and the head 2.4 to 3.4, so a level shot meets the chest
  // alone.
  head.transform().SetLocalPosition({0, 2, 0});
  head.Add<engine::Collider>().SetSize({1, 1, 1});
  engine.StepFrame();
  Tap();
  EXPECT_EQ(body.hitsTaken, 1);
  EXPECT_EQ(body.HP, 90);
  EXPECT_EQ(gc->headShots, 0);
  // The head hit is handed to the session directly. It counts as a head shot although the enemy
  // lives on with 80, whereas the soldier in the next test is killed by his.
  gc->hitEnemy(10, &head, {0, 0, 1});
  EXPECT_EQ(gc->headShots, 1);
  EXPECT_EQ(body.HP, 80);
}

// The head flag of an EnemyHitZone reaches the soldier: its killing hit counts a head shot.
TEST_F(WeaponSessionTest, AKillingShotOnASoldiersHeadZoneCountsAHeadShot) {
  SceneObject& soldier = FreshWithTargetAhead("Soldier");
  EnemySoldierAI& brain = soldier.Add<EnemySoldierAI>();
  // Equal to the damage of one shot, so a single tap kills.
  brain.Health = 10;
  AddHeadZone(engine, soldier);
  engine.StepFrame();
  Tap();
  EXPECT_TRUE(brain.dead);
  EXPECT_EQ(gc->headShots, 1);
}

// A semi-automatic weapon fires once per press: brought back into the hands while the fire is
// still held from its last shot, it waits for a fresh press.
TEST_F(WeaponSwitchTest, ASemiAutomaticWeaponHeldThroughASwitchWaitsForAFreshPress) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->semiAuto = true;
  rifle->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  const int clip = rifle->bulletsLeft;
  input->fireHold = true;
  engine.StepSeconds(0.5);
  EXPECT_EQ(rifle->bulletsLeft, clip - 1) << "one shot for the press";
  // Fire stays held while weapon 1 is in hand, so only the rifle's own clip is compared.
  Hold(1);
  ASSERT_EQ(Hold(6), rifle);
  EXPECT_EQ(rifle->bulletsLeft, clip - 1) << "the same press, still held";
  input->fireHold = false;
  // The release has to be seen for a few frames before the trigger goes down again, or it would
  // still be the same press.
  engine.StepFrames(2);
  input->fireHold = true;
  engine.StepFrames(2);
  input->fireHold = false;
  EXPECT_EQ(rifle->bulletsLeft, clip - 2) << "a fresh press fires";
}

TEST_F(WeaponSwitchTest, TheOffhandGrenadeIsThrownFromThePoolAndThePreviousWeaponReturns) {
  Load();
  Hold(6);
  WeaponBehaviour* grenade = weapons->WeaponAt(10);
  grenade->ammo = 3;
  // Holding the button brings weapon 10 into the hands and readies the throw; letting go below is
  // what throws it.
  input->grenadeHold = true;
  engine.StepSeconds(0.8);
  EXPECT_EQ(weapons->currentWeapon, 10);
  EXPECT_TRUE(weapons->pullGrenadeState);
  input->grenadeHold = false;
  engine.StepSeconds(2.5);
  EXPECT_EQ(grenade->ammo, 2);
  EXPECT_EQ(weapons->currentWeapon, 6) << "back to the rifle";
  Projectile* thrown = nullptr;
  // The pool's waiting copies are hidden, so the shown one from entry 1 is the grenade in flight.
  for (Projectile* p : engine.FindAll<Projectile>())
    if (p->object().shownInScene() && p->objectPoolIndex == 1) thrown = p;
  ASSERT_NE(thrown, nullptr);
  glm::vec3 at = thrown->transform().position();
  EXPECT_GT(at.z, 1.0f) << "thrown forward";
  engine.StepSeconds(6);
  glm::vec3 rest = thrown->transform().position();
  EXPECT_GT(rest.y, -0.01f) << "it never falls through the floor";
  EXPECT_LT(rest.y, 0.3f) << "it lies on the floor";
  // After landing, the grenade has to be marked as having hit and its collider has to be solid, no
  // longer a trigger.
  EXPECT_TRUE(thrown->hitState);
  EXPECT_FALSE(thrown->Get<engine::Collider>()->isTrigger);
}

TEST_F(WeaponSwitchTest, InitializeProjectileResetsAPooledCopy) {
  Load();
  ObjectPool* pool = ObjectPool::instance.get();
  ASSERT_NE(pool, nullptr);
  SceneObject* copy = pool->SpawnPooledObj(1, {0, 3, 3}, glm::quat(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  Projectile* p = copy->Get<Projectile>();
  // From here to the call the copy is put into the state of a used one: marked as hit, tagged,
  // solid, kinematic, detached from the pool and scaled. Whatever the reset left out would carry
  // over into the next throw, so a new piece of per-throw state belongs both here and in the
  // checks.
  p->hitState = true;
  copy->tag = "Grenade";
  copy->Get<engine::Collider>()->SetTrigger(false);
  copy->Get<engine::RigidBody>()->SetKinematic(true);
  copy->transform().Reparent(nullptr, true);
  copy->transform().SetLocalScale({3, 3, 3});
  p->InitializeProjectile();
  EXPECT_FALSE(p->hitState);
  EXPECT_EQ(copy->tag, "Untagged");
  EXPECT_TRUE(copy->Get<engine::Collider>()->isTrigger);
  EXPECT_FALSE(copy->Get<engine::RigidBody>()->kinematic);
  // The copy has to return under the pool's own transform, not just lose its old parent.
  EXPECT_EQ(copy->transform().parent(), &pool->transform());
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(1, 1, 1));
}

}  // namespace
}  // namespace qm::game::testing
