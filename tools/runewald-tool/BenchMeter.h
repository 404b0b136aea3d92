#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Counts the work of measured stretches of code. Under valgrind's callgrind
// (started with --collect-atstart=no) it counts executed instructions, which do
// not depend on what else the machine is doing; elsewhere it falls back to
// nanoseconds of a steady clock.
class BenchMeter {
public:
    // callgrindOut: the --callgrind-out-file given to valgrind, whose numbered
    // dumps this meter reads; empty means valgrind's default name in the current
    // directory. False after a message when callgrind's counts cannot be read
    // (or collection was already on at the start).
    bool init(const std::string& callgrindOut);

    bool countsInstructions() const { return underCallgrind_; }
    const char* unit() const { return underCallgrind_ ? "instructions" : "ns"; }

    // The measured stretch runs between start and stop; stretches add up until
    // take hands out their sum (0 after a failure, which has its message and
    // makes failed true).
    void start();
    void stop();
    uint64_t take();
    bool failed() const { return failed_; }

private:
    // Reads and removes callgrind's latest dump.
    bool readDump(uint64_t& count);

    bool underCallgrind_ = false;
    bool failed_ = false;
    std::string dumpBase_;
    int dumps_ = 0;
    uint64_t elapsed_ = 0;
    std::chrono::steady_clock::time_point started_;
};
