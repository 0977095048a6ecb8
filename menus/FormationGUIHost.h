#pragma once
// Hosts the squad formation picker: makes it with the host, sets it up when the host starts
// and hands it every immediate-mode GUI pass. No logic of its own.
#include <memory>

#include "common/GameCommon.h"
#include "menus/FormationPicker.h"

namespace qm::game {

class FormationGUIHost : public Component {
  QM_COMPONENT(FormationGUIHost, Component)
 public:
  FormationPicker& formationHandler() { return *formationHandler_; }

 protected:
  void OnStart() override;
  void OnImmediateGui() override;

 private:
  std::unique_ptr<FormationPicker> formationHandler_ = std::make_unique<FormationPicker>();
};

}  // namespace qm::game
