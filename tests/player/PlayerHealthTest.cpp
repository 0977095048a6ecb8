// The player's hit points: damage and its feedback, blocking, death, healing, regeneration,
// hunger and thirst, invulnerability, the kill zone, the lean collider's relay, the restart
// and the level fade, on the player rig.
#include <gtest/gtest.h>

#include <cmath>

#include "common/Layers.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/FallDamage.h"
#include "player/HealthText.h"
#include "player/InstantDeathZone.h"
#include "player/LevelLoadFade.h"
#include "player/WeaponBehaviour.h"
#include "tests/player/PlayerRig.h"

namespace qm::game::testing {

// Counts the "Die" messages that reach the player object.
class DeathListener : public Component {
  // Methods reach a broadcast by the name they are registered under in DescribeMethods, so this
  // counter rises for a "Die" message sent to the object. A direct call of the player's own Die
  // leaves it at 0, which the thirst test uses to tell the two routes apart.
  QM_COMPONENT(DeathListener, Component)
 public:
  int deaths = 0;
  static void DescribeMethods(MethodTable& m) { m.Method("Die", &DeathListener::Die); }
  void Die() { ++deaths; }
};
QM_REGISTER_COMPONENT(DeathListener)

namespace {

// The colour expected while health stays above 40, as in the rows below that leave 60 and 40.5.
constexpr engine::Color OWN_COLOR{0.2f, 1, 0.2f, 1};
constexpr engine::Color YELLOW{1, 0.92f, 0.016f, 1};

class PlayerHealthTest : public PlayerRigTest {
 protected:
  // The assertions inside Load return from Load or Bind alone, but gtest skips the test body once
  // SetUp has recorded a fatal failure, so the tests can use the bound pointers without checking
  // them.
  void SetUp() override { Load(); }

  // Costs one frame of game time, which counts towards hit timers and fades in the calling test.
  std::string HealthShown() {
    engine.StepFrame();  // the text redraws in its own frame
    return engine.FindByName("HPText", true)->Get<engine::UiText>()->text;
  }
  // Steps no frame, so it sees the colour that the damage call itself has just set.
  engine::Color HealthColour() { return player->healthUiText->color; }
  // The lookup has to find the overlay even when it is hidden, because the result is used without
  // a null check and false is an expected answer.
  bool PainShown() { return engine.FindByName("PainFade", true)->selfShown(); }

  // A blocking weapon in the player's hands (on a hidden holder, so only its settings count).
  WeaponBehaviour& BlockingWeapon(float defense) {
    SceneObject& holder = engine.CreateObject("Sword");
    holder.SetShown(false);
    auto& weapon = holder.Add<WeaponBehaviour>();
    weapon.zoomIsBlock = true;
    weapon.blockDefenseAmt = defense;
    weapon.blockSound = "block";
    player->WeaponBehaviorComponent = &weapon;
    // Blocking needs the aim up as well as the weapon. A hit drops the aim again, so a test with
    // several hits calls this helper before each one.
    player->zoomed = true;
    return weapon;
  }
  // The engine owns the object. Repeated calls leave several objects with the same name, which
  // does no harm because tests use the returned transform and never look it up by name.
  Transform& AttackerAt(glm::vec3 position) {
    SceneObject& attacker = engine.CreateObject("Attacker");
    attacker.transform().SetPosition(position);
    return attacker.transform();
  }
};

TEST_F(PlayerHealthTest, HitShowsTheNewHealthAndASecondHitWithinHalfASecondIsSilent) {
  player->ApplyDamage(10, nullptr, false);
  EXPECT_FLOAT_EQ(player->hitPoints, 90);
  EXPECT_EQ(HealthShown(), "Health : 90");
  EXPECT_EQ(engine.FindByName("HPShadow")->Get<engine::UiText>()->text, "Health : 90");
  EXPECT_EQ(Played(), std::vector<std::string>{"painLittle"});
  EXPECT_TRUE(PainShown());
  // HealthShown stepped one frame in between, so this hit lands far inside the half second and
  // adds no sound.
  player->ApplyDamage(10, nullptr, false);
  EXPECT_EQ(Played().size(), 1u);
  engine.StepSeconds(0.75);
  player->ApplyDamage(10, nullptr, false);
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(PlayerHealthTest, PainFlashFadesOutAndSwitchesItselfOff) {
  player->ApplyDamage(10, nullptr, false);
  auto* flash = engine.FindByName("PainFade", true)->Get<engine::UiImage>();
  EXPECT_GE(flash->alpha(), 0.5f);  // full strength: the overlay's alpha plus up to 0.1
  // The wait comes to about 0.70 s: 0.75 / 1.15 is 0.652, plus a margin of 0.05. By then the flash
  // is transparent; the switch-off of its object is checked separately, 2 s later.
  engine.StepSeconds(0.75 / 1.15 + 0.05);
  EXPECT_FLOAT_EQ(flash->alpha(), 0);
  engine.StepSeconds(2.0);
  EXPECT_FALSE(PainShown());
}

TEST_F(PlayerHealthTest, PainSoundAndHealthColourFollowTheThresholds) {
  struct Case {
    float before, damage;
    const char* clip;
    engine::Color colour;
  };
  // The two rows that end at 40 and 39 separate the limits: at exactly 40 the text is already
  // yellow but the sound is still the little one, so the colour limit includes 40 and the sound
  // limit does not. Damage of exactly 30 likewise stays little.
  const Case cases[] = {
      {90, 30, "painLittle", OWN_COLOR},        // exactly 30, leaving 60
      {90, 30.5f, "painBig", OWN_COLOR},        // above 30
      {45, 6, "painBig", YELLOW},               // leaves 39: below 40
      {50, 10, "painLittle", YELLOW},           // leaves exactly 40
      {50, 9.5f, "painLittle", OWN_COLOR},      // leaves 40.5
      {50, 25, "painBig", engine::Color::Red},  // leaves exactly 25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " - " << c.damage);
    player->hitPoints = c.before;
    // Moves the last hit into the past. Without it the cases, which run with no time between them,
    // would fall into the half-second silence after the first.
    player->gotHitTimer = -1;
    mixer().ClearPlayed();
    player->ApplyDamage(c.damage, nullptr, false);
    EXPECT_EQ(Played(), std::vector<std::string>{c.clip});
    EXPECT_EQ(HealthColour(), c.colour);
  }
}

TEST_F(PlayerHealthTest, CameraKickShareFollowsDamageAimAndBlockCappedAtFifteenPercent) {
  struct Case {
    float damage;
    bool aimed;
    float kick;
  };
  const Case cases[] = {
      {10, false, 0.15f},        // 62.5 before the cap
      {0.016f, false, 0.1f},     // damage / 0.16
      {0.016f, true, 0.1f / 3},  // aimed with a weapon that does not block
      {0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.damage << (c.aimed ? " aimed" : ""));
    player->zoomed = c.aimed;
    // The hit timer is not reset here, so these rows also show that the kick is worked out for
    // hits that come too soon to make a sound.
    player->ApplyDamage(c.damage, nullptr, false);
    EXPECT_NEAR(player->lastKick, c.kick, 1e-5f);
  }
  SceneObject* camera = engine.FindByName("Camera");
  glm::quat before = camera->transform().localRotation();
  player->zoomed = false;
  player->ApplyDamage(10, nullptr, false);
  float turned = engine::AngleBetween(before, camera->transform().localRotation());
  EXPECT_GT(turned, 0);
  // Two orientations are at most 180 degrees apart, so a share of 0.15 can turn the camera by no
  // more than 27 degrees, whatever direction the kick takes.
  EXPECT_LT(turned, 0.15f * 180 + 1e-3f);
}

TEST_F(PlayerHealthTest, BlockingWeaponStopsPartOfHitsFromAheadOnly) {
  struct Case {
    glm::vec3 attacker;
    float lost;
    bool blocked;
  };
  // The player stands at the origin looking along +z. The third attacker is about 84 degrees off
  // that line (5 to the side, 0.5 ahead), so it is in front by a little and still not covered.
  const Case cases[] = {
      {{0, 0, 5}, 10, true},      // ahead: 40 × (1 − 0.75)
      {{0, 0, -5}, 40, false},    // behind
      {{5, 0, 0.5f}, 40, false},  // to the side, outside the coverage
      {{0, 0, 0}, 40, false},     // at the player's own position: no direction, no block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.attacker.x << "," << c.attacker.z);
    BlockingWeapon(0.75f);
    player->hitPoints = 100;
    mixer().ClearPlayed();
    player->ApplyDamage(40, &AttackerAt(c.attacker), true);
    EXPECT_FLOAT_EQ(player->hitPoints, 100 - c.lost);
    // The blocked row comes first, so the later rows also prove that an unblocked hit clears the
    // state left by an earlier block.
    EXPECT_EQ(player->blockState, c.blocked);
    if (c.blocked) {
      EXPECT_NEAR(player->lastKick, 0.025f, 1e-6f);
      EXPECT_EQ(Played(), std::vector<std::string>{"block"});  // and no pain sound
    }
    EXPECT_FALSE(player->zoomed);  // the hit drops the aim
  }
}

TEST_F(PlayerHealthTest, LethalHitBroadcastsDieOnceAndEndsTheSessionOnce) {
  // The listener must be on the player's object before the hit, since the broadcast goes out
  // during ApplyDamage.
  auto& listener = player->object().Add<DeathListener>();
  player->ApplyDamage(150, nullptr, false);
  EXPECT_EQ(listener.deaths, 1);
  EXPECT_EQ(gc->result(), SessionResult::GameOver);
  EXPECT_EQ(Played(), (std::vector<std::string>{"painBig", "die"}));
  // Remembers whatever the lethal hit left, then tries damage, healing and full thirst in turn.
  // The 10 s give thirst three of its 3 s intervals, and none of these may change the value or
  // cause a second death.
  float after = player->hitPoints;
  player->ApplyDamage(50, nullptr, false);
  player->HealPlayer(50, false);
  player->usePlayerThirst = true;
  player->thirstPoints = player->maxThirstPoints;
  engine.StepSeconds(10);
  EXPECT_FLOAT_EQ(player->hitPoints, after);
  EXPECT_EQ(listener.deaths, 1);
  EXPECT_EQ(engine.log().Count("player died"), 1);
  // The session result reads GameOver after one ending or two, so the log counts are what prove
  // that it happened once.
  EXPECT_EQ(engine.log().Count("game over ignored"), 0);
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(PlayerHealthTest, DamageAfterDeathClampsToZeroWhenNegativeHealthIsHidden) {
  player->showHpUnderZero = false;
  // Health below 1 already counts as dead. The hit therefore skips the sound and the game over,
  // and the value is set to 0 instead of going to -19.5.
  player->hitPoints = 0.5f;
  player->ApplyDamage(20, nullptr, false);
  EXPECT_FLOAT_EQ(player->hitPoints, 0);
  EXPECT_TRUE(Played().empty());
  EXPECT_NE(gc->result(), SessionResult::GameOver);
}

TEST_F(PlayerHealthTest, HealingCapsAtTheMaximumAndNegativeHealingIsDamage) {
  player->hitPoints = 180;
  player->HealPlayer(50, false);
  // 180 + 50 would be 230; healing stops at 200, which is higher than the 100 the player starts
  // with.
  EXPECT_FLOAT_EQ(player->hitPoints, 200);
  player->HealPlayer(-30, false);
  EXPECT_FLOAT_EQ(player->hitPoints, 170);
  EXPECT_EQ(Played(), std::vector<std::string>{"painLittle"});  // with all its feedback
  player->HealPlayer(-5, true);                                 // starvation's path: no sound
  EXPECT_FLOAT_EQ(player->hitPoints, 165);
  EXPECT_EQ(Played().size(), 1u);
  EXPECT_EQ(HealthShown(), "Health : 165");
}

TEST_F(PlayerHealthTest, RegenerationWaitsSevenSecondsThenHealsTwentyFivePerSecondToItsCap) {
  player->regenerateHealth = true;
  player->ApplyDamage(50, nullptr, false);
  engine.StepSeconds(7.0);
  EXPECT_FLOAT_EQ(player->hitPoints, 50);
  engine.StepSeconds(1.0);
  // One second of healing gives 50 + 25 = 75. The tolerance is one frame's share at 60 frames a
  // second, about 0.42, because healing may begin a frame to either side of the seven-second mark.
  EXPECT_NEAR(player->hitPoints, 75, 25.0f / 60 + 1e-3f);
  engine.StepSeconds(3.0);
  // Four seconds at 25 would reach 150, so the stop at 100 shows that regeneration has its own cap
  // below the healing maximum.
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
}

TEST_F(PlayerHealthTest, InvulnerablePlayerFeelsTheHitButKeepsItsHealth) {
  player->invulnerable = true;
  // Moves the clock away from its starting value, so the damage time compared below cannot match
  // by being left at its initial value. The comparison can be tight because no frame passes after
  // the hit.
  engine.StepSeconds(1);
  player->ApplyDamage(30, nullptr, false);
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
  EXPECT_EQ(Played(), std::vector<std::string>{"painLittle"});
  EXPECT_TRUE(PainShown());
  EXPECT_GT(player->lastKick, 0);
  EXPECT_NEAR(player->timeLastDamaged, engine.clock().time(), 1e-9);
}

TEST_F(PlayerHealthTest, HungerRisesEveryIntervalAndStarvationHurtsEveryThreeSeconds) {
  player->usePlayerHunger = true;
  engine.StepSeconds(7.05);
  EXPECT_FLOAT_EQ(player->hungerPoints, 1);
  engine.StepFrame();
  EXPECT_EQ(engine.FindByName("HungerText")->Get<engine::UiText>()->text, "Hunger : 1");
  player->UpdateHunger(80);
  EXPECT_EQ(player->HungerUIText->color, YELLOW);  // 81: above 65
  // UpdateHunger adds to the current points: 1 + 80 gave 81, and 81 + 100 is cut to 100.
  player->UpdateHunger(100);
  EXPECT_FLOAT_EQ(player->hungerPoints, 100);
  EXPECT_EQ(player->HungerUIText->color, engine::Color::Red);
  engine.StepFrame();  // starving: the first hit at once, then one every 3 s
  EXPECT_FLOAT_EQ(player->hitPoints, 95);
  // Stops just short of the 3 s interval; the next 0.1 s carries the time past it, so the second
  // hit of 5 is pinned between the two checks.
  engine.StepSeconds(2.95);
  EXPECT_FLOAT_EQ(player->hitPoints, 95);
  engine.StepSeconds(0.1);
  EXPECT_FLOAT_EQ(player->hitPoints, 90);
  EXPECT_TRUE(Played().empty());  // starvation makes no pain sound
}

TEST_F(PlayerHealthTest, ThirstThatTakesHealthBelowOneKillsOnce) {
  auto& listener = player->object().Add<DeathListener>();
  player->usePlayerThirst = true;
  // One thirst hit of 5 takes 3 to -2. The further 6 s cover two more intervals, in which a dead
  // player must lose nothing.
  player->hitPoints = 3;
  player->thirstPoints = player->maxThirstPoints;
  engine.StepSeconds(3.05);
  EXPECT_FLOAT_EQ(player->hitPoints, -2);
  EXPECT_EQ(gc->result(), SessionResult::GameOver);
  engine.StepSeconds(6);
  EXPECT_FLOAT_EQ(player->hitPoints, -2);
  EXPECT_EQ(listener.deaths, 0);  // thirst calls Die directly
  EXPECT_EQ(engine.log().Count("player died"), 1);
}

TEST_F(PlayerHealthTest, KillZoneKillsTheInvulnerablePlayerUnlessToldNotTo) {
  for (bool killInvulnerable : {true, false}) {
    SCOPED_TRACE(killInvulnerable);
    player->hitPoints = 100;
    player->invulnerable = true;
    SceneObject& zone = engine.CreateObject("Pit");
    zone.transform().SetPosition({20, 0, 0});
    zone.Add<InstantDeathZone>().killInvulnerable = killInvulnerable;
    // The test adds nothing but the zone component, so the trigger collider must come with it.
    ASSERT_TRUE(zone.Get<engine::Collider>() && zone.Get<engine::Collider>()->isTrigger);
    player->transform().SetPosition({20, 0, 0});
    engine.StepFrames(3);
    EXPECT_EQ(player->hitPoints < 1, killInvulnerable);
    // The player leaves before the zone is destroyed, and the frames afterwards let physics
    // settle, so the second round starts with no contact left from the first.
    player->transform().SetPosition({0, 0, 0});
    engine.Destroy(&zone);
    engine.StepFrames(3);
  }
}

TEST_F(PlayerHealthTest, KillZoneHidesLooseBodiesAndLeavesStaticObjectsAlone) {
  SceneObject& zone = engine.CreateObject("Pit");
  zone.transform().SetPosition({-20, 0, 0});
  zone.Add<InstantDeathZone>();
  SceneObject& crate = engine.CreateObject("Crate");
  crate.Add<engine::Collider>();
  // Without gravity the crate stays inside the zone for the frames below. The post has no rigid
  // body, which is the one difference that decides whether the zone hides an object.
  crate.Add<engine::RigidBody>().gravityScale = 0;
  SceneObject& post = engine.CreateObject("Post");
  post.Add<engine::Collider>();
  crate.transform().SetPosition({-20, 0, 0});
  post.transform().SetPosition({-20, 0, 0});
  engine.StepFrames(3);
  EXPECT_FALSE(crate.selfShown());
  EXPECT_TRUE(post.selfShown());
}

TEST_F(PlayerHealthTest, LeanColliderPassesDamageOnUnchangedWithNoAttacker) {
  BlockingWeapon(0.75f);  // would block a hit from an attacker ahead
  auto* lean = engine.FindByName("Lean")->Get<FallDamage>();
  lean->ApplyDamage(40);
  // The relay names no attacker, so there is no direction to block from and all 40 is lost. A
  // blocked hit would have left 90.
  EXPECT_FLOAT_EQ(player->hitPoints, 60);
  EXPECT_FALSE(player->blockState);
}

// What falls onto the player's head: a shell casing or a pass-through body goes through him
// (there is no floor under him here, so it keeps falling), anything else comes to rest on him.
TEST_F(PlayerHealthTest, CasingsAndPassThroughBodiesFallThroughThePlayerACrateLandsOnHim) {
  struct Drop {
    const char* what;
    int layer;
    bool passes;
  };
  const Drop drops[] = {{"casing", layer::SHELL_CASINGS, true},
                        {"pass-through body", layer::PASS_THROUGH, true},
                        {"crate", layer::WORLD, false}};
  for (const Drop& drop : drops) {
    SCOPED_TRACE(drop.what);
    SceneObject& body = engine.CreateObject(drop.what);
    body.SetLayer(drop.layer);
    body.Add<engine::Collider>().size = {0.3f, 0.3f, 0.3f};
    body.Add<engine::RigidBody>();
    body.transform().SetPosition({0, 2, 0});
    // Free fall for 1.5 s covers about 11 units, so a body that passes through ends far below the
    // -1 limit.
    engine.StepSeconds(1.5);
    const float height = body.transform().position().y;
    if (drop.passes) {
      EXPECT_LT(height, -1.0f);
    } else {
      EXPECT_GT(height, 0.9f) << "on the player's head";
    }
    // The next body starts at the same point, so this one has to be gone first.
    engine.Destroy(&body);
    engine.StepFrame();
  }
}

TEST_F(PlayerHealthTest, LevelFadesInFromBlackAfterEightTenthsOfASecond) {
  SceneObject* shade = engine.FindByName("LevelFade", true);
  auto* image = shade->Get<engine::UiImage>();
  EXPECT_EQ(shade->layer(), layer::SCREEN_FADE);
  engine.StepSeconds(0.75);
  EXPECT_FLOAT_EQ(image->alpha(), 1);
  // 1.55 s after loading, less the 0.8 s wait, is half of the fade. The last step reaches 2.35 s,
  // just past its end at 2.3 s.
  engine.StepSeconds(0.8);  // 0.75 s into the 1.5 s fade
  EXPECT_NEAR(image->alpha(), 0.5f, 0.02f);
  EXPECT_TRUE(shade->selfShown());
  engine.StepSeconds(0.8);
  EXPECT_FALSE(shade->selfShown());
}

TEST_F(PlayerHealthTest, RestartFadesOutOverOnePointTwoSecondsThenReloadsWithFireHeldOff) {
  // Lets the opening fade finish, so that the alpha read later belongs to the restart alone.
  engine.StepSeconds(3);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<PlayerCharacter> old = player;
  player->RestartMap();
  EXPECT_TRUE(player->restarting);
  input->fireHold = true;
  engine.StepFrame();
  EXPECT_FALSE(input->fireHold);
  auto* image = engine.FindByName("LevelFade", true)->Get<engine::UiImage>();
  engine.StepSeconds(0.6);
  // With the single frame above, about 0.617 s of 1.2 s have passed, which gives 0.514 and lies
  // inside the tolerance.
  EXPECT_NEAR(image->alpha(), 0.5f, 0.02f);
  engine.StepSeconds(0.55);
  EXPECT_TRUE(old);
  engine.StepSeconds(0.1);
  EXPECT_FALSE(old);  // the scene was loaded again
  // The fixture's raw pointers still refer to the destroyed scene, so they must be fetched again
  // before use.
  Bind();
  EXPECT_FALSE(player->restarting);
  EXPECT_FLOAT_EQ(player->hitPoints, 100);
}

}  // namespace
}  // namespace qm::game::testing
