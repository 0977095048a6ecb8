#pragma once
// A movement profile the zombie waves hand to a spawned NPC: its animation controller and its
// run speed (metres per second). A plain record authored in the scene.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

struct EnemyControllerProfile {
  std::string controller;  // animation controller name (assets/animation/)
  float speed = 6;         // metres per second

  void VisitFields(FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("speed", speed);
  }
};

}  // namespace qm::game
