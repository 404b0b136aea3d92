#pragma once

#include <cstdint>

// The parts of a level frame that a measurement may want to single out.
enum class LevelFramePart {
    Update,  // the level's update: activation, sub-steps, camera
    Draw,    // the level's picture with the HUD and its texts
};

// Watches the main loop from outside the game (headless runs, traces, shots).
// Frames are counted from 0.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void beforeFrame(uint64_t frame) = 0;
    // False stops the loop after this frame.
    virtual bool afterFrame(uint64_t frame) = 0;
    // Right before and right after a part of a level frame (benchmarks).
    virtual void beforePart(LevelFramePart) {}
    virtual void afterPart(LevelFramePart) {}
};
