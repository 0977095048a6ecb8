#include "player/BreakableObject.h"

#include "engine/audio/SoundSource.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace qm::game {

void BreakableObject::DescribeMethods(MethodTable& m) {
  m.Method("ApplyDamage", &BreakableObject::ApplyDamage);
}

void BreakableObject::OnCreate() {
  myTransform = &object();
}

void BreakableObject::ApplyDamage(float /*damage*/) {
  Fall();
}

void BreakableObject::OnContactBegin(const engine::Contact& /*contact*/) {
  Fall();
}

void BreakableObject::Fall() {
  auto* body = Get<engine::RigidBody>();
  QM_FAIL_IF(!body, "breakable", "{}: no rigid body to let fall", object().Path());
  if (body->gravityScale != 0) return;
  if (auto* sound = Get<engine::SoundSource>()) {
    const float scale = clock().timeScale();
    sound->pitch = engine().random().Range(0.75f * scale, scale);
    sound->Play();
  }
  body->gravityScale = 1;
  // At once, and awake: a body that has rested a while is asleep and would not fall.
  engine().Service<engine::PhysicsWorld>().BodySettingsChanged(*body);
  body->Wake();
}

QM_REGISTER_COMPONENT(BreakableObject)

}  // namespace qm::game
