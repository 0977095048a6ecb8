#pragma once
// On the player's third-person body: per weapon number, the models that show the held weapon
// on that body. The body's animator calls ShowHeldWeapon whenever the held weapon changes.
#include <vector>

#include "common/GameCommon.h"

namespace qm::engine {
class Animator;
class MeshView;
}  // namespace qm::engine

namespace qm::game {

struct ThirdPersonWeaponModel {
  Ref<SceneObject> weaponObject;      // the model in the hands
  Ref<SceneObject> weaponObject2;     // a second model object
  Ref<SceneObject> weaponObjectBack;  // a third (on the back)
  Ref<engine::MeshView> muzzleFlashRenderer;
  Ref<SceneObject> muzzleSmokePos;
  Ref<SceneObject> shellEjectPos;

  void VisitFields(FieldVisitor& v);
};

class ThirdPersonWeapons : public Component {
  QM_COMPONENT(ThirdPersonWeapons, Component)
 public:
  static constexpr int HIDDEN_IN_HANDS_ANIM_TYPE = 6;  // a weapon held without a hand model

  std::vector<ThirdPersonWeaponModel> thirdPersonWeaponModels;  // index = weapon number

  void VisitFields(FieldVisitor& v) override;

  // The entry of a weapon number, or null when it has none.
  const ThirdPersonWeaponModel* ModelFor(int weaponNumber) const;
  // Shows the held weapon's models and hides the others' (keeping the second and back models
  // of the others while an offhand grenade throw is under way), and sets the body's
  // "WeaponType" to tpWeaponAnimType when an animator is given.
  void ShowHeldWeapon(int weaponNumber, int tpWeaponAnimType, bool offhandThrowActive,
                      engine::Animator* body);
};

}  // namespace qm::game
