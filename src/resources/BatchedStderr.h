#pragma once

#include <memory>

// While it lives, the standard error stream is fully buffered: a load that
// writes thousands of diagnostic lines then makes a few writes instead of one
// system call per line. The stream goes back to unbuffered (as the program
// starts it) when it ends, on every return path, after writing out what it
// holds. Every writer of stderr in the process, libraries included, goes
// through the same stdio stream, so the lines keep their order; nothing may
// write to stdout while one lives, or its lines could overtake these.
class BatchedStderr {
public:
    BatchedStderr();
    ~BatchedStderr();
    BatchedStderr(const BatchedStderr&) = delete;
    BatchedStderr& operator=(const BatchedStderr&) = delete;

private:
    std::unique_ptr<char[]> buffer_;
};
