/*
 * Flips the target's shown state from a routine that runs until the target is gone.
 */
#include "app/demo/Blinker.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"

namespace qm::demo {

void Blinker::OnStart() {
  if (!target) {
    engine::Log::Warning("demo", "the blinker on '{}' has no target", object().Path());
    return;
  }
  StartRoutine("Blink");
}

engine::Routine Blinker::Blink() {
  for (;;) {
    co_await engine::Seconds(intervalSeconds);
    // Fetched anew after each wait, because the target may be destroyed meanwhile.
    engine::SceneObject* shown = target.get();
    if (!shown) co_return;  // the target was destroyed
    shown->SetShown(!shown->selfShown());
    ++toggles;
  }
}

QM_REGISTER_COMPONENT(Blinker)

}  // namespace qm::demo
