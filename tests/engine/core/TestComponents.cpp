/*
 * Holds the one journal that all recorders append to, registers the test components and defines
 * the shared singleton reference.
 */
#include "TestComponents.h"

namespace qm::engine::testing {
std::vector<std::string>& Recorder::Journal() {
  static std::vector<std::string> journal;
  return journal;
}
QM_REGISTER_COMPONENT(Recorder)
QM_REGISTER_COMPONENT(LateRunner)
QM_REGISTER_COMPONENT(Quiet)
QM_REGISTER_COMPONENT(Keeper)
Ref<Keeper> Keeper::instance;
}  // namespace qm::engine::testing
