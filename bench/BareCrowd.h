#pragma once
// A Detour crowd on its own, for timing our navigation layer against: the same tiles in a mesh
// of its own, a crowd made as ours is, and the things our layer does to its crowd (agents
// added and removed, parameters, move requests, updates) as events it plays back.
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qm::bench {

// One thing our layer did to the crowd.
struct CrowdEvent {
  enum class Kind : std::uint8_t { Add, Remove, Params, Request, Reset, Update };
  Kind kind = Kind::Update;
  int agent = 0;  // our crowd's index
  float position[3] = {0, 0, 0};
  dtPolyRef ref = 0;
  dtCrowdAgentParams params{};
  float dt = 0;
};

inline bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
         a.pathOptimizationRange == b.pathOptimizationRange &&
         a.separationWeight == b.separationWeight && a.updateFlags == b.updateFlags &&
         a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
         a.queryFilterType == b.queryFilterType;
}

// Agents of the crowd walking on the mesh.
inline int Walking(dtCrowd& crowd) {
  int walking = 0;
  for (int i = 0; i < crowd.getAgentCount(); ++i) {
    const dtCrowdAgent* agent = crowd.getAgent(i);
    walking += agent->active && agent->state == DT_CROWDAGENT_STATE_WALKING ? 1 : 0;
  }
  return walking;
}

class BareCrowd {
 public:
  BareCrowd() = default;
  ~BareCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMesh(mesh_);
  }
  BareCrowd(const BareCrowd&) = delete;
  BareCrowd& operator=(const BareCrowd&) = delete;

  // The same tiles in a mesh of its own, a crowd of the same capacity, agent radius, avoidance
  // and filter as ours.
  bool CopyFrom(const dtNavMesh& mesh, const dtCrowd& ours) {
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(mesh.getParams()))) return false;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
      const dtMeshTile* tile = mesh.getTile(i);
      if (!tile || !tile->header || !tile->dataSize) continue;
      auto* data = static_cast<unsigned char*>(dtAlloc(tile->dataSize, DT_ALLOC_PERM));
      std::memcpy(data, tile->data, static_cast<std::size_t>(tile->dataSize));
      if (dtStatusFailed(mesh_->addTile(data, tile->dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
      }
    }
    crowd_ = dtAllocCrowd();
    const float maxRadius = ours.getQueryHalfExtents()[0] / 2;  // init's placement box
    if (!crowd_ || !crowd_->init(ours.getAgentCount(), maxRadius, mesh_)) return false;
    crowd_->setObstacleAvoidanceParams(0, ours.getObstacleAvoidanceParams(0));
    *crowd_->getEditableFilter(0) = *ours.getFilter(0);
    bareIndex_.assign(static_cast<std::size_t>(ours.getAgentCount()), -1);
    return true;
  }

  void Play(const CrowdEvent& event) {
    int& index = bareIndex_[static_cast<std::size_t>(event.agent)];
    switch (event.kind) {
      case CrowdEvent::Kind::Add:
        index = crowd_->addAgent(event.position, &event.params);
        return;
      case CrowdEvent::Kind::Remove:
        if (index >= 0) crowd_->removeAgent(index);
        index = -1;
        return;
      case CrowdEvent::Kind::Params:
        if (index >= 0) crowd_->updateAgentParameters(index, &event.params);
        return;
      case CrowdEvent::Kind::Request:
        if (index >= 0) crowd_->requestMoveTarget(index, event.ref, event.position);
        return;
      case CrowdEvent::Kind::Reset:
        if (index >= 0) crowd_->resetMoveTarget(index);
        return;
      case CrowdEvent::Kind::Update:
        crowd_->update(event.dt, nullptr);
        return;
    }
  }

  int walking() const { return Walking(*crowd_); }
  // Metres from its agents to a point, on average (the crowd walks our requests on its own).
  double MeanDistanceTo(const float* point) const {
    double sum = 0;
    int counted = 0;
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
      const dtCrowdAgent* agent = crowd_->getAgent(i);
      if (!agent->active) continue;
      sum += dtVdist(agent->npos, point);
      ++counted;
    }
    return counted ? sum / counted : 0.0;
  }

 private:
  dtNavMesh* mesh_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  std::vector<int> bareIndex_;  // by our crowd's index; -1: not in the bare crowd
};

}  // namespace qm::bench
