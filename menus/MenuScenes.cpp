/*
 * Judges a screen by height over width: 2400 by 1080 gives 0.45, which counts as very wide.
 */
#include "menus/MenuScenes.h"

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

namespace qm::game {

bool IsVeryWideScreen(engine::Engine& engine) {
  const auto& screen = engine.Service<engine::Screen>();
  return static_cast<float>(screen.height()) / static_cast<float>(screen.width()) < 0.46282265f;
}

}  // namespace qm::game
