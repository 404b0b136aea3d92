#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
    // States made at most; each is a record of a few dozen bytes.
    size_t maximumStates = 3000000;
    // Heap bytes the held snapshots may take; beyond, states are played again
    // from further up instead. Only the time depends on it, not the way found.
    uint64_t snapshotBytes = uint64_t{512} << 20;
};

struct SolveResult {
    bool found = false;
    std::vector<HeldActions> frames;  // what is held in each frame, to the finish
    uint64_t states = 0;              // states reached and kept
    // Steps played again to put back states whose snapshot had been let go.
    uint64_t replayedSteps = 0;
    uint64_t snapshots = 0;  // held at most at once
    double seconds = 0.0;
    // Whether any open cells lead from the start to a finish at all.
    bool finishInReach = false;
    // Where the search came nearest to a finish, by its estimate of the frames
    // still to go: for a designer asking where a level cannot be passed.
    double nearest = 0.0;
    double nearestX = 0.0;  // the player's place there, world units
    double nearestY = 0.0;
    int32_t nearestFrame = 0;
};

// Searches held actions from the level's current state until its player has
// "Finished level", never dying or losing a life. Best-first over snapshots of
// the real play: macro steps of a few frames, duplicates folded by quantised
// state and a bound on the states in each cell, guided by a walk over the tile
// grid to the nearest finish that knows roughly how high a jump goes and where
// platforms go; casting where an enemy is near. Leaves the level in some state
// of the search.
SolveResult solveLevel(Level& level, const SolveLimits& limits);

// "no way to the finish found in 60.0 seconds (N states explored); nearest at
// x X, y Y after F frames, about E frames from a finish" (or "; no open cells
// lead to a finish"), for a search that found none.
std::string noWayMessage(const SolveResult& result);
