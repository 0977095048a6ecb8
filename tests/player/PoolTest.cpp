// The object pool and its pooled positional sounds (tests/data/player/pool_rig.json: entry 0
// the sound object, entry 1 three bullet marks, entry 2 without a template).
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/math/Rotation.h"
#include "player/ObjectPool.h"
#include "player/PooledSoundPlayer.h"
#include "player/SoundTimer.h"

namespace qm::game::testing {
namespace {

// A new engine and a newly loaded pool serve each test, so the turn order of the copies starts
// from the first one and no test depends on another's spawns.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/player/pool_rig.json"));
    // The pool makes its copies when the scene starts, so this frame has to run before the tests
    // look at them.
    engine.StepFrame();
    pool = ObjectPool::instance.get();
    ASSERT_NE(pool, nullptr);
    // The clip lengths, 2.0 s and 2.5 s, set when a pooled sound object hides itself; the timings
    // in the sound tests are built around them.
    mixer().clips().Add("short", 2.0);
    mixer().clips().Add("long", 2.5);
  }
  engine::VoiceMixer& mixer() { return engine.Service<engine::VoiceMixer>(); }

  Engine engine;
  ObjectPool* pool = nullptr;
};

TEST_F(PoolTest, CopiesAreMadeAtStartHiddenUnderThePool) {
  ASSERT_EQ(pool->objRegistry.size(), 3u);
  EXPECT_EQ(pool->objRegistry[0].pooledObjs.size(), 2u);
  EXPECT_EQ(pool->objRegistry[1].pooledObjs.size(), 3u);
  // An entry without a template still keeps its place in the registry, so the indexes of the other
  // entries do not shift.
  EXPECT_TRUE(pool->objRegistry[2].pooledObjs.empty());
  for (const Ref<SceneObject>& copy : pool->objRegistry[1].pooledObjs) {
    EXPECT_FALSE(copy->selfShown());
    EXPECT_EQ(copy->transform().parent(), &pool->transform());
  }
}

TEST_F(PoolTest, FourthSpawnOfASizeThreeEntryReusesTheFirstCopyAtTheNewPose) {
  SceneObject* first = pool->SpawnPooledObj(1, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject* second = pool->SpawnPooledObj(1, {2, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject* third = pool->SpawnPooledObj(1, {3, 0, 0}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(first && second && third);
  EXPECT_TRUE(first != second && second != third && first != third);
  glm::quat turned = engine::EulerToQuat({0, 90, 0});
  SceneObject* fourth = pool->SpawnPooledObj(1, {4, 5, 6}, turned);
  // Copies are handed out in a fixed circle. The first one is still shown at this point and is
  // taken anyway: a full entry reuses its oldest copy instead of growing or returning null.
  EXPECT_EQ(fourth, first);
  EXPECT_TRUE(first->selfShown());
  EXPECT_EQ(first->transform().position(), glm::vec3(4, 5, 6));
  EXPECT_LT(engine::AngleBetween(first->transform().rotation(), turned), 1e-3f);
}

TEST_F(PoolTest, RecycledCopyGoesBackUnderThePoolHiddenAndComesBackInItsTurn) {
  SceneObject* mark = pool->SpawnPooledObj(1, {1, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject& wall = engine.CreateObject("Wall");
  // Stands for a mark stuck to something in the level. Recycling must undo this, or the copy would
  // stay tied to the wall.
  mark->transform().Reparent(&wall.transform(), true);
  EXPECT_EQ(pool->RecyclePooledObj(1, mark), mark);
  EXPECT_EQ(mark->transform().parent(), &pool->transform());
  EXPECT_FALSE(mark->selfShown());
  // Recycling does not move a copy to the front. These two spawns use up the other copies, and the
  // circle then comes back to the mark.
  pool->SpawnPooledObj(1, {}, glm::quat(1, 0, 0, 0));
  pool->SpawnPooledObj(1, {}, glm::quat(1, 0, 0, 0));
  EXPECT_EQ(pool->SpawnPooledObj(1, {}, glm::quat(1, 0, 0, 0)), mark);
  EXPECT_TRUE(mark->selfShown());
}

TEST_F(PoolTest, EmptyOrUnknownEntriesSpawnNothingAndForeignObjectsAreNotTaken) {
  EXPECT_EQ(pool->SpawnPooledObj(2, {}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(engine.log().Contains("entry 2 has no copies"));
  // Indexes past the end and below zero give null and a log line, so callers must be ready for a
  // null result.
  EXPECT_EQ(pool->SpawnPooledObj(9, {}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_EQ(pool->SpawnPooledObj(-1, {}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(engine.log().Contains("the pool has 3 entries"));
  SceneObject& stranger = engine.CreateObject("Stranger");
  // An object that is not among the entry's copies is handed back as it came, neither hidden nor
  // put under the pool.
  EXPECT_EQ(pool->RecyclePooledObj(1, &stranger), &stranger);
  EXPECT_TRUE(stranger.selfShown());
  EXPECT_TRUE(engine.log().Contains("Stranger is not a copy of entry 1"));
}

TEST_F(PoolTest, PlayClipAtPlaysOnAPooledSourceWithTheGivenSettings) {
  engine::SoundSource* source =
      PooledSoundPlayer::PlayClipAt("short", {3, 0, 4}, 0.75f, 1, 1.2f, 1, 500);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip, "short");
  EXPECT_FLOAT_EQ(source->volume, 0.75f);
  EXPECT_FLOAT_EQ(source->positionalBlend, 1);
  EXPECT_FLOAT_EQ(source->pitch, 1.2f);
  EXPECT_FLOAT_EQ(source->minDistance, 1);
  EXPECT_FLOAT_EQ(source->maxDistance, 500);
  EXPECT_TRUE(source->playing());
  EXPECT_EQ(source->object().transform().position(), glm::vec3(3, 0, 4));
  ASSERT_FALSE(mixer().Played().empty());
  EXPECT_EQ(mixer().Played().back().clip, "short");
}

TEST_F(PoolTest, SoundObjectHidesWhenItsClipEnds) {
  engine::SoundSource* source = PooledSoundPlayer::PlayClipAt("long", {}, 1, 1, 1, 1, 500);
  SceneObject& copy = source->object();
  // 2.45 s is just inside the 2.5 s clip and the next step ends at 2.55 s, just after it. The
  // reference stays usable because the copy is hidden, not destroyed.
  engine.StepSeconds(2.45);
  EXPECT_TRUE(copy.selfShown());
  engine.StepSeconds(0.1);
  EXPECT_FALSE(copy.selfShown());
}

TEST_F(PoolTest, ReusedSoundCopyIsNotCutShortByItsEarlierTimer) {
  // The first sound would end at 2.0 s. Its copy is taken again at 1.0 s, so it must now last
  // until 3.0 s; the checks fall at 2.1 s and 3.1 s.
  SceneObject& first = PooledSoundPlayer::PlayClipAt("short", {}, 1, 1, 1, 1, 500)->object();
  PooledSoundPlayer::PlayClipAt("short", {}, 1, 1, 1, 1, 500);
  engine.StepSeconds(1.0);
  // Entry 0 has two copies: the third sound takes the first copy while it still plays.
  EXPECT_EQ(&PooledSoundPlayer::PlayClipAt("short", {}, 1, 1, 1, 1, 500)->object(), &first);
  engine.StepSeconds(1.1);  // the first sound's timer would have ended here
  EXPECT_TRUE(first.selfShown());
  engine.StepSeconds(1.0);
  // Restarting must replace the old timer and not cancel hiding altogether, so the copy still has
  // to disappear after its second sound.
  EXPECT_FALSE(first.selfShown());
}

}  // namespace
}  // namespace qm::game::testing
