// The points a level's characters stand on or walk to lie on that level's navigation mesh: the
// player's start and guided points, patrol waypoints, spawners, where each NPC starts, and each
// squad soldier's post and its walking, alert, cover and move-and-fire points. Each
// navigation agent's start is also held to the box the crowd searches when the agent joins it
// (NavSurface::PlacementBox), which is far tighter in height than the slack below: an agent
// outside it never joins the mesh and stands where it was put. The mesh is baked here from the
// level's own geometry, as the game bakes it, without the cache (validation writes nothing).
#include <fmt/core.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

#include "app/checks/DataCheck.h"
#include "enemies/EnemySoldierAI.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcSpawner.h"
#include "enemies/WaypointGroup.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "session/LevelController.h"

namespace qm::app {
namespace {

// How far from the mesh a point may stand and still be on it, in metres: the mesh keeps an
// agent radius from walls and crates, and characters stand with their origin up to a body
// height above the floor.
constexpr float HORIZONTAL_SLACK = 0.6f;
constexpr float VERTICAL_SLACK = 2.0f;
constexpr float SEARCH_DISTANCE = 4.0f;

class MeshProbe {
 public:
  MeshProbe(DataCheckContext& context, const CheckedFile& file, engine::NavSurface& surface)
      : context_(context), file_(file), surface_(surface) {}

  void Point(const engine::Component& owner, std::string_view field,
             const engine::SceneObject* point) {
    if (!point) return;
    const glm::vec3 at = point->transform().position();
    const std::optional<glm::vec3> nearest = surface_.NearestPoint(at, SEARCH_DISTANCE);
    const bool on =
        nearest &&
        glm::length(glm::vec2(nearest->x - at.x, nearest->z - at.z)) <= HORIZONTAL_SLACK &&
        std::abs(nearest->y - at.y) <= VERTICAL_SLACK;
    if (!on)
      context_.Report(file_, owner, field,
                      fmt::format("'{}' at ({:.2f}, {:.2f}, {:.2f}) is off the navigation mesh "
                                  "of '{}'",
                                  point->Path(), at.x, at.y, at.z, surface_.object().Path()));
  }

 private:
  DataCheckContext& context_;
  const CheckedFile& file_;
  engine::NavSurface& surface_;
};

void CheckLevelPoints(DataCheckContext& context, const CheckedFile& file,
                      engine::NavSurface& surface) {
  surface.useCache = false;  // the loaded copy only; the file is not touched
  // A level root stays hidden until its level is played, and the bake reads shown geometry
  // only. The tree read here belongs to no scene, so showing it runs no callback.
  engine::SceneObject& root = surface.object();
  const bool wasShown = root.selfShown();
  root.SetShown(true);
  const bool built = surface.EnsureBuilt();
  root.SetShown(wasShown);
  if (!built) {
    context.Report(file, surface, "", "no navigation mesh could be baked from the geometry");
    return;
  }
  MeshProbe probe(context, file, surface);
  if (auto* level = root.Get<game::LevelController>()) {
    probe.Point(*level, "playerStartingPosition", level->playerStartingPosition.get());
    for (std::size_t i = 0; i < level->playerPoints.size(); ++i)
      probe.Point(*level, fmt::format("playerPoints[{}]", i), level->playerPoints[i].get());
  }
  for (game::WaypointGroup* group : root.GetAllInChildren<game::WaypointGroup>(true)) {
    const engine::Transform& route = group->object().transform();
    for (std::size_t i = 0; i < route.children().size(); ++i)
      probe.Point(*group, fmt::format("waypoint {}", i), &route.children()[i]->object());
  }
  for (game::NpcSpawner* spawner : root.GetAllInChildren<game::NpcSpawner>(true))
    probe.Point(*spawner, "position", &spawner->object());
  for (game::NpcAI* npc : root.GetAllInChildren<game::NpcAI>(true))
    probe.Point(*npc, "position", &npc->object());
  for (engine::NavAgent* agent : root.GetAllInChildren<engine::NavAgent>(true)) {
    const glm::vec3 at = agent->transform().position();
    if (!surface.AgentPlacement(at, agent->radius)) {
      const glm::vec3 box = surface.PlacementBox(agent->radius);
      context.Report(
          file, *agent, "position",
          fmt::format("'{}' at ({:.2f}, {:.2f}, {:.2f}) has no navigation mesh of '{}' "
                      "within {:.2f} m across and {:.2f} m up or down, where its agent "
                      "would join it; it would not move",
                      agent->object().Path(), at.x, at.y, at.z, root.Path(), box.x, box.y));
    }
  }
  for (game::EnemySoldierAI* soldier : root.GetAllInChildren<game::EnemySoldierAI>(true)) {
    probe.Point(*soldier, "position", &soldier->object());
    const auto points = [&](std::string_view field,
                            const std::vector<engine::Ref<engine::SceneObject>>& list) {
      for (std::size_t i = 0; i < list.size(); ++i)
        probe.Point(*soldier, fmt::format("{}[{}]", field, i), list[i].get());
    };
    points("WalkingPoints", soldier->WalkingPoints);
    points("AlertPoints", soldier->AlertPoints);
    points("CoverPoints", soldier->CoverPoints);
    points("MoveWhileFire", soldier->MoveWhileFire);
  }
}

void CheckNavigationPoints(DataCheckContext& context) {
  context.ForEach<engine::NavSurface>([&](const CheckedFile& file, engine::NavSurface& surface) {
    if (file.kind == CheckedFile::Kind::Scene) CheckLevelPoints(context, file, surface);
  });
}

}  // namespace

QM_DATA_CHECK(CheckNavigationPoints)

}  // namespace qm::app
