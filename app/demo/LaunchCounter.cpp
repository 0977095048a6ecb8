#include "app/demo/LaunchCounter.h"

#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"

namespace qm::demo {

void LaunchCounter::OnStart() {
  engine::Preferences& prefs = engine().prefs();
  // Counting stops at the largest int rather than wrapping to a negative number.
  const int before = prefs.GetInt(key, 0);
  launches = before < std::numeric_limits<int>::max() ? before + 1 : before;
  prefs.SetInt(key, launches);
  engine::Log::Info("demo", "launch number {}", launches);
}

QM_REGISTER_COMPONENT(LaunchCounter)

}  // namespace qm::demo
