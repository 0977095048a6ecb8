#pragma once
// Named axes and buttons read from the input settings file (assets/input.json):
//
//   {"format": "<product>-input", "version": 1,
//    "axes": [{"name": "Horizontal", "positive": ["D", "Right"], "negative": ["A", "Left"],
//              "sensitivity": 6, "gravity": 6, "snap": true},
//             {"name": "Mouse X", "mouse": "x", "scale": 0.1}],
//    "buttons": [{"name": "Fire", "keys": ["Space"], "mouseButtons": [0]}]}
//
// Key axes move towards their target (-1, 0 or 1) at `sensitivity` units per real second and
// fall back to 0 at `gravity` (0: at once); `snap` jumps to 0 first when the direction flips.
// Mouse axes read the mouse movement of the frame in pixels times `scale`.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Key.h"

namespace qm::engine {

struct AxisSetting {
  std::string name;
  std::vector<Key> positive;
  std::vector<Key> negative;
  float sensitivity = 0;  // units per real second; 0 = at once
  float gravity = 0;      // units per real second; 0 = at once
  bool snap = true;
  int mouseAxis = -1;  // 0 = x, 1 = y, -1 = keys
  float scale = 1;
};

struct ButtonSetting {
  std::string name;
  std::vector<Key> keys;
  std::vector<int> mouseButtons;
};

class InputSettings {
 public:
  std::vector<AxisSetting> axes;
  std::vector<ButtonSetting> buttons;

  // False, with error naming the file and what is wrong; the settings are left unchanged.
  // The file's format is "<productName>-input".
  bool Load(const std::filesystem::path& file, std::string_view productName, std::string& error);
  const AxisSetting* FindAxis(std::string_view name) const;
  const ButtonSetting* FindButton(std::string_view name) const;
};

}  // namespace qm::engine
