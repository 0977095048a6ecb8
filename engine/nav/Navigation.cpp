/*
 * Keeps the lists of surfaces and agents that the components add themselves to, and drives one
 * crowd step per frame. Frame picks the active surface, lets each enabled agent prepare, steps
 * that surface's crowd, then lets the same agents take up the result. Agents are taken out of a
 * surface's crowd whenever that surface is added, removed or rebuilt.
 */
#include "engine/nav/Navigation.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSurfaceImpl.h"

namespace qm::engine {

Navigation::Navigation(Engine& engine) : engine_(engine) {}
Navigation::~Navigation() = default;

std::filesystem::path Navigation::cacheDirectory() const {
  if (!cacheDirectory_.empty()) return cacheDirectory_;
  if (!engine_.config().dataDir.empty()) return engine_.config().dataDir / "navcache";
  // With an error code a failed lookup doesn't throw; it falls through to the temp folder.
  std::error_code ec;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !executable.empty()) return executable.parent_path() / "nav-cache";
  return TempCacheDirectory(engine_.config().productName);
}

std::filesystem::path Navigation::TempCacheDirectory(std::string_view productName) {
  std::error_code ec;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
  // One folder per user: another user's folder there is not ours to read meshes from or write to.
  return (ec ? std::filesystem::path(".") : temporary) /
         fmt::format("{}-nav-cache-{}", productName, static_cast<unsigned long>(getuid()));
}

NavSurface* Navigation::activeSurface() const {
  // Newest activation sits at the back, so the search runs backwards and a hidden surface yields
  // to the one activated before it.
  for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
    NavSurface* surface = it->get();
    if (surface && surface->activeAndEnabled()) return surface;
  }
  return nullptr;
}

std::vector<NavSurface*> Navigation::surfaces() const {
  std::vector<NavSurface*> out;
  for (const Ref<NavSurface>& surface : surfaces_)
    if (surface) out.push_back(surface.get());
  return out;
}

int Navigation::agentCount() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(),
                                        [](const Ref<NavAgent>& agent) { return bool(agent); }));
}

void Navigation::AddSurface(NavSurface& surface) {
  // Dropping any earlier entry first keeps the surface listed once and moves it to the back:
  // adding A to [A, B] gives [B, A].
  RemoveSurface(surface);
  surfaces_.push_back(&surface);  // the newest activation is the active one
}

void Navigation::RemoveSurface(NavSurface& surface) {
  // Agents must leave while the surface is still there to be compared with their own. The erase
  // below also clears entries whose surface is gone.
  DetachAgentsOf(surface);
  std::erase_if(surfaces_, [&](const Ref<NavSurface>& s) { return !s || s.get() == &surface; });
}

void Navigation::SurfaceRebuilt(NavSurface& surface) {
  DetachAgentsOf(surface);
}

void Navigation::DetachAgentsOf(NavSurface& surface) {
  for (const Ref<NavAgent>& agent : agents_)
    if (agent && agent->surface() == &surface) agent->LeaveCrowd();
}

void Navigation::AddAgent(NavAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void Navigation::RemoveAgent(NavAgent& agent) {
  std::erase_if(agents_, [&](const Ref<NavAgent>& a) { return !a || a.get() == &agent; });
}

void Navigation::Frame() {
  // The loop below calls through each reference without a null test, so dead entries have to go
  // first.
  std::erase_if(agents_, [](const Ref<NavAgent>& agent) { return !agent; });
  NavSurface* active = activeSurface();
  // A surface that can't be built counts as none for this frame, and agents are then handed
  // nullptr.
  if (active && !active->EnsureBuilt()) active = nullptr;
  const float dt = engine_.clock().frameTime();  // scaled seconds: 0 while paused

  // Agents are kept in a plain list for the frame: none is destroyed before the frame's end.
  frameAgents_.clear();
  for (const Ref<NavAgent>& agent : agents_)
    if (agent->activeAndEnabled()) frameAgents_.push_back(agent.get());
  for (NavAgent* agent : frameAgents_)
    agent->BeforeCrowdUpdate(active, dt);
  // BeforeCrowdUpdate has already run by now, even while paused or without a surface; only the
  // step and what follows it are skipped.
  if (!active || dt <= 0) return;
  active->impl()->StepCrowd(dt);
  for (NavAgent* agent : frameAgents_)
    agent->AfterCrowdUpdate(dt);
}

}  // namespace qm::engine
