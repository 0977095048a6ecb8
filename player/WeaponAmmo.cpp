/*
 * Moves rounds from reserve to clip by integer arithmetic without creating any: clip 4 of 30 with
 * 10 in reserve becomes 14 and 0.
 */
#include "player/WeaponAmmo.h"

namespace qm::game {

Loaded WholeClipReload(int clip, int reserve, int clipSize) {
  int needed = clipSize - clip;
  if (needed <= 0) return {clip, reserve};
  if (reserve >= needed) return {clipSize, reserve - needed};
  return {clip + reserve, 0};
}

int PartReloadStep(int needed, int reserve, int partSize) {
  if (needed >= partSize && reserve >= partSize) return partSize;
  if (reserve >= needed) return needed;
  return reserve;
}

}  // namespace qm::game
