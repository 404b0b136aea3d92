#pragma once

#include <cstdio>
#include <string>

// A standard-I/O stream for writing saved files.
class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool open(const std::string& fileName, const char* mode = "r");
    bool writeLine(const std::string& text);
    bool write(const std::string& text);
    // True when the stream was closed without a write error.
    bool close();

private:
    FILE* stream_ = nullptr;
};
