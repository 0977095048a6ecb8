// The step hands the broadphase bounds it already holds without Bullet's setAabb: twin
// broadphases, one told through setAabb and one restaged, must stay the same in every list,
// count and pair.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsInternals.h"

namespace qm::engine::testing {
namespace {

using physics_detail::RestageUnchangedBounds;

struct Twin {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  std::vector<btBroadphaseProxy*> proxies;

  int IndexOf(const btBroadphaseProxy* proxy) const {
    for (std::size_t i = 0; i < proxies.size(); ++i)
      if (proxies[i] == proxy) return static_cast<int>(i);
    return -1;
  }
  // Everything the broadphase keeps that the next steps depend on, as proxy indices.
  std::vector<int> State() {
    std::vector<int> state{static_cast<int>(broadphase.m_updates_call),
                           static_cast<int>(broadphase.m_updates_done), broadphase.m_stageCurrent,
                           broadphase.m_sets[0].m_leaves, broadphase.m_sets[1].m_leaves};
    for (btDbvtProxy* root : broadphase.m_stageRoots) {
      for (const btDbvtProxy* p = root; p; p = p->links[1])
        state.push_back(IndexOf(p));
      state.push_back(-2);
    }
    for (btBroadphaseProxy* proxy : proxies)
      state.push_back(static_cast<btDbvtProxy*>(proxy)->stage);
    const btBroadphasePairArray& pairs =
        broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      state.push_back(IndexOf(pairs[i].m_pProxy0));
      state.push_back(IndexOf(pairs[i].m_pProxy1));
    }
    return state;
  }
};

TEST(PhysicsBroadphaseTest, RestagedBoundsLeaveTheBroadphaseAsItsOwnCallWould) {
  Twin told;
  Twin restaged;
  constexpr int COUNT = 8;
  auto boundsOf = [](int i, int step) {
    // Proxy 3 moves every step, proxy 5 jumps far away at step 4; the rest stay, some overlapping.
    float x = static_cast<float>(i) * 0.8f;
    if (i == 3) x += 0.1f * static_cast<float>(step);
    if (i == 5 && step >= 4) x += 50;
    return std::pair{btVector3(x, 0, 0), btVector3(x + 1, 1, 1)};
  };
  for (Twin* twin : {&told, &restaged}) {
    for (int i = 0; i < COUNT; ++i) {
      const auto [low, high] = boundsOf(i, 0);
      twin->proxies.push_back(
          twin->broadphase.createProxy(low, high, 0, nullptr, -1, -1, &twin->dispatcher));
    }
  }
  int restagedCount = 0;
  int declined = 0;
  for (int step = 1; step < 12; ++step) {
    for (int i = 0; i < COUNT; ++i) {
      // Proxy 6 is left alone on odd steps (as a sleeping object is): it drops to the resting tree.
      if (i == 6 && step % 2 == 1) continue;
      if (i == 7 && step < 6) continue;
      const auto [low, high] = boundsOf(i, step);
      told.broadphase.setAabb(told.proxies[i], low, high, &told.dispatcher);
      btBroadphaseProxy& handle = *restaged.proxies[i];
      const bool same = handle.m_aabbMin == low && handle.m_aabbMax == high;
      if (same && RestageUnchangedBounds(restaged.broadphase, handle)) {
        ++restagedCount;
        continue;
      }
      if (same) ++declined;
      restaged.broadphase.setAabb(&handle, low, high, &restaged.dispatcher);
    }
    told.broadphase.calculateOverlappingPairs(&told.dispatcher);
    restaged.broadphase.calculateOverlappingPairs(&restaged.dispatcher);
    ASSERT_EQ(told.State(), restaged.State()) << "after step " << step;
  }
  EXPECT_GT(restagedCount, 40);
  EXPECT_GT(declined, 0);  // proxies back from the resting tree take the broadphase's own call
  for (Twin* twin : {&told, &restaged})
    for (btBroadphaseProxy* proxy : twin->proxies)
      twin->broadphase.destroyProxy(proxy, &twin->dispatcher);
}

}  // namespace
}  // namespace qm::engine::testing
