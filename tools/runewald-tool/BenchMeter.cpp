#include "BenchMeter.h"

#include <malloc.h>

// Debian's valgrind package brings the header; a build without it counts time.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_DUMP_STATS_AT(name)
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Instructions of an empty stretch: the client requests themselves. More than
// this means collection was on before the first start.
constexpr uint64_t emptyStretchLimit = 1000;

}  // namespace

// The marks the qemu plugin of tools/armcount recognises by their names. Each
// body differs, so that the compiler cannot fold them into one function (one
// address, one name); their calls cost a few instructions either way.
extern "C" {
volatile int runewaldCountMark;
__attribute__((noinline)) void runewaldCountOn() { runewaldCountMark = 1; }
__attribute__((noinline)) void runewaldCountOff() { runewaldCountMark = 2; }
__attribute__((noinline)) void runewaldCountReport() { runewaldCountMark = 3; }
}

bool BenchMeter::init(const std::string& callgrindOut, const std::string& countFile)
{
    countFile_ = countFile;
    if (!countFile_.empty()) {
        // A count left from an earlier run must not pass for the plugin's answer.
        int file = open(countFile_.c_str(), O_WRONLY | O_TRUNC);
        if (file >= 0)
            close(file);
        return checkEmptyStretch();
    }
    underCallgrind_ = RUNNING_ON_VALGRIND != 0;
    if (!underCallgrind_)
        return true;
    if (callgrindOut.empty()) {
        char directory[4096];
        if (!getcwd(directory, sizeof directory)) {
            fprintf(stderr, "runewald-tool bench: cannot read the current directory\n");
            return false;
        }
        dumpBase_ = std::string(directory) + "/callgrind.out." + std::to_string(getpid());
    } else {
        dumpBase_ = callgrindOut;
    }
    // Anything counted before now is dropped; then an empty stretch must count
    // next to nothing, or collection was not off between stretches.
    CALLGRIND_DUMP_STATS_AT("runewald-bench start");
    ++dumps_;
    uint64_t before = 0;
    if (!readDump(before))
        return false;
    return checkEmptyStretch();
}

bool BenchMeter::checkEmptyStretch()
{
    start();
    stop();
    uint64_t empty = take();
    if (failed_)
        return false;
    if (empty > emptyStretchLimit) {
        fprintf(stderr, "runewald-tool bench: %s\n",
                underCallgrind_ ? "callgrind collects outside the measured code; run it with "
                                  "--collect-atstart=no"
                                : "the counting plugin counts outside the measured code");
        return false;
    }
    return true;
}

void BenchMeter::start()
{
    if (!countFile_.empty()) {
        runewaldCountOn();
        return;
    }
    if (underCallgrind_) {
        CALLGRIND_TOGGLE_COLLECT;
        return;
    }
    started_ = std::chrono::steady_clock::now();
}

void BenchMeter::stop()
{
    if (!countFile_.empty()) {
        runewaldCountOff();
        return;
    }
    if (underCallgrind_) {
        CALLGRIND_TOGGLE_COLLECT;
        return;
    }
    auto now = std::chrono::steady_clock::now();
    elapsed_ += static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now - started_).count());
}

uint64_t BenchMeter::take()
{
    if (!countFile_.empty()) {
        uint64_t count = 0;
        if (!readCountFile(count)) {
            failed_ = true;
            return 0;
        }
        return count;
    }
    if (!underCallgrind_) {
        uint64_t count = elapsed_;
        elapsed_ = 0;
        return count;
    }
    // A dump writes the counts since the last one and starts them again at 0.
    CALLGRIND_DUMP_STATS_AT("runewald-bench");
    ++dumps_;
    uint64_t count = 0;
    if (!readDump(count)) {
        failed_ = true;
        return 0;
    }
    return count;
}

bool BenchMeter::readDump(uint64_t& count)
{
    std::string path = dumpBase_ + "." + std::to_string(dumps_);
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 8, "totals: ") == 0) {
            count = std::strtoull(line.c_str() + 8, nullptr, 10);
            in.close();
            // Only the sum is wanted; thousands of dumps would fill the directory.
            std::remove(path.c_str());
            return true;
        }
    }
    fprintf(stderr, "runewald-tool bench: no count in callgrind's dump '%s' (give bench "
                    "the --callgrind-out-file given to valgrind)\n", path.c_str());
    return false;
}

bool BenchMeter::readCountFile(uint64_t& count)
{
    runewaldCountReport();
    // The plugin writes one line at the file's start, each report over the last.
    char line[32] = {};
    int file = open(countFile_.c_str(), O_RDONLY);
    ssize_t length = file >= 0 ? pread(file, line, sizeof line - 1, 0) : -1;
    if (file >= 0)
        close(file);
    char* end = nullptr;
    if (length > 0)
        count = std::strtoull(line, &end, 10);
    if (length <= 0 || end == line || *end != '\n') {
        fprintf(stderr, "runewald-tool bench: no count in '%s' (run the bench under qemu-arm "
                        "-plugin armcount.so,out=FILE with the same FILE)\n",
                countFile_.c_str());
        return false;
    }
    // The next report must be a new one.
    if (truncate(countFile_.c_str(), 0) != 0) {
        fprintf(stderr, "runewald-tool bench: cannot empty '%s'\n", countFile_.c_str());
        return false;
    }
    return true;
}

uint64_t heapBytes()
{
    return static_cast<uint64_t>(mallinfo2().uordblks);
}
