#pragma once
// A particle emitter, simulated every frame in scaled time (nothing moves at time scale 0 or
// while paused): ballistic motion under gravity × gravityFactor, particles dying when their
// lifetime runs out. Headless it is exact and observable; the desktop renderer draws the
// particles it holds.
//
// Emission: while playing, emissionRate particles per second for `duration` seconds (over and
// over with loop), at most maxParticles alive. Each starts at the system's origin (within
// shapeRadius of it), moving at startSpeed along the system's forward, spread at random up to
// spreadAngle degrees off it; random draws come from the engine's seeded source.
// Space: World particles stay where they were emitted when the system moves; Local ones move
// with it (their positions are in the system's local space).
//
// States: playing (emitting while within its duration, or looping), paused (frozen), stopped
// (no emission; existing particles live out their lifetime). A non-looping system stops by
// itself once its duration is over and its last particle has died.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Particle.h"
#include "engine/math/Color.h"

namespace qm::engine {

class Random;

enum class ParticleSpace { Local, World };

std::span<const std::string_view> FieldEnumNames(ParticleSpace);

class ParticleSource : public Component {
  QM_COMPONENT(ParticleSource, Component)

 public:
  static constexpr float GRAVITY = 9.81f;  // metres per second², pulled along world −Y
  // A particle whose remaining lifetime (or a cycle whose remaining time) is below this has run
  // out: sums of frame times are not exact in float, and a lifetime of 1 s must end on the
  // 60th frame at 60 fps.
  static constexpr float LIFETIME_EPSILON = 1e-5f;

  float duration = 5;  // seconds of one emission cycle
  bool loop = true;
  float startLifetime = 5;  // seconds
  float startSpeed = 5;     // metres per second
  float startSize = 1;      // metres
  Color startColor;
  float emissionRate = 10;  // particles per second
  int maxParticles = 1000;
  float gravityFactor = 0;
  float shapeRadius = 0;   // metres
  float spreadAngle = 25;  // degrees off forward (180: all directions)
  ParticleSpace space = ParticleSpace::Local;
  // Above 0: each particle is drawn as a streak behind it, as long as the way it covers in this
  // many seconds at its speed (tracers, sparks); 0 draws a square.
  float streakSeconds = 0;
  bool playOnEnable = true;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void Play();
  // Stops emitting; with clear the live particles go too.
  void Stop(bool clear = false);
  void StopAndClear() { Stop(true); }
  void Pause();
  void Clear();
  // Emits count particles at once, whatever the state (up to maxParticles), drawing their
  // spread from the engine's random source, or from draws (effects that must not change the
  // game's own sequence use Engine::effectsRandom).
  void Emit(int count);
  void Emit(int count, Random& draws);

  bool playing() const { return state_ == State::Playing; }
  bool paused() const { return state_ == State::Paused; }
  bool emitting() const;
  // Emitting, or particles still alive (on this system or, with children, below it).
  bool AnyAlive(bool includeChildren = true) const;
  int liveCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current emission cycle.
  float time() const { return elapsed_; }

  const std::vector<Particle>& Particles() const { return particles_; }
  // Copies the live particles into out; returns how many.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles (beyond maxParticles they are dropped; ones with no lifetime
  // left die at the next step).
  void SetParticles(std::span<const Particle> particles);
  // A particle's position in the world, whatever the system's space.
  glm::vec3 WorldPosition(const Particle& particle) const;

  // Advances the simulation by dt scaled seconds (the frame does this; tests may too).
  void Simulate(float dt);

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  enum class State { Stopped, Playing, Paused };
  void EmitOne(Random& draws);
  // Stopped with nothing alive: a step moves nothing and emits nothing. Most sources of a
  // level wait like this until a shot or a hit plays them.
  bool idle() const { return state_ == State::Stopped && particles_.empty(); }

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  float elapsed_ = 0;
  float emitCarry_ = 0;  // fraction of a particle owed to the next frame
};

}  // namespace qm::engine
