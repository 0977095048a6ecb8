#pragma once
// One weapon of a mystery chest: the model the chest shows while offering it and where the
// weapon sits in the player's weapon order. A plain record authored in the scene.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

struct ChestWeapon {
  std::string name;  // label of the entry
  Ref<SceneObject> weaponMesh;
  int weaponIndex = 1;  // 1-based position in the player's weapon order
  int weaponammo = 0;   // ammunition figure of the entry
  bool isAvailable = true;

  void VisitFields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("weaponMesh", weaponMesh);
    v.Field("weaponIndex", weaponIndex);
    v.Field("weaponammo", weaponammo);
    v.Field("isAvailable", isAvailable);
  }
};

}  // namespace qm::game
