/*
 * Checks the point lists behind two line effects: a strip whose points are set by index, and a
 * trail that gathers its own as its object moves frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/LineStrip.h"
#include "engine/fx/Trail.h"

namespace qm::engine {
namespace {

TEST(LineStripTest, PointsReadBackInWorldSpaceAndBadIndicesChangeNothing) {
  Engine engine;
  SceneObject& object = engine.CreateObject("Tracer");
  object.transform().SetPosition({10, 0, 0});
  LineStrip& line = object.Add<LineStrip>();
  line.SetPositionCount(2);
  line.SetPosition(1, {0, 0, 5});
  line.SetPosition(2, {9, 9, 9});
  EXPECT_TRUE(engine.log().Contains("point 2 is out of range (the line has 2)", "fx"));
  // Point 0 was never set and reads as zero. Points start out as world coordinates, so the
  // object's x of 10 is not added.
  EXPECT_EQ(line.WorldPositions(), (std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 5}}));
  line.useWorldSpace = false;
  EXPECT_EQ(line.WorldPositions(), (std::vector<glm::vec3>{{10, 0, 0}, {10, 0, 5}}));
  line.SetWidth(0.05f);
  EXPECT_EQ(line.startWidth, line.endWidth);
}

TEST(TrailTest, TrailDropsPointsWhileEmittingAndForgetsThemAfterItsTime) {
  Engine engine;
  SceneObject& object = engine.CreateObject("Bullet");
  Trail& trail = object.Add<Trail>();
  trail.time = 0.5f;
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 10; ++i) {
    object.transform().SetPosition({0, 0, 0.25f * i});
    engine.StepFrame();
  }
  EXPECT_EQ(trail.pointCount(), 5);  // every second frame moved far enough
  trail.emitting = false;
  engine.StepFrames(28);  // the last point, 9 frames in, is then 29 frames old
  // The point before it is two frames older, at 31 frames, and so past the 30 that 0.5 s allows.
  EXPECT_EQ(trail.pointCount(), 1);
  engine.StepFrames(10);
  EXPECT_EQ(trail.pointCount(), 0);
}

}  // namespace
}  // namespace qm::engine
