#include "resources/BatchedStderr.h"

#include <cstdio>

namespace {
// A big level's load writes a few hundred kilobytes: a handful of writes.
constexpr size_t bufferBytes = 64 * 1024;
}  // namespace

// The stream is emptied before its buffer changes: glibc and musl both take a
// new buffer then, with nothing held that could be lost or reordered.
BatchedStderr::BatchedStderr() : buffer_(new char[bufferBytes])
{
    std::fflush(stderr);
    std::setvbuf(stderr, buffer_.get(), _IOFBF, bufferBytes);
}

BatchedStderr::~BatchedStderr()
{
    // A flush that fails (a full disk, a closed descriptor) drops what it held,
    // as the unbuffered stream would have dropped those lines, and leaves the
    // stream empty, so that it lets the buffer go. Should it still refuse, it
    // keeps the buffer, which then must never be freed.
    std::fflush(stderr);
    if (std::setvbuf(stderr, nullptr, _IONBF, 0) != 0)
        static_cast<void>(buffer_.release());
}
