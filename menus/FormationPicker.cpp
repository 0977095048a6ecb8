/*
 * Draws the formation buttons and keeps the index of the one pressed last.
 */
#include "menus/FormationPicker.h"

#include <string>

#include "engine/ui/ImmediateGui.h"

namespace qm::game {

void FormationPicker::Setup() {
  chosen_ = 0;
  setUp_ = true;
}

void FormationPicker::Draw(engine::ImmediateGui& gui) {
  ++drawCount_;
  gui.Box("Formation");
  for (std::size_t i = 0; i < FORMATIONS.size(); ++i)
    if (gui.Button(FORMATIONS[i])) chosen_ = i;
  // Comes after the buttons, so a press shows in the same pass.
  gui.Label("Chosen: " + std::string(FORMATIONS[chosen_]));
}

}  // namespace qm::game
