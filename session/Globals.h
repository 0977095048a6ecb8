#pragma once
// The little game state that must survive a scene change without being saved: which campaign
// level is being played, the run of failed levels and two flags of the fire and grenade
// controls. Class-level on purpose (the main menu writes it, the gameplay scene reads it); it
// starts with the values below when the program starts.
namespace qm::game {

struct Globals {
  static inline int currentLevelNumber = 1;  // 1-based campaign level
  static inline bool isFlashSelected = false;
  static inline int levelsFailedOnTrot = 0;
  static inline bool canShoot = false;

  // Back to the program-start values (tests and a fresh headless run).
  static void Reset() {
    currentLevelNumber = 1;
    isFlashSelected = false;
    levelsFailedOnTrot = 0;
    canShoot = false;
  }
};

}  // namespace qm::game
