#pragma once
// A small immediate-mode picker of squad formations: a box with one button per formation and
// a label naming the chosen one. FormationGUIHost owns one and draws it once per GUI pass.
#include <array>
#include <string_view>

namespace qm::engine {
class ImmediateGui;
}

namespace qm::game {

class FormationPicker {
 public:
  static constexpr std::array<std::string_view, 4> FORMATIONS{"Line", "Column", "Wedge", "Circle"};

  // Back to the first formation.
  void Setup();
  void Draw(engine::ImmediateGui& gui);

  std::string_view chosen() const { return FORMATIONS[chosen_]; }
  bool setUp() const { return setUp_; }
  int drawCount() const { return drawCount_; }

 private:
  std::size_t chosen_ = 0;
  bool setUp_ = false;
  int drawCount_ = 0;
};

}  // namespace qm::game
