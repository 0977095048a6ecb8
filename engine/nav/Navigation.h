#pragma once
// The navigation service: it knows every enabled NavSurface and NavAgent, says which surface
// is active (the most recently activated one that is still shown), and steps the active
// surface's crowd once per frame in its Frame hook with the scaled frame time, so at time
// scale 0 no agent moves. Made on first use (engine.Service<Navigation>()), which the first
// enabled surface or agent does.
//
// Where baked meshes are cached, first match wins: SetCacheDirectory's folder; else
// <dataDir>/navcache when the engine has a data folder (EngineConfig::dataDir); else
// nav-cache/ beside the running executable (inside the build folder for tests, benchmarks
// and development runs); else a folder of the user's own in the system's temp folder
// (TempCacheDirectory), since that folder is shared by every user of the machine.
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace qm::engine {

class Engine;
class NavAgent;
class NavSurface;

class Navigation : public EngineService {
 public:
  explicit Navigation(Engine& engine);
  ~Navigation() override;

  // After animators and gameplay services that set destinations earlier in Frame.
  int order() const override { return 10; }
  FramePhase timedAs() const override { return FramePhase::Navigation; }
  void Frame() override;

  NavSurface* activeSurface() const;
  std::vector<NavSurface*> surfaces() const;  // enabled ones, in activation order
  int agentCount() const;

  std::filesystem::path cacheDirectory() const;
  // The last resort: <system temp>/<product>-nav-cache-<user id>.
  static std::filesystem::path TempCacheDirectory(std::string_view productName);
  void SetCacheDirectory(std::filesystem::path directory) {
    cacheDirectory_ = std::move(directory);
  }

  // --- the components' hooks
  void AddSurface(NavSurface& surface);
  void RemoveSurface(NavSurface& surface);
  // The surface baked again: its agents leave the old crowd and rejoin at the next frame.
  void SurfaceRebuilt(NavSurface& surface);
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);

 private:
  void DetachAgentsOf(NavSurface& surface);

  Engine& engine_;
  std::vector<Ref<NavSurface>> surfaces_;
  std::vector<Ref<NavAgent>> agents_;
  std::vector<NavAgent*> frameAgents_;  // this frame's agents; kept to reuse its storage
  std::filesystem::path cacheDirectory_;
};

}  // namespace qm::engine
