#pragma once
// Every physics layer the game uses, by name, and the masks its casts and queries take. Scene
// files carry the numbers (an object's "layer"), so a number here never changes without every
// scene that uses it. What layers 2, 8 and 10 hold is up to the scenes: the game fixes only how
// they touch the others.
#include <cstdint>

#include "engine/physics/PhysicsTypes.h"

namespace qm::engine {
class PhysicsWorld;
}

namespace qm::game::layer {

inline constexpr int WORLD = 0;              // world objects
inline constexpr int TRANSPARENT_WORLD = 1;  // world objects seen through
inline constexpr int SCENE_2 = 2;            // the scenes' own; pass-through bodies ignore it
inline constexpr int PASS_THROUGH = 8;       // touches neither the player nor what is near him
inline constexpr int NO_MARKS = 9;           // shots leave no bullet marks on it
inline constexpr int SCENE_10 = 10;          // the scenes' own; NPCs see and shoot it
inline constexpr int PLAYER = 11;            // the player's body
inline constexpr int SHELL_CASINGS = 12;
inline constexpr int CHARACTERS = 13;            // NPCs and their body-part colliders
inline constexpr int SCREEN_FADE = 14;           // the full-screen fade overlay
inline constexpr int BELOW_WATER_EXCLUDED = 18;  // not met by a shot's second cast below water
inline constexpr int PLAYER_LEAN = 20;           // the player's lean collider

constexpr std::uint32_t Bit(int layer) {
  return engine::LayerBit(layer);
}

// What the player's own casts see (the motor's ground and ceiling probes, the camera's clip):
// everything but the player, his lean collider and shell casings.
inline constexpr std::uint32_t PLAYER_CLIP_MASK =
    ~(Bit(PLAYER) | Bit(SHELL_CASINGS) | Bit(PLAYER_LEAN));
// What a player's shot may hit unless the weapon's scene says otherwise: the player's casts'
// mask without the screen fade.
inline constexpr std::uint32_t DEFAULT_BULLET_MASK = PLAYER_CLIP_MASK & ~Bit(SCREEN_FADE);
// What an NPC's sight ray and shots meet.
inline constexpr std::uint32_t NPC_SEARCH_MASK =
    Bit(WORLD) | Bit(SCENE_10) | Bit(PLAYER) | Bit(CHARACTERS) | Bit(PLAYER_LEAN);
// What a squad soldier's bullet meets: all but shell casings, the screen fade and the player's
// lean collider (only the player's body, tagged "Player", is hurt by it).
inline constexpr std::uint32_t SOLDIER_BULLET_MASK =
    ~(Bit(SHELL_CASINGS) | Bit(SCREEN_FADE) | Bit(PLAYER_LEAN));
// What stops the sight line from an explosive to what its blast would reach: every layer but
// the scenes' own layer 2.
inline constexpr std::uint32_t BLAST_SIGHT_MASK = ~Bit(SCENE_2);
// What a dying NPC's push probes.
inline constexpr std::uint32_t CHARACTER_MASK = Bit(CHARACTERS);

// The masks as the int fields that scenes may override carry them.
constexpr int AsField(std::uint32_t mask) {
  return static_cast<int>(mask);
}

// Turns off the contacts the game never wants, on the scene's physics world: the player and
// shell casings, casings among themselves, and pass-through bodies with the player, casings,
// characters and layers 2 and 10. The player sets it when it is created.
void SetGameLayerMatrix(engine::PhysicsWorld& physics);

}  // namespace qm::game::layer
