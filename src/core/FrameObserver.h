#pragma once

#include <cstdint>

// Watches the main loop from outside the game (headless runs, traces, shots).
// Frames are counted from 0.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void beforeFrame(uint64_t frame) = 0;
    // False stops the loop after this frame.
    virtual bool afterFrame(uint64_t frame) = 0;
};
