#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include <cstdlib>

class Level;

// A set of held actions: bit i stands for playControls[i].
using HeldActions = uint8_t;

// Bits of the actions the search uses (turning the ring back is left alone:
// casting turns it too).
constexpr HeldActions heldClimbUp = 1u << 0;
constexpr HeldActions heldClimbDown = 1u << 1;
constexpr HeldActions heldLeft = 1u << 2;
constexpr HeldActions heldRight = 1u << 3;
constexpr HeldActions heldAttack = 1u << 5;
constexpr HeldActions heldJump = 1u << 6;

// One frame of play as the level frame runs it with these actions held: the
// actions reach the player (unless it is dying) in the game's own order, then
// the level updates.
void playFrame(Level& level, HeldActions held);

struct SolveLimits {
    double seconds = 60.0;  // of searching; the wall clock only ends a search
    // States made at most (a few dozen bytes each), which bounds the memory
    // with the held snapshots.
    size_t maximumStates = 4000000;
    // Snapshots held at most: of the states expanded last. Any other state is
    // played again from the nearest state above it that holds one.
    size_t maximumSnapshots = getenv("MAX_SNAP") ? atoi(getenv("MAX_SNAP")) : 3000;
};

struct SolveResult {
    bool found = false;
    std::vector<HeldActions> frames;  // what is held in each frame, to the finish
    uint64_t states = 0;              // states reached and kept
    double seconds = 0.0;
};

// Searches held actions from the level's current state until its player has
// "Finished level", never dying or losing a life. Best-first over snapshots of
// the real play: macro steps of a few frames, duplicates folded by quantised
// state, guided by a walk over the tile grid to the nearest finish that knows
// roughly how high a jump goes; casting where an enemy is near. Leaves the
// level in some state of the search.
SolveResult solveLevel(Level& level, const SolveLimits& limits);
