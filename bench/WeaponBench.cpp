// Cost of one hit-scan shot of the player's rifle (the ray on the bullet mask, the damage call
// on the NPC it hits, the clip and shot bookkeeping) on a level of 50k triangles, against the
// bare ray on the same level as the baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "enemies/CharacterDamage.h"
#include "enemies/NpcAI.h"
#include "engine/core/Engine.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/WeaponBehaviour.h"

namespace {

using namespace qm;

struct ShotLevel {
  engine::Engine engine;
  game::WeaponBehaviour* rifle = nullptr;
  engine::SceneObject* camera = nullptr;

  ShotLevel() {
    // A rolling floor of 160 × 160 quads: 51,200 triangles.
    const int n = 160;
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    for (int z = 0; z <= n; ++z)
      for (int x = 0; x <= n; ++x)
        vertices.push_back({x - n / 2.0f, 0.2f * ((x + z) % 3), z - n / 2.0f});
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x) {
        int i = z * (n + 1) + x;
        indices.insert(indices.end(), {i, i + n + 1, i + 1, i + 1, i + n + 1, i + n + 2});
      }
    engine::SceneObject& level = engine.CreateObject("Level");
    engine::Collider& mesh = level.Add<engine::Collider>();
    mesh.shape = engine::ColliderShape::Mesh;
    mesh.SetMesh(std::move(vertices), std::move(indices));

    engine::SceneObject& target = engine.CreateObject("Target");
    target.SetLayer(13);
    target.transform().SetPosition({0, 1.5f, 40});
    target.Add<engine::Collider>().SetSize({2, 2, 1});
    target.Add<game::CharacterDamage>().hitPoints = 1e9f;
    target.Add<game::NpcAI>();

    camera = &engine.CreateObject("Camera");
    camera->transform().SetPosition({0, 1.5f, 0});
    engine::SceneObject* weapon = engine.templates().Get("weapons/AssaultRifleM4");
    engine::SceneObject* copy = weapon ? engine.CreateCopy(*weapon, camera) : nullptr;
    rifle = copy ? copy->Get<game::WeaponBehaviour>() : nullptr;
    if (rifle) rifle->useWeaponKick = false;
    engine.StepFrames(3);
  }
};

void BM_HitScanShot(benchmark::State& state) {
  ShotLevel level;
  if (!level.rifle) {
    state.SkipWithError("no rifle template");
    return;
  }
  for (auto _ : state) {
    level.rifle->bulletsLeft = 30;
    level.rifle->StartRoutine(level.rifle->FireOneShot());
  }
}
BENCHMARK(BM_HitScanShot);

void BM_HitScanBareRay(benchmark::State& state) {
  ShotLevel level;
  engine::PhysicsWorld& world = level.engine.Service<engine::PhysicsWorld>();
  glm::vec3 origin = level.camera->transform().position();
  for (auto _ : state)
    benchmark::DoNotOptimize(world.Raycast(origin, {0, 0, 1}, 100, engine::ALL_LAYERS,
                                           engine::TriggerQuery::Tagged("Water")));
}
BENCHMARK(BM_HitScanBareRay);

}  // namespace
