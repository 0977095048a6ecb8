/*
 * Passes its start and each GUI pass on to the picker it owns, which keeps the choice.
 */
#include "menus/FormationGUIHost.h"

#include "engine/ui/ImmediateGui.h"

namespace qm::game {

void FormationGUIHost::OnStart() {
  formationHandler_->Setup();
}

void FormationGUIHost::OnImmediateGui() {
  formationHandler_->Draw(engine().Service<engine::ImmediateGui>());
}

QM_REGISTER_COMPONENT(FormationGUIHost)

}  // namespace qm::game
