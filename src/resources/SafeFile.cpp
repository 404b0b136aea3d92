#include "resources/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Temporary names tried before giving up when every one is taken.
constexpr int temporaryAttempts = 100;

// The directory part of a path, with its slash; empty for a bare name.
std::string directoryOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename durable too; a failure here leaves the new file in place,
// so it is not worth a message.
void syncDirectory(const std::string& target)
{
    std::string directory = directoryOf(target);
    int descriptor = ::open(directory.empty() ? "." : directory.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

}  // namespace

int FileCalls::createNew(const std::string& path, mode_t mode)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

ssize_t FileCalls::write(int descriptor, const char* data, size_t size)
{
    return ::write(descriptor, data, size);
}

int FileCalls::sync(int descriptor)
{
    return ::fsync(descriptor);
}

int FileCalls::close(int descriptor)
{
    return ::close(descriptor);
}

int FileCalls::rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str());
}

int FileCalls::remove(const std::string& path)
{
    return ::unlink(path.c_str());
}

SafeFile::SafeFile(FileCalls* calls) : calls_(calls ? calls : &defaultCalls_) {}

SafeFile::~SafeFile()
{
    abandon();
}

bool SafeFile::fail(const char* what, int error)
{
    if (!failed_ && fileName_.empty()) {
        fprintf(stderr, "Could not save: no file name\n");
    } else if (!failed_) {
        fprintf(stderr, "Could not save %s: %s: %s\n", fileName_.c_str(), what,
                strerror(error));
    }
    failed_ = true;
    abandon();
    return false;
}

bool SafeFile::open(const std::string& fileName)
{
    abandon();
    fileName_ = fileName;
    failed_ = false;
    if (fileName.empty()) {
        return fail("no file name", ENOENT);
    }
    target_ = fileName;
    struct stat status;
    if (::lstat(fileName.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        // Replacing the link by a file would leave the level it points at unsaved.
        char resolved[PATH_MAX];
        if (::realpath(fileName.c_str(), resolved) == nullptr) {
            return fail("cannot follow the link", errno);
        }
        target_ = resolved;
    }
    bool exists = ::stat(target_.c_str(), &status) == 0;
    // A rename could replace a file its owner made read-only.
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        return fail("the file may not be written", errno);
    }

    std::string prefix = directoryOf(target_) + "." + baseNameOf(target_) + ".saving-" +
                         std::to_string(static_cast<long>(::getpid())) + "-";
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        std::string candidate = prefix + std::to_string(attempt);
        // The umask decides a new file's permissions, as for any other new file.
        descriptor_ = calls_->createNew(candidate, 0666);
        if (descriptor_ >= 0) {
            temporary_ = candidate;
            break;
        }
        if (errno != EEXIST) {
            return fail("cannot create a file beside it", errno);
        }
    }
    if (descriptor_ < 0) {
        return fail("cannot create a file beside it", EEXIST);
    }
    if (exists) {
        // The saved file keeps the owner and permissions the old one had, as far
        // as this user may give them; the save goes on either way.
        if (::fchown(descriptor_, status.st_uid, status.st_gid) != 0) {
            errno = 0;
        }
        ::fchmod(descriptor_, status.st_mode & 07777);
    }
    return true;
}

bool SafeFile::write(const std::string& text)
{
    if (failed_ || descriptor_ < 0) {
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = calls_->write(descriptor_, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that makes no progress would loop for ever.
            return fail("writing failed", written < 0 ? errno : EIO);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool SafeFile::writeLine(const std::string& text)
{
    return write(text + "\n");
}

bool SafeFile::commit()
{
    if (failed_ || descriptor_ < 0) {
        return false;
    }
    if (calls_->sync(descriptor_) != 0) {
        return fail("flushing to the disk failed", errno);
    }
    int descriptor = descriptor_;
    descriptor_ = -1;
    if (calls_->close(descriptor) != 0) {
        return fail("closing failed", errno);
    }
    if (calls_->rename(temporary_, target_) != 0) {
        return fail("replacing the old file failed", errno);
    }
    temporary_.clear();
    syncDirectory(target_);
    return true;
}

void SafeFile::abandon()
{
    if (descriptor_ >= 0) {
        calls_->close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        calls_->remove(temporary_);
        temporary_.clear();
    }
}
