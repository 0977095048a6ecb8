/*
 * Switches three sets of model objects on or off for one weapon number and passes the animation
 * type to the body's animator. One pass over the list both shows the held entry and hides the
 * rest.
 */
#include "player/ThirdPersonWeapons.h"

#include "engine/anim/Animator.h"
#include "engine/render/MeshView.h"

namespace qm::game {

namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* target = object.get()) target->SetShown(shown);
}

}  // namespace

void ThirdPersonWeaponModel::VisitFields(FieldVisitor& v) {
  v.Field("weaponObject", weaponObject);
  v.Field("weaponObject2", weaponObject2);
  v.Field("weaponObjectBack", weaponObjectBack);
  v.Field("muzzleFlashRenderer", muzzleFlashRenderer);
  v.Field("muzzleSmokePos", muzzleSmokePos);
  v.Field("shellEjectPos", shellEjectPos);
}

void ThirdPersonWeapons::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("thirdPersonWeaponModels", thirdPersonWeaponModels);
}

// With 3 entries, 0 to 2 give an entry, while -1 and 3 give null.
const ThirdPersonWeaponModel* ThirdPersonWeapons::ModelFor(int weaponNumber) const {
  if (weaponNumber < 0 || weaponNumber >= static_cast<int>(thirdPersonWeaponModels.size()))
    return nullptr;
  return &thirdPersonWeaponModels[static_cast<std::size_t>(weaponNumber)];
}

void ThirdPersonWeapons::ShowHeldWeapon(int weaponNumber, int tpWeaponAnimType,
                                        bool offhandThrowActive, engine::Animator* body) {
  for (std::size_t i = 0; i < thirdPersonWeaponModels.size(); ++i) {
    const ThirdPersonWeaponModel& model = thirdPersonWeaponModels[i];
    if (static_cast<int>(i) == weaponNumber) {
      // Animation type 6 hides only the hand model; the second and back models still show.
      Show(model.weaponObject, tpWeaponAnimType != HIDDEN_IN_HANDS_ANIM_TYPE);
      Show(model.weaponObject2, true);
      Show(model.weaponObjectBack, true);
      if (body) body->SetInt("WeaponType", tpWeaponAnimType);
    } else {
      Show(model.weaponObject, false);
      // During an offhand throw these two are left as they were, neither shown nor hidden.
      if (!offhandThrowActive) {
        Show(model.weaponObject2, false);
        Show(model.weaponObjectBack, false);
      }
    }
  }
  // The loop has then matched nothing: the hand models are all hidden and "WeaponType" keeps its
  // earlier value.
  if (!ModelFor(weaponNumber))
    Log::Debug("player", "{}: weapon {} has no third-person model", object().Path(), weaponNumber);
}

QM_REGISTER_COMPONENT(ThirdPersonWeapons)

}  // namespace qm::game
