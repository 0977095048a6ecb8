#pragma once
// Small navigation scenes built in code: a level root with a NavSurface, a floor and boxes,
// and agents on it. Each test bakes into its own cache folder under the build.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacleBox.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"

namespace qm::engine::testing {

inline std::filesystem::path NavTestCacheDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::path(QM_BINARY_DIR) / "nav-test-cache" / name;
}

inline float Distance2D(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

class NavTest : public ::testing::Test {
 protected:
  NavTest() : cacheDir(NavTestCacheDir()) {
    std::filesystem::remove_all(cacheDir);
    engine.Service<Navigation>().SetCacheDirectory(cacheDir);
  }

  // A level root with a surface and a floor of the given size whose top is at y = 0.
  SceneObject& MakeLevel(const std::string& name, glm::vec2 floorSize = {20, 20}) {
    SceneObject& root = engine.CreateObject(name);
    root.Add<NavSurface>();
    AddBox(root, {0, -0.5f, 0}, {floorSize.x, 1, floorSize.y});
    return root;
  }
  SceneObject& AddBox(SceneObject& parent, glm::vec3 center, glm::vec3 size) {
    SceneObject& box = engine.CreateObject("Box", &parent);
    box.transform().SetPosition(center);
    box.Add<NavObstacleBox>().size = size;
    return box;
  }
  NavAgent& MakeAgent(glm::vec3 position, const std::string& name = "Agent") {
    SceneObject& object = engine.CreateObject(name);
    object.transform().SetPosition(position);
    return object.Add<NavAgent>();
  }
  // Steps frames until the condition holds; the number of frames it took, or -1.
  int StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      engine.StepFrame();
      if (condition()) return frame;
    }
    return -1;
  }
  Navigation& navigation() { return engine.Service<Navigation>(); }

  std::filesystem::path cacheDir;
  Engine engine;
};

}  // namespace qm::engine::testing
