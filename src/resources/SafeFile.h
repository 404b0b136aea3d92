#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// The file-system calls a safe save makes, each with the result and errno of
// its POSIX namesake. Tests derive from it to make one of them fail.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    // A new file for writing, never an existing one (O_CREAT | O_EXCL).
    virtual int createNew(const std::string& path, mode_t mode);
    virtual ssize_t write(int descriptor, const char* data, size_t size);
    // Flushes the file's data to the disk.
    virtual int sync(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int remove(const std::string& path);
};

// Writes a whole file so that nothing is lost when writing fails: the text goes
// to a new file beside the target, which is flushed to the disk and only then
// renamed over the target. Until commit succeeds the target stays exactly as it
// was, and a save that fails or is abandoned leaves no temporary file behind.
// Every failure writes one line naming the file and the reason to the standard
// error stream; after it every call returns false without a further message.
class SafeFile {
public:
    // calls: not owned; null uses the real file system.
    explicit SafeFile(FileCalls* calls = nullptr);
    // Abandons an uncommitted save.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Starts a save to fileName (relative to the working directory). A target
    // that is a symbolic link is saved where the link points; an existing target
    // that may not be written is refused.
    bool open(const std::string& fileName);
    bool writeLine(const std::string& text);
    bool write(const std::string& text);
    // Flushes, closes and renames: true when the target now holds the text.
    bool commit();
    // Closes and removes the temporary file; the target is left untouched.
    void abandon();

    // The temporary file while a save is open; empty otherwise.
    const std::string& temporaryName() const { return temporary_; }

private:
    bool fail(const char* what, int error);

    FileCalls defaultCalls_;
    FileCalls* calls_;
    std::string fileName_;  // as given, for messages
    std::string target_;    // where the text lands
    std::string temporary_;
    int descriptor_ = -1;
    bool failed_ = false;
};
