#pragma once
// Level 9 of the real gameplay scene (the supply depot) played through its HUD: the rifle on the
// rack straight ahead of the start, the guard by the barrels on their stand, the pickups, the
// food and drink, the breakables on the shelf, the mine by the east wall, a following ally and a
// weapon spawn point. Tests turn the view to what they use (as a look drag would) and walk the
// player there.
#include <string>

#include <glm/geometric.hpp>

#include "engine/audio/VoiceMixer.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"
#include "tests/session/ControlsFixture.h"

namespace qm::game::testing {

class DepotTest : public ControlsTest {
 protected:
  static constexpr int DEPOT = 9;
  static constexpr int RIFLE = 5;  // the AK, the rack's and the guard's rifle
  static constexpr int GRENADES = 10;
  static constexpr int LOOK_FINGER = 7;

  void SetUp() override {
    PlayLevel(DEPOT, [this] { BeforeStart(); });
    player = gc->_fpsPlayer.get();
    weapons = gc->playerWeapons.get();
    look = engine.FindFirst<SmoothLook>();
    ASSERT_TRUE(player && weapons && look);
  }

  // Stored values a test wants before the level starts (after the first-run defaults).
  virtual void BeforeStart() {}

  SceneObject* Depot(const std::string& name) { return engine.FindByPath("Levels/Level9/" + name); }
  // Gone from the level: destroyed, or removed at the end of this frame.
  bool Gone(const std::string& name) {
    SceneObject* object = Depot(name);
    return !object || object->pendingDestroy();
  }
  // The player stands at position (feet on the floor) and looks at target.
  void StandAndLookAt(glm::vec3 position, glm::vec3 target) {
    gc->fpsPlayer->transform().SetPosition(position);
    engine.StepFrames(30);  // the camera catches up
    // The heading at once (as a turn of the body would), then look drags for the rest; the
    // second takes up what the view's easing left.
    {
      glm::vec3 to = target - engine::Camera::Main(engine)->transform().position();
      look->SetHeading(glm::degrees(std::atan2(to.x, to.z)));
      engine.StepFrames(2);
    }
    for (int pass = 0; pass < 3; ++pass) {
      const Transform& eye = engine::Camera::Main(engine)->transform();
      glm::vec3 to = target - eye.position();
      glm::vec3 now = eye.forward();
      float yaw = glm::degrees(std::atan2(to.x, to.z) - std::atan2(now.x, now.z));
      yaw = std::remainder(yaw, 360.0f);
      Turn(yaw, glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)) -
                             std::atan2(now.y, std::hypot(now.x, now.z))));
    }
  }
  // A look drag on the free screen that turns the view by the angles (degrees; positive turns
  // right and up), in ten steps of a frame, then the view's easing settles.
  void Turn(float yaw, float pitch) {
    const float degreesPerPixel = look->sensitivityAmt / 10;
    glm::vec2 at{1200, 600};
    engine::InputInjection::FingerDown(engine, LOOK_FINGER, at);
    engine.StepFrame();
    for (int step = 0; step < 10; ++step) {
      at += glm::vec2(yaw, pitch) / degreesPerPixel / 10.0f;
      engine::InputInjection::FingerMove(engine, LOOK_FINGER, at);
      engine.StepFrame();
    }
    engine::InputInjection::FingerUp(engine, LOOK_FINGER);
    engine.StepFrames(40);
  }
  void LookAt(const std::string& name) {
    SceneObject* target = Depot(name);
    ASSERT_NE(target, nullptr) << name;
    glm::vec3 at = target->transform().position();
    glm::vec3 stand = at + glm::vec3(0, 0, -2);
    StandAndLookAt({stand.x, 0.9f, stand.z}, at);
  }
  // A tap of the use button held for seconds.
  void UseFor(double seconds) {
    ASSERT_TRUE(engine::InputInjection::PressUi(engine, "Canvas/HUD/Controls/UseButton"));
    engine.StepSeconds(seconds);
    engine::InputInjection::ReleaseUi(engine, "Canvas/HUD/Controls/UseButton");
  }
  std::string UseIcon() {
    auto* image = gc->useBtn ? gc->useBtn->Get<engine::UiImage>() : nullptr;
    return image ? image->sprite : "<none>";
  }
  int Plays(const std::string& clip) {
    int count = 0;
    for (const engine::PlayedSound& sound : engine.Service<engine::VoiceMixer>().Played())
      if (sound.clip == clip) ++count;
    return count;
  }
  WeaponBehaviour* Weapon(int number) { return weapons->WeaponAt(number); }

  PlayerCharacter* player = nullptr;
  PlayerWeapons* weapons = nullptr;
  SmoothLook* look = nullptr;
};

}  // namespace qm::game::testing
