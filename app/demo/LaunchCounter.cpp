#include "app/demo/LaunchCounter.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"

namespace qm::demo {

void LaunchCounter::OnStart() {
  engine::Preferences& prefs = engine().prefs();
  launches = prefs.GetInt(key, 0) + 1;
  prefs.SetInt(key, launches);
  engine::Log::Info("demo", "launch number {}", launches);
}

QM_REGISTER_COMPONENT(LaunchCounter)

}  // namespace qm::demo
