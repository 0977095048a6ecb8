/*
 * Drives particle sources through whole engine frames and checks how long particles live, where
 * they go, how many may exist and when a source counts as playing or alive. Emit and SetParticles
 * take effect at once, while ageing and motion wait for a frame step, so lifetimes and rates are
 * turned into frame counts at 60 per second. The fixture's engine is shared by the sources of one
 * test; the seed test builds its own engines, because the seed is part of the configuration given
 * at construction.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSource.h"
#include "engine/math/Rotation.h"

namespace qm::engine {
namespace {

class ParticleSourceTest : public ::testing::Test {
 protected:
  ParticleSource& MakeSystem(bool play = false) {
    SceneObject& object = engine.CreateObject("Effect");
    // The object is hidden while the component is added, because showing it is what enables the
    // source: playOnEnable must hold the caller's choice by then.
    object.SetShown(false);
    ParticleSource& system = object.Add<ParticleSource>();
    system.playOnEnable = play;
    system.startLifetime = 1;
    object.SetShown(true);
    return system;
  }
  Engine engine;
};

TEST_F(ParticleSourceTest, EmittedParticlesLiveTheirLifetimeThenNothingIsAlive) {
  ParticleSource& system = MakeSystem();
  EXPECT_FALSE(system.AnyAlive());
  system.Emit(5);
  EXPECT_EQ(system.liveCount(), 5);
  EXPECT_TRUE(system.AnyAlive());
  engine.StepFrames(59);  // 1 s lifetime at 60 frames per second
  EXPECT_EQ(system.liveCount(), 5);
  EXPECT_TRUE(system.AnyAlive());
  // The sixtieth step completes the 1 s lifetime, and the particles are gone within that same
  // step.
  engine.StepFrame();
  EXPECT_EQ(system.liveCount(), 0);
  EXPECT_FALSE(system.AnyAlive());
  EXPECT_FALSE(system.playing());
}

TEST_F(ParticleSourceTest, SettingParticlesChangesWhatReadingThemReturns) {
  ParticleSource& system = MakeSystem();
  system.maxParticles = 3;
  system.Emit(2);
  std::vector<Particle> particles;
  ASSERT_EQ(system.GetParticles(particles), 2);
  particles[0].position = {1, 2, 3};
  particles[0].velocity = {6, 0, 0};
  particles[0].color = Color::Red;
  particles[0].remainingLifetime = 0.5f;
  particles[1].remainingLifetime = 0;  // dies at the next step
  particles.push_back(particles[0]);
  particles.push_back(particles[0]);  // one beyond the maximum
  system.SetParticles(particles);
  ASSERT_EQ(system.liveCount(), 3);
  EXPECT_EQ(system.Particles()[0].position, glm::vec3(1, 2, 3));
  EXPECT_EQ(system.Particles()[0].color, Color::Red);
  engine.StepFrame();
  // The particle with no lifetime left is gone, which leaves the first and its copy. The first
  // moved 6 / 60 = 0.1 along x, from 1 to 1.1.
  ASSERT_EQ(system.liveCount(), 2);
  EXPECT_NEAR(system.Particles()[0].position.x, 1.1f, 1e-5f);
  EXPECT_NEAR(system.Particles()[0].remainingLifetime, 0.5f - 1.0f / 60, 1e-6f);
}

TEST_F(ParticleSourceTest, ParticlesFallBallisticallyInScaledTime) {
  ParticleSource& system = MakeSystem();
  system.space = ParticleSpace::World;
  system.startSpeed = 0;
  system.gravityFactor = 2;
  // Ten seconds outlasts the 30 frames, and with no start speed gravity alone moves the particle.
  system.startLifetime = 10;
  system.Emit(1);
  engine.StepFrames(30);
  // Velocity first, then position, each frame: y = −g·dt²·n(n+1)/2 after n frames.
  const float g = ParticleSource::GRAVITY * 2, dt = 1.0f / 60;
  EXPECT_NEAR(system.Particles()[0].velocity.y, -g * dt * 30, 1e-4f);
  EXPECT_NEAR(system.Particles()[0].position.y, -g * dt * dt * 30 * 31 / 2, 1e-4f);
  // Nothing moves or ages at time scale 0.
  const Particle before = system.Particles()[0];
  engine.clock().SetTimeScale(0);
  engine.StepFrames(10);
  EXPECT_EQ(system.Particles()[0].position, before.position);
  EXPECT_EQ(system.Particles()[0].remainingLifetime, before.remainingLifetime);
}

TEST_F(ParticleSourceTest, WorldParticlesStayBehindWhileLocalOnesMoveWithTheSystem) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    ParticleSource& system = MakeSystem();
    system.space = space;
    system.startSpeed = 0;
    // The particle is born at the source's origin, so the quarter turn does not shift it; only the
    // later move to z = 10 tells the two spaces apart.
    system.transform().SetPose({5, 0, 0}, EulerToQuat({0, 90, 0}));
    system.Emit(1);
    system.transform().SetPosition({5, 0, 10});
    const glm::vec3 world = system.WorldPosition(system.Particles()[0]);
    EXPECT_EQ(world, space == ParticleSpace::World ? glm::vec3(5, 0, 0) : glm::vec3(5, 0, 10));
  }
}

TEST_F(ParticleSourceTest, ParticlesLeaveAlongForwardWithinTheSpread) {
  ParticleSource& system = MakeSystem();
  system.space = ParticleSpace::World;
  system.spreadAngle = 30;
  system.startSpeed = 2;
  system.transform().SetRotation(EulerToQuat({0, 90, 0}));  // forward is +X
  system.Emit(200);
  for (const Particle& p : system.Particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4f);
    // The speed is 2, so x / 2 is the cosine of the angle to forward: within 30 degrees it is at
    // least about 0.866.
    EXPECT_GE(p.velocity.x / 2, std::cos(30 * 3.14159265f / 180) - 1e-4f);
  }
}

TEST_F(ParticleSourceTest, PlayingEmitsAtItsRateForItsDurationAndThenStopsByItself) {
  ParticleSource& system = MakeSystem();
  system.emissionRate = 30;
  system.duration = 1;
  system.loop = false;
  system.startLifetime = 2;
  system.Play();
  engine.StepFrames(60);
  // At 30 per second, 1 s gives about 30 particles, and with a 2 s lifetime none has died yet. The
  // source has finished emitting but counts as playing while they live.
  EXPECT_NEAR(system.liveCount(), 30, 1);
  EXPECT_FALSE(system.emitting());
  EXPECT_TRUE(system.playing());
  const int emitted = system.liveCount();
  engine.StepFrames(30);
  EXPECT_EQ(system.liveCount(), emitted);  // no emission after the duration
  engine.StepFrames(90);
  // This is frame 180, or 3 s: even a particle born at the end of the 1 s emission has lived out
  // its 2 s.
  EXPECT_EQ(system.liveCount(), 0);
  EXPECT_FALSE(system.playing());
  EXPECT_FALSE(system.AnyAlive());
}

TEST_F(ParticleSourceTest, StopLetsParticlesLiveOutAndStopWithClearRemovesThem) {
  ParticleSource& system = MakeSystem(true);  // plays on enable, loops
  system.maxParticles = 8;
  engine.StepFrames(120);
  EXPECT_EQ(system.liveCount(), 8);  // capped
  EXPECT_TRUE(system.AnyAlive());
  system.Pause();
  engine.StepFrames(120);
  EXPECT_EQ(system.liveCount(), 8);  // frozen
  system.Stop();
  EXPECT_TRUE(system.AnyAlive());
  // Stop also ends the freeze of the pause: the particles age again, and 60 frames cover the
  // longest lifetime any can have left.
  engine.StepFrames(60);
  EXPECT_EQ(system.liveCount(), 0);
  EXPECT_FALSE(system.AnyAlive());
  system.Play();
  engine.StepFrames(30);
  EXPECT_GT(system.liveCount(), 0);
  system.Stop(true);
  // Clearing needs no frame step, unlike the plain stop above.
  EXPECT_EQ(system.liveCount(), 0);
  EXPECT_FALSE(system.AnyAlive());
}

TEST_F(ParticleSourceTest, ChildSystemsKeepTheParentAlive) {
  ParticleSource& parent = MakeSystem();
  SceneObject& child = engine.CreateObject("Sparks", &parent.object());
  ParticleSource& sparks = child.Add<ParticleSource>();
  // This source is added without the fixture's helper and may already be playing, so it is stopped
  // to leave the emitted particle as the only thing alive.
  sparks.Stop();
  sparks.startLifetime = 0.5f;
  sparks.Emit(1);
  EXPECT_TRUE(parent.AnyAlive());
  // Passing false leaves the children out, and the parent itself has emitted nothing.
  EXPECT_FALSE(parent.AnyAlive(false));
  engine.StepFrames(30);
  EXPECT_FALSE(parent.AnyAlive());
}

TEST_F(ParticleSourceTest, TheSameSeedGivesTheSameParticles) {
  auto run = [](std::uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    ParticleSource& system = engine.CreateObject("Fx").Add<ParticleSource>();
    // The radius and the wide spread let random draws show in the positions compared below.
    system.shapeRadius = 1;
    system.spreadAngle = 180;
    engine.StepFrames(30);
    // The lambda returns by value, so the caller's copy of the particles outlives this local
    // engine.
    return system.Particles();
  };
  const auto a = run(7), b = run(7), c = run(8);
  // The sizes must match first, since the loop indexes b by the length of a.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ(a[i].position, b[i].position);
  EXPECT_NE(a[0].position, c[0].position);
}

}  // namespace
}  // namespace qm::engine
