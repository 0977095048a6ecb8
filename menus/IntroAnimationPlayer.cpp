/*
 * Switches the animation object on at start and records in the preferences that the intro was
 * played.
 */
#include "menus/IntroAnimationPlayer.h"

#include "engine/prefs/Preferences.h"

namespace qm::game {

void IntroAnimationPlayer::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("Anim1", Anim1);
}

void IntroAnimationPlayer::OnStart() {
  if (Anim1)
    Anim1->SetShown(true);
  else
    Log::Debug("menus", "IntroAnimationPlayer on '{}' has no animation object", object().Path());
  // Written even when there is no animation object to show.
  engine().prefs().SetString(animationKey, "Played");
}

QM_REGISTER_COMPONENT(IntroAnimationPlayer)

}  // namespace qm::game
