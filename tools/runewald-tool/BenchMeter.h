#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Counts the work of measured stretches of code. Under valgrind's callgrind
// (started with --collect-atstart=no) it counts executed instructions, which do
// not depend on what else the machine is doing; so it does under qemu's user
// mode with the plugin of tools/armcount, which writes its counts to a file;
// elsewhere it falls back to nanoseconds of a steady clock.
class BenchMeter {
public:
    // callgrindOut: the --callgrind-out-file given to valgrind, whose numbered
    // dumps this meter reads; empty means valgrind's default name in the current
    // directory. False after a message when callgrind's counts cannot be read
    // (or collection was already on at the start). countFile, when not empty,
    // is the file the qemu plugin writes (its out=FILE): the stretches are then
    // counted by it, and false means that it does not answer.
    bool init(const std::string& callgrindOut, const std::string& countFile = "");

    bool countsInstructions() const { return underCallgrind_ || !countFile_.empty(); }
    const char* unit() const { return countsInstructions() ? "instructions" : "ns"; }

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
    // Has the plugin write its count and reads it.
    bool readCountFile(uint64_t& count);
    bool checkEmptyStretch();

    bool underCallgrind_ = false;
    bool failed_ = false;
    std::string dumpBase_;
    std::string countFile_;
    int dumps_ = 0;
    uint64_t elapsed_ = 0;
    std::chrono::steady_clock::time_point started_;
};

// Heap bytes in use, malloc's own bookkeeping included (0 where another
// allocator, such as a sanitizer's, stands in for malloc).
uint64_t heapBytes();
