#include "resources/TextFile.h"

TextFile::~TextFile() { close(); }

bool TextFile::open(const std::string& fileName, const char* mode)
{
    close();
    stream_ = std::fopen(fileName.c_str(), mode ? mode : "r");
    return stream_ != nullptr;
}

bool TextFile::writeLine(const std::string& text)
{
    return write(text) && std::fputc('\n', stream_) != EOF;
}

bool TextFile::write(const std::string& text)
{
    if (!stream_) {
        return false;
    }
    return std::fwrite(text.data(), 1, text.size(), stream_) == text.size();
}

bool TextFile::close()
{
    if (!stream_) {
        return true;
    }
    // A buffered write can fail only when the data is flushed, so the error
    // flag and fclose's own result together tell whether everything arrived.
    bool clean = !std::ferror(stream_);
    if (std::fclose(stream_) != 0) {
        clean = false;
    }
    stream_ = nullptr;
    return clean;
}
