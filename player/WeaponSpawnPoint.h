#pragma once
// A place where a weapon pickup lies ready: it puts a copy of its pickup template here on its
// first frame, and spawnTime scaled seconds after that copy has been taken, another.
#include "common/GameCommon.h"

namespace qm::game {

class WeaponSpawnPoint : public Component {
  QM_COMPONENT(WeaponSpawnPoint, Component)
 public:
  Ref<SceneObject> weaponPickup;  // the template copied
  float spawnTime = 30;           // seconds
  Ref<SceneObject> gunInstance;   // the copy lying here; empty once taken
  float timeLeft = 0;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void Spawn();

 protected:
  void OnStart() override;
  void OnFrame() override;
};

}  // namespace qm::game
