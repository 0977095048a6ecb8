// The HUD's controls and in-game panels of the real gameplay scene, played with fingers on the
// controls and with the desktop's keys: each control reaches its session operation through the
// scene file's bindings, and the operations do what the player sees.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "enemies/NpcAI.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "player/IronSights.h"
#include "player/SmoothLook.h"
#include "tests/session/ControlsFixture.h"

namespace qm::game::testing {

// Counts the "createIconOnActiveMap" messages an enemy hears.
class MapIconProbe : public Component {
  QM_COMPONENT(MapIconProbe, Component)
 public:
  int heard = 0;
  // The message is sent by name, so the method has to be listed here under exactly that name;
  // otherwise the count would stay 0.
  static void DescribeMethods(MethodTable& m) {
    m.Method("createIconOnActiveMap", &MapIconProbe::createIconOnActiveMap);
  }
  void createIconOnActiveMap() { ++heard; }
};
QM_REGISTER_COMPONENT(MapIconProbe)

namespace {

using engine::Key;

// Level 8 shows every throwable button; two flashbangs are owned.
class HudControlsTest : public ControlsTest {
 protected:
  // The flashbangs are stored before the level is loaded, and the use button is switched on by
  // hand so that its row in the table below has a control to press.
  void SetUp() override {
    PlayLevel(8, [this] { engine.prefs().SetInt("Flashbang", 2); });
    gc->SetUseButton(true);
  }
};

// Each row runs twice, first with a finger on the HUD control and then with the desktop key or
// mouse button, and both must end in the same operation. Held controls are checked while they are
// still down, tapped ones after they are let go.
TEST_F(HudControlsTest, EveryControlsFingerAndDesktopKeyReachItsOperation) {
  struct Row {
    const char* control;
    Key key;          // Key::None: a mouse button
    int mouseButton;  // with the mouse captured, as in play
    bool tap;         // clicked (a tap) rather than held
    std::function<bool()> reached;
    // Undoes what the operation leaves behind. It runs before and after each pass, so the key's
    // pass cannot succeed on what the finger's pass left.
    std::function<void()> reset;
  };
  // The swap has no flag of its own, so its row compares the weapon slot in hand with the one
  // noted here just before the press.
  bool wasPrimary = false;
  const Row rows[] = {
      {"ShootButton", Key::None, 0, false, [&] { return input->fireHold; }, [] {}},
      {"ReloadButton", Key::R, -1, false, [&] { return input->reloadPress; }, [] {}},
      {"JumpButton", Key::Space, -1, false, [&] { return input->jumpPress; }, [] {}},
      {"CrouchButton", Key::C, -1, false, [&] { return input->crouchHold; }, [] {}},
      {"GrenadeButton", Key::G, -1, false, [&] { return input->grenadeHold; }, [] {}},
      {"UseButton", Key::F, -1, false, [&] { return input->useHold; }, [] {}},
      {"FlashbangButton", Key::B, -1, true,
       [&] { return gc->isGrenadeSelected && Globals::isFlashSelected && input->grenadeHold; },
       [&] {
         // Disarms without throwing, so neither pass uses up a flashbang. Clearing
         // isGrenadeSelected and grenadeHold is enough to make the check false again, even if
         // isFlashSelected stays set.
         gc->isGrenadeSelected = false;
         input->grenadeHold = false;
       }},
      {"ZoomButton", Key::None, 1, true, [&] { return input->zoomHold; },
       [&] { input->zoomHold = false; }},
      {"SwapButton", Key::Q, -1, true, [&] { return gc->primary != wasPrimary; },
       [&] { wasPrimary = gc->primary; }},
      {"PauseButton", Key::Escape, -1, true,
       [&] { return engine.clock().timeScale() == 0 && Shown(ui->pauseMenuParent); },
       [&] { gc->resumeGameOnclick(); }},
  };
  for (const Row& row : rows) {
    for (bool byKey : {false, true}) {
      SCOPED_TRACE(std::string(row.control) + (byKey ? " by its key" : " by a finger"));
      row.reset();
      engine.StepFrames(20);  // the reload request and the swap are over
      // Noted again after the wait, because the reset ran before it: a swap still under way then
      // could have changed the slot in the meantime.
      wasPrimary = gc->primary;
      if (!byKey) {
        ASSERT_TRUE(Press(Control(row.control)));
        if (row.tap) {
          ASSERT_TRUE(Release(Control(row.control)));
        }
        EXPECT_TRUE(row.reached());
        // Let go only after the check, since the flag of a held control is expected to be set
        // while the finger is down.
        if (!row.tap) Release(Control(row.control));
      } else if (row.key != Key::None) {
        DesktopKey(row.key, true);
        if (row.tap) DesktopKey(row.key, false);
        EXPECT_TRUE(row.reached());
        if (!row.tap) DesktopKey(row.key, false);
      } else {
        // The mouse is captured just for this pass and freed at its end, so the finger passes that
        // follow run without capture.
        desktop().SetCaptured(true);
        desktop().MouseButtonEvent(row.mouseButton, true);
        engine.StepFrames(3);
        if (row.tap) {
          desktop().MouseButtonEvent(row.mouseButton, false);
          engine.StepFrames(3);
        }
        EXPECT_TRUE(row.reached());
        if (!row.tap) desktop().MouseButtonEvent(row.mouseButton, false);
        desktop().SetCaptured(false);
        // The held button was let go with no frame after it; these frames let the release take
        // effect before the next row.
        engine.StepFrames(3);
      }
      row.reset();
    }
  }
}

// Raises the engine's virtual buttons directly, without touching a HUD control. The InputControl
// flags must stay false, so that the control's own binding decides them and no second writer can
// set or clear one behind it.
TEST_F(HudControlsTest, TheTouchGlueWritesNoControlsFlagItself) {
  engine::Input& in = engine.Service<engine::Input>();
  for (const char* name : {"Fire", "Reload", "Jump", "Crouch", "Grenade"})
    in.SetVirtualButton(name, true);
  // As many frames as DesktopKey gives a key, so a flag that followed the virtual buttons would
  // have been set by now.
  engine.StepFrames(3);
  EXPECT_FALSE(input->fireHold);
  EXPECT_FALSE(input->reloadPress);
  EXPECT_FALSE(input->jumpPress);
  EXPECT_FALSE(input->crouchHold);
  EXPECT_FALSE(input->grenadeHold);
}

// Follows one flashbang from arming to the throw: two are stored, the fire press throws one, and
// both the stored count and the HUD's text read 1.
TEST_F(HudControlsTest, AnArmedFlashbangIsThrownByFireAndCountedOff) {
  ASSERT_TRUE(Tap(Control("FlashbangButton")));
  ASSERT_TRUE(gc->isGrenadeSelected);
  ASSERT_TRUE(Press(Control("ShootButton")));
  EXPECT_FALSE(input->fireHold) << "fire throws instead of shooting";
  EXPECT_FALSE(input->grenadeHold) << "the throw left the hand";
  EXPECT_FALSE(gc->isGrenadeSelected);
  EXPECT_EQ(engine.prefs().GetInt("Flashbang", 0), 1);
  EXPECT_EQ(Text(ui->flashbangCountText), "1");
  EXPECT_TRUE(Shown(ui->grenadeBtn));
  EXPECT_TRUE(Shown(ui->flashbangBtn));
  // The press that threw must not turn into shooting, so the finger is lifted and a new press is
  // made to show that fire belongs to the gun again.
  Release(Control("ShootButton"));
  ASSERT_TRUE(Press(Control("ShootButton")));
  EXPECT_TRUE(input->fireHold) << "nothing armed: fire shoots again";
}

// Automatic fire hides the fire button, yet an armed throwable is thrown with that button. Arming
// therefore has to bring it back, and the throw has to hide it again.
TEST_F(HudControlsTest, AnArmedThrowableShowsTheFireButtonInAutomaticFireUntilThrown) {
  ASSERT_TRUE(Tap("Canvas/HUD/Controls/PauseButton"));
  ASSERT_TRUE(Tap("Canvas/PauseMenu/FireModeButton"));
  ASSERT_TRUE(Tap("Canvas/PauseMenu/ResumeButton"));
  // "NO" under isManualShoot means automatic fire; the pause menu's button has switched it from
  // the manual mode the level started in.
  ASSERT_EQ(engine.prefs().GetString("isManualShoot", ""), "NO");
  ASSERT_FALSE(Shown(gc->shootBtn));
  ASSERT_TRUE(Tap(Control("FlashbangButton")));
  EXPECT_TRUE(Shown(gc->shootBtn));
  ASSERT_TRUE(Tap(Control("ShootButton")));
  EXPECT_FALSE(gc->isGrenadeSelected);
  EXPECT_FALSE(Shown(gc->shootBtn));
}

TEST_F(HudControlsTest, ZoomIsIgnoredWhileTheSightsReload) {
  // Set by hand, so the refusal is tested without firing and waiting for a real reload.
  gc->_fpsPlayer->Get<IronSights>()->reloading = true;
  ASSERT_TRUE(Tap(Control("ZoomButton")));
  EXPECT_FALSE(input->zoomHold);
  gc->_fpsPlayer->Get<IronSights>()->reloading = false;
  ASSERT_TRUE(Tap(Control("ZoomButton")));
  // The accepted tap turns the zoom on, which also shows that the refused one was not remembered:
  // had it counted, this tap would have turned the zoom off.
  EXPECT_TRUE(input->zoomHold);
  ASSERT_TRUE(Tap(Control("ZoomButton")));
  EXPECT_FALSE(input->zoomHold);
}

// ---- throwables by their stored counts ---------------------------------------------------

TEST_F(ControlsTest, TheGrenadeButtonThrowsOnlyWhileGrenadesAreLeft) {
  // With 0 stored the press does nothing. With 5 stored the press only takes the grenade in hand
  // and the count stays 5; letting go throws it and leaves 4.
  struct Case {
    int stored;
    bool held;
    int left;
  } cases[] = {{0, false, 0}, {5, true, 4}};
  PlayLevel(8, [this] { engine.prefs().SetInt("Grenades", 0); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Changed during play, after the level started with 0, so the button must read the stored
    // count at the press and not one kept from the start.
    engine.prefs().SetInt("Grenades", c.stored);
    ASSERT_TRUE(Press(Control("GrenadeButton")));
    EXPECT_EQ(input->grenadeHold, c.held);
    EXPECT_EQ(engine.prefs().GetInt("Grenades", -1), c.stored) << "nothing counted off yet";
    ASSERT_TRUE(Release(Control("GrenadeButton")));
    EXPECT_FALSE(input->grenadeHold);
    EXPECT_EQ(engine.prefs().GetInt("Grenades", -1), c.left);
    EXPECT_EQ(Text(ui->grenadeCountText), std::to_string(c.left));
  }
}

// Starts with no flashbangs stored, so the first-run values apply and the player owns none.
TEST_F(ControlsTest, AFlashbangWithNoneOwnedIsRefusedAndFireShootsTheGun) {
  PlayLevel(8);
  ASSERT_TRUE(Tap(Control("FlashbangButton")));
  EXPECT_FALSE(gc->isGrenadeSelected);
  EXPECT_FALSE(input->grenadeHold);
  EXPECT_TRUE(engine.log().Contains("selectBomb(2) refused: none left"));
  // The refusal must leave nothing armed; otherwise this press would try to throw and fireHold
  // would stay false.
  ASSERT_TRUE(Press(Control("ShootButton")));
  EXPECT_TRUE(input->fireHold);
  EXPECT_EQ(engine.prefs().GetInt("Flashbang", 0), 0);
}

// ---- set-up by the stored values ---------------------------------------------------------

TEST_F(ControlsTest, AutomaticFireChosenInThePauseMenuHidesTheFireButtonOnReplay) {
  PlayLevel(1);
  ASSERT_TRUE(Shown(gc->shootBtn));
  ASSERT_TRUE(Tap(Control("PauseButton")));
  ASSERT_TRUE(Tap("Canvas/PauseMenu/FireModeButton"));
  // The restart loads the scene again, so gc, ui, level and input from PlayLevel belong to the old
  // one from here on. The checks below go through the new instance, and gc is only compared as an
  // address.
  ui->restartLevel();
  engine.StepFrames(3);
  GameController* replayed = GameController::instance.get();
  ASSERT_NE(replayed, nullptr);
  ASSERT_NE(replayed, gc) << "the scene was loaded again";
  EXPECT_FALSE(Shown(replayed->shootBtn));
  EXPECT_FALSE(Shown(replayed->ui->fireButton));
}

// The value is stored before the scene is loaded and no sound button is touched, so the silence
// has to come from the level's own set-up.
TEST_F(ControlsTest, SoundStoredOffStartsTheLevelSilent) {
  PlayLevel(1, [this] { engine.prefs().SetInt("Sound", 0); });
  EXPECT_FLOAT_EQ(engine.Service<engine::VoiceMixer>().listenerVolume(), 0);
}

// ---- the pause menu ----------------------------------------------------------------------

TEST_F(ControlsTest, PauseFreezesTheGameHidesTheHudAndAsksForOneInterstitialEachTime) {
  // A value of its own, so the slider's check below shows that the menu takes the stored
  // sensitivity.
  PlayLevel(1, [this] { engine.prefs().SetFloat("Sensitivity", 0.7f); });
  for (int pause = 1; pause <= 2; ++pause) {
    SCOPED_TRACE(pause);
    ASSERT_TRUE(Tap(Control("PauseButton")));
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0);
    EXPECT_FALSE(Shown(ui->hudParent));
    EXPECT_TRUE(Shown(ui->pauseMenuParent));
    EXPECT_FLOAT_EQ(ui->sensitivityslider->value, 0.7f);
    engine.StepSeconds(0.6);  // real time: the interstitial shows while the game is paused
    // The total must equal the number of the pause: 1 after the first and 2 after the second. A
    // pause that asks twice, or a second one that asks for nothing, fails.
    EXPECT_EQ(InterstitialsShown(), pause);
    ASSERT_TRUE(Tap("Canvas/PauseMenu/ResumeButton"));
    EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1);
    EXPECT_TRUE(Shown(ui->hudParent));
    EXPECT_FALSE(Shown(ui->pauseMenuParent));
  }
}

TEST_F(ControlsTest, TwoFireModeTogglesRestoreManualFire) {
  PlayLevel(1);
  ASSERT_TRUE(Tap(Control("PauseButton")));
  // Play starts in manual fire. The first toggle stores "NO" and switches the fire button off; the
  // second stores "YES" and switches it on again.
  struct Step {
    const char* stored;
    bool autoShoot;  // what the weapon was told, the mode before the toggle
    bool fireButton;
  } steps[] = {{"NO", false, false}, {"YES", true, true}};
  for (const Step& step : steps) {
    ASSERT_TRUE(Tap("Canvas/PauseMenu/FireModeButton"));
    EXPECT_EQ(engine.prefs().GetString("isManualShoot", ""), step.stored);
    EXPECT_EQ(input->AutoShoot, step.autoShoot);
    // selfShown reads the object's own switch, so the HUD being hidden during the pause does not
    // decide the result.
    EXPECT_EQ(ui->fireButton->selfShown(), step.fireButton);
    EXPECT_EQ(ui->notAutoShoot->selfShown(), step.fireButton);
  }
}

// Sound starts on. The first tap must store 0, mute the listener and show the off face; the second
// must bring all three back.
TEST_F(ControlsTest, TheSoundButtonFlipsTheStoredSwitchItsFaceAndTheVolume) {
  PlayLevel(1);
  ASSERT_TRUE(Tap(Control("PauseButton")));
  EXPECT_EQ(ui->soundsImg->sprite, ui->soundsOn);
  struct Step {
    int stored;
    float volume;
    std::string face;
  } steps[] = {{0, 0, ui->soundsOff}, {1, 1, ui->soundsOn}};
  for (const Step& step : steps) {
    ASSERT_TRUE(Tap("Canvas/PauseMenu/SoundButton"));
    EXPECT_EQ(engine.prefs().GetInt("Sound", -1), step.stored);
    EXPECT_FLOAT_EQ(engine.Service<engine::VoiceMixer>().listenerVolume(), step.volume);
    EXPECT_EQ(ui->soundsImg->sprite, step.face);
  }
}

TEST_F(ControlsTest, TheSensitivitySliderStoresItsValueAndTurnsTheLook) {
  PlayLevel(1);
  ASSERT_TRUE(Tap(Control("PauseButton")));
  SmoothLook* look = ui->smoothMouseLook.get();
  ASSERT_NE(look, nullptr);
  // Read before the finger goes down, since the slider is expected to change it.
  const float before = look->sensitivity;
  const engine::PixelRect bar = ui->sensitivityslider->Get<engine::UiRect>()->ScreenRect();
  // Touches the bar four fifths of the way along: on a bar that starts at x = 100 and is 500 wide
  // that is 100 + 0.8 * 500 = 500. The slider should then read about 0.8.
  engine::InputInjection::FingerDown(engine, 9, {bar.min.x + 0.8f * bar.size().x, bar.center().y});
  // The finger stays down for one frame, so the UI sees the touch before it is lifted.
  engine.StepFrame();
  engine::InputInjection::FingerUp(engine, 9);
  engine.StepFrames(2);
  EXPECT_NEAR(ui->sensitivityslider->value, 0.8f, 0.01f);
  // The value is kept under two keys, and both must follow the slider.
  EXPECT_NEAR(engine.prefs().GetFloat("Sensitivity", 0), 0.8f, 0.01f);
  EXPECT_NEAR(engine.prefs().GetFloat("MySliderValue", 0), 0.8f, 0.01f);
  // Only the direction is checked; how a slider value maps to the look's sensitivity is left open
  // here.
  EXPECT_GT(look->sensitivity, before);
}

// ---- hint, objectives, flashes -----------------------------------------------------------

TEST_F(ControlsTest, TheObjectiveScreenShowsEachObjectivesStatusInItsColour) {
  PlayLevel(8);
  // Objectives count from 1 as the rows do, so completing number 2 changes Row2 to blue and leaves
  // Row1 red.
  gc->CompleteObjective(2);
  ASSERT_TRUE(Tap("Canvas/HUD/ObjectiveScreenButton"));
  ASSERT_TRUE(Shown(gc->objectiveScreen));
  struct Row {
    const char* path;
    const char* status;
    engine::Color colour;
  } rows[] = {{"Canvas/ObjectiveScreen/Rows/Row1/Status", "INCOMPLETE.", {1, 0, 0, 1}},
              {"Canvas/ObjectiveScreen/Rows/Row2/Status", "COMPLETED.", {0, 0, 1, 1}}};
  for (const Row& row : rows) {
    auto* text = engine.FindByPath(row.path)->Get<engine::UiText>();
    EXPECT_EQ(text->text, row.status) << row.path;
    EXPECT_EQ(text->color, row.colour) << row.path;
  }
  ASSERT_TRUE(Tap("Canvas/ObjectiveScreen/CloseButton"));
  EXPECT_FALSE(Shown(gc->objectiveScreen));
}

// Guards the fade's end value. If an opening took the panel's current alpha as its goal, closing
// it while faint would leave every later opening faint too.
TEST_F(ControlsTest, TheObjectiveScreenFadesInToItsDesignEachTimeEvenClosedMidFade) {
  PlayLevel(8);
  auto* panel = engine.FindByPath("Canvas/ObjectiveScreen/Panel")->Get<engine::UiImage>();
  // Has to be read before the first opening, because the fade changes this same alpha.
  const float design = panel->alpha();
  ASSERT_TRUE(Tap("Canvas/HUD/ObjectiveScreenButton"));
  // A tap steps two frames, so the fade has only just begun.
  EXPECT_LT(panel->alpha(), 0.1f);
  ASSERT_TRUE(Tap("Canvas/ObjectiveScreen/CloseButton"));  // closed while still faint
  ASSERT_TRUE(Tap("Canvas/HUD/ObjectiveScreenButton"));
  engine.StepSeconds(1.1);
  EXPECT_FLOAT_EQ(panel->alpha(), design);
}

// Each effect is checked on both sides of its time: the overlay of 1.2 s is still on at 1.1 s and
// off at 1.25 s, the notice of 1.44 s is on at 1.34 s and off at 1.49 s.
TEST_F(ControlsTest, TheFlashOverlayAndTheHeadShotNoticeSwitchThemselvesOff) {
  PlayLevel(1);
  struct Case {
    std::function<void()> start;
    SceneObject* effect;
    double offAfter;  // seconds
  } cases[] = {{[&] { gc->CustomFlashBang(); }, gc->falseEffectObj.get(), 1.2},
               {[&] { gc->AddHeadShot(); }, ui->headShotEffect.get(), 1.44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect->Path());
    c.start();
    EXPECT_TRUE(c.effect->selfShown());
    engine.StepSeconds(c.offAfter - 0.1);
    EXPECT_TRUE(c.effect->selfShown());
    engine.StepSeconds(0.15);
    EXPECT_FALSE(c.effect->selfShown());
  }
}

TEST_F(ControlsTest, TheIntroCoverFadesAwayInTwoSecondsAndTheLoadingCoverInInOneAndAThird) {
  engine.Service<engine::Screen>().SetSize(1920, 1080);
  // StartLevel and not PlayLevel, which waits 4.5 s for the briefing's button: the two-second fade
  // would be over before the first check.
  StartLevel(1);
  auto alpha = [&](const char* path) {
    return engine.FindByPath(path)->Get<engine::UiImage>()->alpha();
  };
  engine.StepSeconds(1.9);
  EXPECT_GT(alpha("Canvas/IntroFade"), 0);
  // 1.9 + 0.15 = 2.05 s, just past the two seconds.
  engine.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(alpha("Canvas/IntroFade"), 0);
  ui->loadingScreen->SetShown(true);
  // One and a third seconds is about 1.333: at 1.25 s the cover is not yet full, and at 1.25 +
  // 0.15 = 1.4 s it is.
  engine.StepSeconds(1.25);
  EXPECT_LT(alpha("Canvas/LoadingScreen/FadeIn"), 1);
  engine.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(alpha("Canvas/LoadingScreen/FadeIn"), 1);
}

// ---- by level ----------------------------------------------------------------------------

TEST_F(ControlsTest, ThrowableButtonsByLevel) {
  // Levels 4 and 15 have neither button and level 16 has both. Level 5 depends on the stored
  // failure: without it there is no button, and with it the flashbang alone, introduced by the
  // instructions.
  struct Case {
    int level;
    int failedOnce;
    bool grenade, flashbang, instructions;
  } cases[] = {{4, 0, false, false, false},
               {5, 0, false, false, false},
               {5, 1, false, true, true},
               {15, 0, false, false, false},
               {16, 0, true, true, false}};
  // One scene serves all the cases: only the level number and the stored failure change, and the
  // set-up is called again by hand.
  PlayLevel(8);
  EXPECT_TRUE(Shown(ui->grenadeBtn)) << "the start button set the buttons up for level 8";
  EXPECT_TRUE(Shown(ui->flashbangBtn));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " failed once " << c.failedOnce);
    engine.prefs().SetInt("isLevel5FailedOnce", c.failedOnce);
    // Called before each set-up, so that a case is not judged by buttons the case before it hid.
    ui->showGrenadeBtns();
    Globals::currentLevelNumber = c.level;
    ui->setUpHUdButton();
    if (c.instructions) {
      EXPECT_TRUE(Shown(ui->flashBangInstructionPopup));
      EXPECT_FALSE(Shown(ui->hudParent));
      // The instructions take the HUD away, so they have to be closed before the two buttons in it
      // are checked.
      ASSERT_TRUE(Tap("Canvas/FlashbangInstructions/OkButton"));
      EXPECT_TRUE(Shown(ui->hudParent));
    }
    EXPECT_EQ(Shown(ui->grenadeBtn), c.grenade);
    EXPECT_EQ(Shown(ui->flashbangBtn), c.flashbang);
  }
}

TEST_F(ControlsTest, EnvironmentSegmentsHiddenByLevel) {
  // Level 12, for example, keeps segments 2 and 3 and loses 0 and 1, while both subsegments stay.
  // Level 21 lies past the last campaign level, 20, and hides nothing.
  struct Case {
    int level;
    std::vector<bool> segments;     // shown, 0 to 3
    std::vector<bool> subsegments;  // shown, 0 and 1
  } cases[] = {{1, {true, false, false, false}, {false, true}},
               {6, {true, true, false, false}, {true, true}},
               {12, {false, false, true, true}, {true, true}},
               {20, {true, true, false, false}, {true, true}},
               {21, {true, true, true, true}, {true, true}}};
  PlayLevel(8);
  // Checked before the loop changes anything, so this is the work of the start button: level 8
  // keeps only segments 1 and 2.
  EXPECT_FALSE(gc->segments[0]->selfShown()) << "the start button set level 8 up";
  EXPECT_TRUE(gc->segments[1]->selfShown());
  EXPECT_TRUE(gc->segments[2]->selfShown());
  EXPECT_FALSE(gc->segments[3]->selfShown());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // All parts are switched on first, so what is off afterwards was hidden for this level and not
    // left over from the previous case.
    for (const auto& part : gc->segments)
      part->SetShown(true);
    for (const auto& part : gc->subsegments)
      part->SetShown(true);
    Globals::currentLevelNumber = c.level;
    gc->setUpEnvoirment();
    for (std::size_t i = 0; i < c.segments.size(); ++i)
      EXPECT_EQ(gc->segments[i]->selfShown(), c.segments[i]) << "segment " << i;
    for (std::size_t i = 0; i < c.subsegments.size(); ++i)
      EXPECT_EQ(gc->subsegments[i]->selfShown(), c.subsegments[i]) << "subsegment " << i;
  }
}

TEST_F(ControlsTest, TheEnemiesHearOfTheMapIconOncePerLevel) {
  std::vector<MapIconProbe*> probes;
  // The probes go in through beforeStart, while the briefing is still up: the start button sends
  // the message, and a probe added after it would hear nothing.
  PlayLevel(
      7, [] {},
      [&] {
        for (NpcAI* enemy : gc->level->object().GetAllInChildren<NpcAI>()) {
          // The level's enemies are also entered in levelEnemies here, next to their probes, so
          // the list is filled before the icons are made.
          gc->level->levelEnemies.emplace_back(enemy);
          probes.push_back(&enemy->object().Add<MapIconProbe>());
        }
      });
  ASSERT_FALSE(probes.empty());
  ASSERT_TRUE(gc->isIconOnMapCreated) << "the start button made the icons";
  // A second call by hand. With isIconOnMapCreated already set it must send nothing, so each probe
  // stays at 1 and does not reach 2.
  gc->creaateIconOnMap();
  for (MapIconProbe* probe : probes)
    EXPECT_EQ(probe->heard, 1) << probe->object().Path();
}

TEST_F(ControlsTest, TheUseButtonWearsTheSpriteItIsGiven) {
  PlayLevel(1);
  gc->SetUseButton(true);
  // The sprite is given by name, and the button's image must carry that same name.
  gc->SetUseButtonSprite("btnSwap");
  EXPECT_EQ(gc->useBtn->Get<engine::UiImage>()->sprite, "btnSwap");
}

// Without the radar, the marker of level 2 stays over the radar pickup and tells its distance.
TEST_F(ControlsTest, TheTargetMarkerFollowsItsWorldObjectWithItsDistance) {
  PlayLevel(2);
  SceneObject* marker = ui->uiElement.get();
  SceneObject* target = ui->worldSpaceObject.get();
  ASSERT_TRUE(marker && target);
  ASSERT_TRUE(Shown(ui->uiElement));
  engine::Camera* camera = engine::Camera::Main(engine);
  auto* rect = marker->Get<engine::UiRect>();
  const SceneObject& canvas = rect->canvas()->object();
  const glm::vec3 at = target->transform().position();
  // A frame is stepped so that the marker has followed the camera where it stands now, which is
  // what the expected value is computed from.
  engine.StepFrame();
  // Compared exactly, because the expected offset comes from the same function with the same
  // inputs. This shows that the marker follows its object; the projection itself is checked
  // further down.
  EXPECT_EQ(rect->offset,
            GameController::WorldToCanvasPosition(canvas, *camera, at, rect->size.x, rect->size.y));
  const float metres = glm::distance(gc->fpsPlayer->transform().position(), at);
  // The cast drops the fraction, so 12.9 m reads "12m".
  EXPECT_EQ(Text(ui->text_Distance), std::to_string(static_cast<int>(metres)) + "m");

  // Straight ahead is the canvas's centre; far off to a side stays half a marker inside it.
  const glm::vec3 ahead = camera->transform().PointToWorld({0, 0, 10});
  // 1000 units to the side and only 10 ahead is about 89 degrees off the view's axis, far outside
  // the picture.
  const glm::vec3 right = camera->transform().PointToWorld({1000, 0, 10});
  const glm::vec2 centre = GameController::WorldToCanvasPosition(canvas, *camera, ahead, 100, 100);
  EXPECT_NEAR(centre.x, 0, 1e-2f);
  EXPECT_NEAR(centre.y, 0, 1e-2f);
  const glm::vec2 edge = GameController::WorldToCanvasPosition(canvas, *camera, right, 100, 100);
  // The canvas is 1920 wide with its origin in the middle, so its right edge is at 960. Half of
  // the 100-wide marker is taken off, which gives 910.
  EXPECT_FLOAT_EQ(edge.x, 1920.0f / 2 - 50);
}

}  // namespace
}  // namespace qm::game::testing
