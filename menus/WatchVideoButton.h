#pragma once
// A stand-alone button of the menu that pays 300 Dollars for a rewarded video watched to the
// end, like the no-cash panel's video button.
#include "common/GameCommon.h"

namespace qm::game {

class WatchVideoButton : public Component {
  QM_COMPONENT(WatchVideoButton, Component)
 public:
  static void DescribeMethods(MethodTable& m);

  void OnClickVedio();

 private:
  void OnVideoClosed(bool finished);
};

}  // namespace qm::game
