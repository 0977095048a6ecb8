#pragma once
// The arithmetic of a weapon's clip and reserve, owned by its WeaponBehaviour: what a reload
// moves from the reserve into the clip, whole or one part (a shotgun shell) at a time.
namespace qm::game {

struct Loaded {
  int clip;
  int reserve;
};

// The clip and the reserve after a whole-clip reload of clip from reserve, clipSize rounds.
Loaded WholeClipReload(int clip, int reserve, int clipSize);
// The rounds one step of a part-by-part reload loads: a part of partSize when the clip needs at
// least that and the reserve has it, else what the clip needs if the reserve covers it, else
// what is left of the reserve.
int PartReloadStep(int needed, int reserve, int partSize);

}  // namespace qm::game
