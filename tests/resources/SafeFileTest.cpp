/*
 * Tests SafeFile's save sequence of open, write and commit. Each save runs against the real file
 * system or against a FileCalls subclass that fails one chosen call, shortens writes or makes no
 * progress. Each test starts from a scratch directory whose levels/level1.xml holds oldText. It
 * then checks the target's content, the exact names left in the directory and the single line
 * printed to standard error. The save helper chains the steps with &&, so the first failing step
 * ends the save and later steps are never called. Paths are relative while entries() reads through
 * dir.path(), so the scratch directory must also be the working directory.
 */
#include "resources/SafeFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The two texts differ, so a content check shows which version is on disk after a save.
const std::string oldText = "<level>old work</level>\n";
const std::string newText = "<level>new work, a little longer</level>\n";

// The file-system call at which a save is interrupted.
enum class Step { Create, Write, Sync, Close, Rename };

// The real file system, except that one step fails with the given errno.
class FailingCalls : public FileCalls {
public:
    // Only the call matching step fails; every other call goes to the real file system, so a save
    // proceeds normally up to the chosen step.
    FailingCalls(Step step, int error) : step_(step), error_(error) {}

    int createNew(const std::string& path, mode_t mode) override
    {
        return failing(Step::Create) ? -1 : FileCalls::createNew(path, mode);
    }
    // With Step::Write, the first call writes half of size for real and returns that short count.
    // Each later call returns -1 with errno set, so the temporary file holds partial text when the
    // save gives up.
    ssize_t write(int descriptor, const char* data, size_t size) override
    {
        // Half the text arrives before the disk is full.
        if (failing(Step::Write) && writes_++ > 0)
            return -1;
        return FileCalls::write(descriptor, data, step_ == Step::Write ? size / 2 : size);
    }
    int sync(int descriptor) override
    {
        return failing(Step::Sync) ? -1 : FileCalls::sync(descriptor);
    }
    int close(int descriptor) override
    {
        // A failing close still releases the descriptor, as close(2) does.
        int result = FileCalls::close(descriptor);
        return failing(Step::Close) ? -1 : result;
    }
    int rename(const std::string& from, const std::string& to) override
    {
        return failing(Step::Rename) ? -1 : FileCalls::rename(from, to);
    }

private:
    // Sets errno before reporting the failure so that SafeFile's message ends with the text for
    // the injected error, such as No space left on device for ENOSPC.
    bool failing(Step step)
    {
        if (step != step_)
            return false;
        errno = error_;
        return true;
    }

    Step step_;
    int error_;
    // Counts write calls made while Write is the failing step; with any other step it stays 0.
    int writes_ = 0;
};

// Delivers at most one byte per write, as a slow pipe or a signal might.
class TrickleCalls : public FileCalls {
public:
    // Returns after one byte, or zero bytes for an empty request. A save of the declaration line
    // and newText therefore succeeds only if SafeFile keeps writing the remainder until every byte
    // is out.
    ssize_t write(int descriptor, const char* data, size_t size) override
    {
        return FileCalls::write(descriptor, data, size > 0 ? 1 : 0);
    }
};

// A write that makes no progress and reports no error.
class StuckCalls : public FileCalls {
public:
    // Returns 0 without setting errno; AWriteThatMakesNoProgressFails expects SafeFile to report
    // this as an Input/output error instead of retrying.
    ssize_t write(int, const char*, size_t) override { return 0; }
};

class SafeFileTest : public testing::Test {
protected:
    // Every test begins with the same old level file, which the checks below compare against.
    void SetUp() override { dir.write("levels/level1.xml", oldText); }

    // The names in a directory of the scratch directory.
    std::set<std::string> entries(const std::string& relative = "levels")
    {
        std::set<std::string> names;
        // directory_iterator skips . and .., so the set holds only real names, and any leftover
        // temporary file appears as an extra entry.
        for (const auto& entry : fs::directory_iterator(fs::path(dir.path()) / relative))
            names.insert(entry.path().filename().string());
        return names;
    }

    // A whole save as the editor makes it.
    static bool save(SafeFile& file, const std::string& name, const std::string& text)
    {
        // The declaration goes through writeLine, which adds the newline seen in the expected
        // contents, and the text goes through write.
        return file.open(name) && file.writeLine("<?xml version=\"1.0\"?>") && file.write(text) &&
               file.commit();
    }

    // Both checks are needed: the content shows the old file was not replaced, and the listing
    // shows no temporary file was left beside it.
    void expectOldFileAlone()
    {
        EXPECT_EQ(dir.read("levels/level1.xml"), oldText);
        EXPECT_EQ(entries(), std::set<std::string>{"level1.xml"});
    }

    ScratchDir dir;
};

TEST_F(SafeFileTest, ASaveReplacesTheFileAndLeavesNothingElse)
{
    // A distinctive mode lets the check below tell whether the replacement took over the old
    // file's permissions.
    ASSERT_EQ(chmod("levels/level1.xml", 0640), 0);
    // Only the superuser may give a file away; then the saved file is given back.
    bool givenAway = geteuid() == 0 && chown("levels/level1.xml", 65534, 65534) == 0;
    SafeFile file;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(save(file, "levels/level1.xml", newText));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dir.read("levels/level1.xml"), "<?xml version=\"1.0\"?>\n" + newText);
    // Only one name remains, so the temporary file was renamed onto the target rather than left
    // behind.
    EXPECT_EQ(entries(), std::set<std::string>{"level1.xml"});
    struct stat status;
    ASSERT_EQ(stat("levels/level1.xml", &status), 0);
    // Masking with 07777 drops the file-type bits of st_mode and keeps the permission, setuid,
    // setgid and sticky bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the saved file keeps the old permissions";
    // Ownership is checked only when the chown above succeeded; otherwise the file still belongs
    // to the test's own user.
    if (givenAway) {
        EXPECT_EQ(status.st_uid, 65534u);
        EXPECT_EQ(status.st_gid, 65534u);
    }
}

TEST_F(SafeFileTest, ANewFileIsCreatedInTheWorkingDirectory)
{
    SafeFile file;
    ASSERT_TRUE(save(file, "fresh.xml", newText));
    EXPECT_EQ(dir.read("fresh.xml"), "<?xml version=\"1.0\"?>\n" + newText);
    // Lists the scratch directory itself: the new file lands beside levels, and no temporary name
    // is left.
    EXPECT_EQ(entries("."), (std::set<std::string>{"fresh.xml", "levels"}));
}

TEST_F(SafeFileTest, AnInterruptedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    struct Case {
        Step step;
        int error;
        const char* message;
    };
    const Case cases[] = {
        {Step::Create, EACCES,
         "Could not save levels/level1.xml: cannot create a file beside it: Permission denied\n"},
        {Step::Write, ENOSPC,
         "Could not save levels/level1.xml: writing failed: No space left on device\n"},
        {Step::Sync, EIO,
         "Could not save levels/level1.xml: flushing to the disk failed: Input/output error\n"},
        {Step::Close, EIO, "Could not save levels/level1.xml: closing failed: Input/output error\n"},
        {Step::Rename, EXDEV,
         "Could not save levels/level1.xml: replacing the old file failed: Invalid cross-device "
         "link\n"},
    };
    // All cases share one fixture, so each must leave levels exactly as it found it for the next
    // case's checks to hold. Each message has the form Could not save, then the name, the failed
    // step and the errno text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        FailingCalls calls(c.step, c.error);
        testing::internal::CaptureStderr();
        {
            SafeFile file(&calls);
            EXPECT_FALSE(save(file, "levels/level1.xml", newText));
            // Nothing more is written once the save has failed.
            EXPECT_FALSE(file.write("more"));
            EXPECT_FALSE(file.commit());
        }
        // Exactly one line is expected, so the write and commit after the failure must stay
        // silent.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        expectOldFileAlone();
    }
}

TEST_F(SafeFileTest, AnAbandonedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    {
        SafeFile file;
        ASSERT_TRUE(file.open("levels/level1.xml"));
        ASSERT_TRUE(file.write(newText));
        EXPECT_EQ(entries().size(), 2u) << "the text goes to a file beside the old one";
        // The temporary name is in the target's directory, levels, which keeps the final rename
        // within one file system. A rename across file systems fails with EXDEV, which is the
        // error the Rename case above injects.
        EXPECT_EQ(fs::path(file.temporaryName()).parent_path(), "levels");
    }
    // Destroying the SafeFile without a commit removes the temporary file and keeps the old text.
    expectOldFileAlone();
}

TEST_F(SafeFileTest, ShortWritesStillWriteEverything)
{
    // Each write call moves a single byte, so the whole save takes one call per byte.
    TrickleCalls calls;
    SafeFile file(&calls);
    ASSERT_TRUE(save(file, "levels/level1.xml", newText));
    EXPECT_EQ(dir.read("levels/level1.xml"), "<?xml version=\"1.0\"?>\n" + newText);
}

TEST_F(SafeFileTest, AWriteThatMakesNoProgressFails)
{
    StuckCalls calls;
    SafeFile file(&calls);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(save(file, "levels/level1.xml", newText));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not save levels/level1.xml: writing failed: Input/output error\n");
    expectOldFileAlone();
}

TEST_F(SafeFileTest, RealFailuresLeaveEverythingAsItWas)
{
    struct Case {
        const char* name;
        std::string message;
    };
    // A directory with a file's name: the temporary file can still be created beside it, but
    // renaming a file onto a directory fails with EISDIR.
    fs::create_directories("levels/folder.xml");
    const Case cases[] = {
        {"missing/level1.xml",
         "Could not save missing/level1.xml: cannot create a file beside it: No such file or "
         "directory\n"},
        {"levels/folder.xml",
         "Could not save levels/folder.xml: replacing the old file failed: Is a directory\n"},
        {"", "Could not save: no file name\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SafeFile file;
        testing::internal::CaptureStderr();
        // The empty name fails before anything is created, with a message that carries no name.
        EXPECT_FALSE(save(file, c.name, newText));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
    EXPECT_EQ(dir.read("levels/level1.xml"), oldText);
    // The temporary file from the failed rename was removed, so only the two original names
    // remain.
    EXPECT_EQ(entries(), (std::set<std::string>{"folder.xml", "level1.xml"}));
    EXPECT_TRUE(fs::is_empty("levels/folder.xml"));
    // The missing directory was not created, and nothing was left in the scratch directory itself.
    EXPECT_EQ(entries("."), std::set<std::string>{"levels"});
}

TEST_F(SafeFileTest, AFullDiskLeavesTheOldFile)
{
    // The file-size limit makes the real write fail part way, as a full disk does.
    testing::internal::CaptureStderr();
    // The child ignores SIGXFSZ, whose default action would end it, so exceeding the limit shows
    // up as a write failing with EFBIG, the File too large text. Return 2 marks a failed
    // setrlimit, 1 a refused save and 0 a save that went through.
    int result = runInChild([] {
        signal(SIGXFSZ, SIG_IGN);
        // Room for the message on the captured error stream, not for the level.
        struct rlimit limit = {1024, 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        SafeFile file;
        // 65536 bytes is far beyond the 1024-byte limit, so the write stops part way through the
        // temporary file.
        return save(file, "levels/level1.xml", std::string(65536, 'x')) ? 0 : 1;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not save levels/level1.xml: writing failed: File too large\n");
    // The partly written temporary file is removed and the old text stays.
    expectOldFileAlone();
}

TEST_F(SafeFileTest, AnUnwritableDirectoryOrFileIsRefused)
{
    if (std::string why = whyNoUnprivilegedChild(); !why.empty())
        GTEST_SKIP() << why;
    // The child may be an unprivileged user: it must reach the directory.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // Anyone may write the old file itself, so the only obstacle in the first save is the
    // directory.
    ASSERT_EQ(chmod("levels/level1.xml", 0666), 0);
    dir.write("levels/locked.xml", oldText);
    ASSERT_EQ(chmod("levels/locked.xml", 0444), 0);
    // Without write permission on levels no new name can be created there, so the save fails at
    // the create step.
    ASSERT_EQ(chmod("levels", 0555), 0);

    testing::internal::CaptureStderr();
    int result = runInChild(
        [] {
            SafeFile file;
            return save(file, "levels/level1.xml", newText) ? 0 : 1;
        },
        true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not save levels/level1.xml: cannot create a file beside it: Permission "
              "denied\n");

    // With the directory writable again, the second save can create its temporary file. Its
    // refusal comes only from locked.xml being read-only: SafeFile checks the target's own
    // permission even though a rename would need only the directory.
    ASSERT_EQ(chmod("levels", 0755), 0);
    testing::internal::CaptureStderr();
    result = runInChild(
        [] {
            SafeFile file;
            return save(file, "levels/locked.xml", newText) ? 0 : 1;
        },
        true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not save levels/locked.xml: the file may not be written: Permission denied\n");

    // Neither refusal changed a file or left a temporary name.
    EXPECT_EQ(dir.read("levels/level1.xml"), oldText);
    EXPECT_EQ(dir.read("levels/locked.xml"), oldText);
    EXPECT_EQ(entries(), (std::set<std::string>{"level1.xml", "locked.xml"}));
}

TEST_F(SafeFileTest, ALinkIsSavedThroughAndStaysALink)
{
    // mine.xml sits in the scratch directory and points at the level file through a relative path.
    ASSERT_EQ(symlink("levels/level1.xml", "mine.xml"), 0);
    SafeFile file;
    ASSERT_TRUE(save(file, "mine.xml", newText));
    // The link itself was not replaced by the renamed file. The new text reached the file it
    // points to, with nothing else left in levels.
    EXPECT_TRUE(fs::is_symlink("mine.xml"));
    EXPECT_EQ(dir.read("levels/level1.xml"), "<?xml version=\"1.0\"?>\n" + newText);
    EXPECT_EQ(entries(), std::set<std::string>{"level1.xml"});
}

}  // namespace
