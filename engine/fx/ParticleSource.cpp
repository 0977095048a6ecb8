/*
 * Emits particles and moves them by numeric steps. OnFrame passes the scaled frame time to
 * Simulate, which ages and moves the live particles, removes the expired ones and then emits new
 * ones through Emit and EmitOne. Play, Stop and Pause only switch the state that Simulate reads,
 * along with the cycle clock and the emission carry. Particle positions and velocities are in the
 * space chosen by the space field, so readers go through WorldPosition.
 */
#include "engine/fx/ParticleSource.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(ParticleSource)

std::span<const std::string_view> FieldEnumNames(ParticleSpace) {
  // Indexed by enumerator value, so the order must match ParticleSpace; static because the
  // returned span points into it.
  static constexpr std::array<std::string_view, 2> NAMES{"Local", "World"};
  return NAMES;
}

void ParticleSource::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("duration", duration);
  v.Field("loop", loop);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeed", startSpeed);
  v.Field("startSize", startSize);
  v.Field("startColor", startColor);
  v.Field("emissionRate", emissionRate);
  v.Field("maxParticles", maxParticles);
  v.Field("gravityFactor", gravityFactor);
  v.Field("shapeRadius", shapeRadius);
  v.Field("spreadAngle", spreadAngle);
  v.Field("space", space);
  v.Field("streakSeconds", streakSeconds, {0, 10});
  v.Field("playOnEnable", playOnEnable);
}

void ParticleSource::DescribeMethods(MethodTable& m) {
  m.Method("Play", &ParticleSource::Play);
  m.Method("Stop", &ParticleSource::Stop);
  m.Method("Pause", &ParticleSource::Pause);
  m.Method("Clear", &ParticleSource::Clear);
  m.Method("Emit", &ParticleSource::Emit);
}

void ParticleSource::Play() {
  // Only a stopped source starts a fresh cycle; a paused one resumes with its elapsed time and
  // carry intact.
  if (state_ == State::Stopped) {
    elapsed_ = 0;
    emitCarry_ = 0;
  }
  state_ = State::Playing;
}

void ParticleSource::Stop(bool clear) {
  state_ = State::Stopped;
  elapsed_ = 0;
  emitCarry_ = 0;
  if (clear) Clear();
}

void ParticleSource::Pause() {
  state_ = State::Paused;
}

void ParticleSource::Clear() {
  particles_.clear();
}

bool ParticleSource::emitting() const {
  // The same tolerance as lifetimes: a one-second cycle ends on the 60th frame at 60 fps.
  return state_ == State::Playing && (loop || elapsed_ < duration - LIFETIME_EPSILON);
}

bool ParticleSource::AnyAlive(bool includeChildren) const {
  if (emitting() || !particles_.empty()) return true;
  if (!includeChildren) return false;
  for (ParticleSource* child : object().GetAllInChildren<ParticleSource>(true)) {
    if (child != this && (child->emitting() || child->liveCount() > 0)) return true;
  }
  return false;
}

void ParticleSource::Emit(int count) {
  Emit(count, engine().random());
}

void ParticleSource::Emit(int count, Random& draws) {
  // The limit is checked before each particle, so a large count fills up to maxParticles and the
  // rest is dropped.
  for (int i = 0; i < count && liveCount() < maxParticles; ++i)
    EmitOne(draws);
}

void ParticleSource::EmitOne(Random& draws) {
  Random& random = draws;
  // A direction within the spread cone about local +Z, uniform over the cone's cap.
  const float spread = Clamp(spreadAngle, 0.0f, 180.0f) * DEG_TO_RAD;
  glm::vec3 direction{0, 0, 1};
  if (spread > 0) {
    // The area of a spherical cap grows linearly with the cosine, so drawing the cosine evenly,
    // not the angle, avoids crowding at the axis. A spread of 90 degrees draws it from 0 to 1.
    const float cosTheta = random.Range(std::cos(spread), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, 2 * PI);
    direction = {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
  }
  glm::vec3 offset{0, 0, 0};
  if (shapeRadius > 0) offset = random.InBall() * shapeRadius;

  Particle p;
  p.color = startColor;
  p.size = startSize;
  p.startLifetime = startLifetime;
  p.remainingLifetime = startLifetime;
  if (space == ParticleSpace::World) {
    p.position = transform().PointToWorld(offset);
    p.velocity = transform().DirectionToWorld(direction) * startSpeed;
  } else {
    p.position = offset;
    p.velocity = direction * startSpeed;
  }
  particles_.push_back(p);
}

int ParticleSource::GetParticles(std::vector<Particle>& out) const {
  out = particles_;
  return liveCount();
}

void ParticleSource::SetParticles(std::span<const Particle> particles) {
  // A negative maxParticles counts as 0 before the cast; otherwise it would wrap to a huge
  // unsigned limit.
  const std::size_t count =
      std::min(particles.size(), static_cast<std::size_t>(std::max(maxParticles, 0)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(count));
}

glm::vec3 ParticleSource::WorldPosition(const Particle& particle) const {
  return space == ParticleSpace::World ? particle.position
                                       : transform().PointToWorld(particle.position);
}

void ParticleSource::Simulate(float dt) {
  // Written as !(dt > 0) so that a NaN step is refused along with zero and negative ones.
  if (state_ == State::Paused || !(dt > 0) || idle()) return;

  // Existing particles first, so the ones emitted below start this frame where they are born.
  glm::vec3 gravity{0, -GRAVITY * gravityFactor, 0};
  // Local velocities need gravity turned into local axes, or a tilted system would pull its
  // particles sideways.
  if (space == ParticleSpace::Local) gravity = transform().DirectionToLocal(gravity);
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    // Velocity changes before position, so the new speed already counts in this step: from rest,
    // 0.1 s at factor 1 gives 0.981 m/s and a drop of 0.0981 m.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_,
                [](const Particle& p) { return p.remainingLifetime < LIFETIME_EPSILON; });

  if (state_ != State::Playing) return;
  float emitTime = dt;
  // Must run before elapsed_ advances. The last step emits only for what is left of the cycle:
  // with duration 1 and steps of 0.3, the fourth emits for about 0.1 s.
  if (!loop) emitTime = emitting() ? std::min(dt, duration - elapsed_) : 0.0f;
  elapsed_ += dt;
  if (loop && duration > 0) elapsed_ = std::fmod(elapsed_, duration);
  if (emissionRate > 0 && emitTime > 0) {
    // Whole particles are emitted and the fraction is kept. At 10 per second and 60 fps each frame
    // adds about 0.167, so one particle appears roughly every sixth frame instead of none.
    emitCarry_ += emissionRate * emitTime;
    const int count = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(count);
    Emit(count);
  }
  if (!emitting() && particles_.empty()) state_ = State::Stopped;
}

void ParticleSource::OnEnabled() {
  if (playOnEnable) Play();
}

void ParticleSource::OnFrame() {
  if (idle()) return;
  Simulate(clock().frameTime());
}

}  // namespace qm::engine
