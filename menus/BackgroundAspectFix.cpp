/*
 * Multiplies the background's width once, at start, when the AppGlobals check holds; a missing
 * rect is reported instead.
 */
#include "menus/BackgroundAspectFix.h"

#include "engine/ui/UiRect.h"
#include "services/AppGlobals.h"

namespace qm::game {

void BackgroundAspectFix::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("rect", rect);
}

void BackgroundAspectFix::OnStart() {
  QM_FAIL_IF(!rect, "menus", "BackgroundAspectFix on '{}' has no rect", object().Path());
  // A width of 800 becomes 1000.
  if (AppGlobals::isiPhone8()) rect->size.x *= WIDENING;
}

QM_REGISTER_COMPONENT(BackgroundAspectFix)

}  // namespace qm::game
