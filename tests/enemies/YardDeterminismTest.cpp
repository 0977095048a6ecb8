// The same seed plays the same game: the yard level (root 7) played twice in one process with
// the HUD's fire button held on the middle soldier, the player's and every NPC's position (and
// the view and the NPCs' hit points, which the rounds' random spread and recoil move) followed
// frame by frame.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "enemies/NpcAI.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/TouchLookPad.h"
#include "player/WeaponBehaviour.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

constexpr int YARD_LEVEL = 7;
constexpr int FINGER = 2;
constexpr double HOLD_SECONDS = 12;  // past the first clip's reload

struct YardRun {
  std::uint64_t trail = 14695981039346656037ull;  // FNV-1a over every frame's positions
  int frames = 0;
  int kills = 0;
  int roundsLeft = 0;   // in the clip and the reserve of the weapon in the hands
  float npcTravel = 0;  // metres the NPCs moved in all, summed frame by frame
  int playerHP = 0;
};

void Mix(YardRun& run, float value) {
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    run.trail ^= (bits >> (8 * i)) & 0xffu;
    run.trail *= 1099511628211ull;
  }
}
void Mix(YardRun& run, glm::vec3 p) {
  Mix(run, p.x);
  Mix(run, p.y);
  Mix(run, p.z);
}

// A whole session on its own engine: start-up scene, level 7, the briefing's start, then the
// fire button held by a finger.
void PlayYardHoldingFire(std::uint64_t seed, YardRun& run) {
  Globals::Reset();
  engine::EngineConfig config;
  config.seed = seed;
  Engine engine(config);
  engine.Service<engine::Screen>().SetSize(1920, 1080);
  ASSERT_TRUE(engine.scenes().Load(STARTUP_SCENE));
  ASSERT_TRUE(AdMediator::Instance && AnalyticsSession::Instance);
  ASSERT_TRUE(StartPersistentObjects(engine));
  ASSERT_TRUE(StartCampaignLevel(engine, YARD_LEVEL));
  GameController* gc = GameController::instance.get();
  ASSERT_TRUE(gc && gc->level && gc->fpsPlayer && gc->shootBtn && gc->playerWeapons);
  engine.StepFrame();
  gc->startMissionOnClick();
  engine.StepSeconds(2.5);  // the rifle raised

  std::vector<NpcAI*> npcs = gc->level->object().GetAllInChildren<NpcAI>();
  ASSERT_EQ(npcs.size(), 3u);
  std::vector<glm::vec3> last;
  for (NpcAI* npc : npcs)
    last.push_back(npc->transform().position());
  // The view on the middle soldier's belt, as a drag on the look pad leaves it: the held fire's
  // kick walks the rounds up into his chest.
  SmoothLook* look = engine.FindFirst<SmoothLook>();
  TouchLookPad* pad = engine.FindFirst<TouchLookPad>(true);
  ASSERT_TRUE(look && pad);
  glm::vec3 d =
      npcs[1]->transform().position() + glm::vec3(0, 0.9f, 0) - look->transform().position();
  look->rotationX = glm::degrees(std::atan2(d.x, d.z));
  look->rotationY = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
  pad->canMouseLook = true;
  engine.StepSeconds(0.5);
  pad->canMouseLook = false;
  engine.StepFrame();

  engine::Input& fingers = engine.Service<engine::Input>();
  fingers.FingerDown(FINGER, gc->shootBtn->Get<engine::UiRect>()->ScreenRect().center());
  for (double held = 0; held < HOLD_SECONDS; held += 1.0 / 60) {
    engine.StepFrame();
    ++run.frames;
    Mix(run, gc->fpsPlayer->transform().position());
    Mix(run, look->transform().forward());  // the recoil's random kicks
    for (std::size_t i = 0; i < npcs.size(); ++i) {
      glm::vec3 p = npcs[i]->transform().position();
      Mix(run, p);
      if (auto* damage = npcs[i]->Get<CharacterDamage>()) Mix(run, damage->hitPoints);
      run.npcTravel += glm::distance(p, last[i]);
      last[i] = p;
    }
  }
  fingers.FingerUp(FINGER);
  engine.StepFrame();
  run.kills = gc->level->enemiesKilled;
  run.playerHP = gc->playerHP;
  if (WeaponBehaviour* rifle = gc->playerWeapons->CurrentWeaponBehaviorComponent.get())
    run.roundsLeft = rifle->bulletsLeft + rifle->ammo;
  Globals::Reset();
}

TEST(YardDeterminismTest, TheSameSeedWithTheFireButtonHeldPlaysTheSameYardTwice) {
  YardRun first;
  YardRun second;
  PlayYardHoldingFire(7, first);
  PlayYardHoldingFire(7, second);
  ASSERT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.trail, second.trail);
  EXPECT_EQ(first.kills, second.kills);
  EXPECT_EQ(first.roundsLeft, second.roundsLeft);
  EXPECT_EQ(first.playerHP, second.playerHP);
  EXPECT_FLOAT_EQ(first.npcTravel, second.npcTravel);
  // Something happened that a difference would show in.
  EXPECT_GT(first.kills, 0) << "the held fire hit nobody";
}

}  // namespace
}  // namespace qm::game::testing
