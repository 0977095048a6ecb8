// Keyboard and mouse play goes through the HUD's own controls: the mouse is finger 0, WASD
// push the movement joystick, bound keys press their buttons, and focus loss pauses and clears
// held input, resuming only its own pause.
#include "WindowTestScene.h"
#include "engine/controls/DragArea.h"
#include "engine/controls/OnScreenButton.h"
#include "engine/controls/VirtualJoystick.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "engine/window/WindowInput.h"

namespace qm::engine::testing {
namespace {

// Feeds keyboard, mouse and focus events to a small window and checks what reaches the HUD
// controls, the input service and the game clock. SetUp opens the window and makes a weapon stub
// and a canvas; the tests add the controls they need. Posted events take effect when Frame runs,
// so the number of frames between posts decides whether a press, a hold or a release is seen. A
// key whose control is in the scene works that control, and otherwise reaches game code as a plain
// key.
class WindowInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A failed assertion in SetUp makes GoogleTest skip the test body, so no test runs with
    // weapon_ or hud_ still null.
    ASSERT_TRUE(OpenWindow(SmallWindow()));
    weapon_ = &engine_->CreateObject("Weapon").Add<WeaponStub>();
    hud_ = &AddCanvas();
  }

  // A HUD button whose click calls the weapon's method.
  SceneObject& AddButton(std::string name, glm::vec2 anchor, std::string method) {
    SceneObject& object = AddImage(*hud_, std::move(name), anchor, {0, 0}, {240, 240}, "#808080");
    UiButton& button = object.Add<UiButton>();
    UiBinding binding;
    // The click finds its target by component and method name, so weapon_ must exist before a
    // button is added.
    binding.component = weapon_;
    binding.method = std::move(method);
    button.clickBindings.push_back(binding);
    return object;
  }

  VirtualJoystick& AddJoystick() {
    SceneObject& object = AddImage(*hud_, "MoveStick", {0.2f, 0.3f}, {0, 0}, {300, 300}, "#404040");
    return object.Add<VirtualJoystick>();
  }

  // The result is in window pixels, the same units the posted mouse events take. The object must
  // have a UiRect.
  glm::vec2 CentreOf(SceneObject& object) { return object.Get<UiRect>()->ScreenRect().center(); }

  WeaponStub* weapon_ = nullptr;
  SceneObject* hud_ = nullptr;
};

TEST_F(WindowInputTest, MouseClickOnAHudButtonReachesItsMethod) {
  SceneObject& button = AddButton("Hit", {0.5f, 0.5f}, "Clicked");
  const glm::vec2 centre = CentreOf(button);
  PostMouseMove(centre);
  Frame();
  PostMouseButton(centre, SDL_BUTTON_LEFT, true);
  // Press and release go into separate frames so that the pressed state can be seen in between.
  Frame();
  EXPECT_TRUE(button.Get<UiButton>()->pressed());
  EXPECT_EQ(weapon_->clicks, 0);  // a button clicks when the finger lifts
  PostMouseButton(centre, SDL_BUTTON_LEFT, false);
  Frame(2);
  EXPECT_EQ(weapon_->clicks, 1);
}

TEST_F(WindowInputTest, MouseClickBesideTheButtonDoesNotReachIt) {
  SceneObject& button = AddButton("Hit", {0.5f, 0.5f}, "Clicked");
  // The button reaches 120 canvas units from its centre, so 100 pixels is beside it only while the
  // canvas scale is below 100 / 120, about 0.83. A larger test window would need a larger step.
  const glm::vec2 beside = CentreOf(button) + glm::vec2(100, 0);
  PostMouseMove(beside);
  PostMouseButton(beside, SDL_BUTTON_LEFT, true);
  Frame();
  PostMouseButton(beside, SDL_BUTTON_LEFT, false);
  Frame(2);
  EXPECT_EQ(weapon_->clicks, 0);
}

struct MoveCase {
  const char* name;
  std::vector<SDL_Scancode> keys;
  // The joystick position expected while the keys are held, x to the right and y up.
  glm::vec2 value;
};

class MovementKeysTest : public WindowInputTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovementKeysTest, HeldKeysPushTheMovementJoystickAndReleasingCentresIt) {
  VirtualJoystick& stick = AddJoystick();
  // The keys are posted together before one frame, so a pair is seen as one push and not as two in
  // turn.
  for (SDL_Scancode key : GetParam().keys)
    PostKey(key, true);
  Frame();
  EXPECT_NEAR(stick.value().x, GetParam().value.x, 1e-4f);
  EXPECT_NEAR(stick.value().y, GetParam().value.y, 1e-4f);
  // The joystick's value also has to arrive at the axis that game code reads.
  EXPECT_NEAR(engine_->Service<Input>().Axis("Vertical"), GetParam().value.y, 1e-4f);
  for (SDL_Scancode key : GetParam().keys)
    PostKey(key, false);
  Frame();
  EXPECT_EQ(stick.value(), glm::vec2(0, 0));
}

// W and D together would give (1, 1), of length 1.414; dividing by that length gives 0.7071 on
// both axes, so a diagonal is no faster than a straight push. A and D cancel out and leave the
// stick centred.
INSTANTIATE_TEST_SUITE_P(
    Wasd, MovementKeysTest,
    ::testing::Values(MoveCase{"W", {SDL_SCANCODE_W}, {0, 1}},
                      MoveCase{"S", {SDL_SCANCODE_S}, {0, -1}},
                      MoveCase{"A", {SDL_SCANCODE_A}, {-1, 0}},
                      MoveCase{"D", {SDL_SCANCODE_D}, {1, 0}},
                      MoveCase{"WD", {SDL_SCANCODE_W, SDL_SCANCODE_D}, {0.70710678f, 0.70710678f}},
                      MoveCase{"AD", {SDL_SCANCODE_A, SDL_SCANCODE_D}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowInputTest, MovementKeysDoNotReachGameCodeAsRawKeysWhenTheJoystickTakesThem) {
  AddJoystick();
  PostKey(SDL_SCANCODE_A, true);
  Frame();
  // The joystick has used up the key. If game code saw it as well, one press would count twice.
  EXPECT_FALSE(engine_->Service<Input>().KeyHeld(Key::A));
}

TEST_F(WindowInputTest, RKeyPressesTheReloadButtonWhichReachesReloadWeapon) {
  SceneObject& reload = AddButton("ReloadButton", {0.9f, 0.2f}, "reloadWeapon");
  PostKey(SDL_SCANCODE_R, true);
  Frame();
  EXPECT_TRUE(reload.Get<UiButton>()->pressed());
  PostKey(SDL_SCANCODE_R, false);
  // As with the mouse, the click comes from the release, so holding R does not reload.
  Frame(2);
  EXPECT_EQ(weapon_->reloads, 1);
  EXPECT_FALSE(engine_->Service<Input>().KeyHeld(Key::R));
}

TEST_F(WindowInputTest, BoundKeyHoldsAnOnScreenButtonByItsButtonName) {
  SceneObject& jump = AddImage(*hud_, "JumpPad", {0.8f, 0.5f}, {0, 0}, {200, 200}, "#808080");
  jump.Add<OnScreenButton>().buttonName = "Jump";
  PostKey(SDL_SCANCODE_SPACE, true);
  Frame();
  Input& input = engine_->Service<Input>();
  // A press shows as pressed in its first frame, as held in the next, and as released in the frame
  // that handles the key going up.
  EXPECT_TRUE(input.ButtonPressed("Jump"));
  Frame();
  EXPECT_TRUE(input.ButtonHeld("Jump"));
  PostKey(SDL_SCANCODE_SPACE, false);
  Frame();
  EXPECT_TRUE(input.ButtonReleased("Jump"));
}

TEST_F(WindowInputTest, PlayKeyWithoutItsControlInTheSceneReachesGameCodeAsAKey) {
  PostKey(SDL_SCANCODE_R, true);
  Frame();
  // The scene has no reload button to take R, so the key passes through unchanged.
  EXPECT_TRUE(engine_->Service<Input>().KeyPressed(Key::R));
}

TEST_F(WindowInputTest, CapturedMouseDragsTheLookPadAndLeftButtonPressesFire) {
  // The pad's colour has an alpha of 0: it is invisible but still takes drags.
  SceneObject& pad = AddImage(*hud_, "LookPad", {0.75f, 0.5f}, {0, 0}, {900, 1000}, "#00000000");
  DragArea& area = pad.Add<DragArea>();
  SceneObject& fire = AddImage(*hud_, "FireButton", {0.1f, 0.1f}, {0, 0}, {150, 150}, "#ff0000");
  fire.Add<OnScreenButton>().buttonName = "Fire";
  // A click on no control captures the mouse.
  const glm::vec2 empty{5, 235};
  PostMouseMove(empty);
  PostMouseButton(empty, SDL_BUTTON_LEFT, true);
  PostMouseButton(empty, SDL_BUTTON_LEFT, false);
  Frame(2);
  ASSERT_TRUE(window_->input().captured());
  // The position stays the same and only the relative movement changes, which is what a captured
  // mouse is followed by.
  PostMouseMove(empty, {12, -4});
  Frame(2);
  PostMouseMove(empty, {6, 0});
  Frame();
  EXPECT_TRUE(area.dragging());
  // The delta covers the latest frame alone: (6, 0), not the sum (18, -4) of both moves.
  EXPECT_EQ(area.delta(), glm::vec2(6, 0));
  // While captured, the left button works the Fire control wherever the pointer is; this point
  // lies on no control.
  PostMouseButton(empty, SDL_BUTTON_LEFT, true);
  Frame();
  EXPECT_TRUE(engine_->Service<Input>().ButtonHeld("Fire"));
}

TEST_F(WindowInputTest, DebugKeyHoldsItsDebugActionNotAPlayKey) {
  PostKey(SDL_SCANCODE_F8, true);
  Frame();
  // The debug action is read as a named button with its own press and release, and the raw key
  // stays hidden from game code.
  EXPECT_TRUE(engine_->Service<Input>().ButtonPressed("DebugAlert"));
  EXPECT_FALSE(engine_->Service<Input>().KeyHeld(Key::F8));
  PostKey(SDL_SCANCODE_F8, false);
  Frame();
  EXPECT_TRUE(engine_->Service<Input>().ButtonReleased("DebugAlert"));
}

TEST_F(WindowInputTest, LosingFocusPausesClearsHeldInputAndRegainingItResumes) {
  AppEventLog& log = engine_->CreateObject("Log").Add<AppEventLog>();
  VirtualJoystick& stick = AddJoystick();
  // W is held through the joystick and left shift as a plain key, so both routes for held input
  // are covered.
  PostKey(SDL_SCANCODE_W, true);
  PostKey(SDL_SCANCODE_LSHIFT, true);
  Frame();
  ASSERT_EQ(stick.value(), glm::vec2(0, 1));
  ASSERT_TRUE(engine_->Service<Input>().KeyHeld(Key::LeftShift));

  // No key release is posted, so the clearing must come from the focus loss itself. Otherwise a
  // key let go while another window had focus would stay held.
  PostWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_EQ(engine_->clock().timeScale(), 0);
  EXPECT_EQ(log.pauses, 1);
  EXPECT_EQ(log.focusLost, 1);
  EXPECT_EQ(stick.value(), glm::vec2(0, 0));
  EXPECT_FALSE(engine_->Service<Input>().KeyHeld(Key::LeftShift));

  PostWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_EQ(engine_->clock().timeScale(), 1);
  EXPECT_EQ(log.resumes, 1);
  EXPECT_EQ(log.focusGained, 1);
}

TEST_F(WindowInputTest, RegainingFocusLeavesAPauseTheGameMadeItself) {
  AppEventLog& log = engine_->CreateObject("Log").Add<AppEventLog>();
  engine_->clock().SetTimeScale(0);  // the game's pause menu is up
  PostWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  PostWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_EQ(engine_->clock().timeScale(), 0);
  // Time already stood still, so losing focus had nothing to pause and the game is told of neither
  // a pause nor a resume.
  EXPECT_EQ(log.pauses, 0);
  EXPECT_EQ(log.resumes, 0);
}

TEST_F(WindowInputTest, RegainingFocusLeavesATimeScaleSomethingElseSetMeanwhile) {
  engine_->clock().SetTimeScale(0.5f);
  PostWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Frame();
  EXPECT_EQ(engine_->clock().timeScale(), 0);
  engine_->clock().SetTimeScale(0.25f);  // slow motion started by the game while away
  PostWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  // The scale goes from 0.5 to 0 and then, set by the game, to 0.25. Returning focus undoes the
  // pause only if its 0 is still in place, so 0.25 stays and 0.5 is not brought back.
  EXPECT_EQ(engine_->clock().timeScale(), 0.25f);
}

}  // namespace
}  // namespace qm::engine::testing
