/*
 * Tests TextFile, which opens a path with a C stdio mode string, writes text and lines and closes,
 * reporting every problem only through its boolean results. Output must match the given text byte
 * for byte, and data still buffered at close must be checked for errors there.
 */
#include "resources/TextFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFileTest, WritesTextAndLinesExactly)
{
    ScratchDir scratch;
    TextFile file;
    ASSERT_TRUE(file.open("saved.xml", "w"));
    EXPECT_TRUE(file.writeLine("<?xml version=\"1.0\"?>"));
    EXPECT_TRUE(file.write("<level>\n"));
    EXPECT_TRUE(file.write(""));
    // An empty line is just the newline, which gives the blank line between <level> and </level>
    // below.
    EXPECT_TRUE(file.writeLine(""));
    EXPECT_TRUE(file.write("</level>"));
    EXPECT_TRUE(file.close());
    EXPECT_EQ(scratch.read("saved.xml"), "<?xml version=\"1.0\"?>\n<level>\n\n</level>");
}

TEST(TextFileTest, WriteModeTruncatesAndDestructionCloses)
{
    ScratchDir scratch;
    scratch.write("saved.xml", "a much longer old content");
    {
        TextFile file;
        ASSERT_TRUE(file.open("saved.xml", "w"));
        ASSERT_TRUE(file.write("new"));
    }
    EXPECT_EQ(scratch.read("saved.xml"), "new");
}

TEST(TextFileTest, ReopeningClosesTheFirstStream)
{
    ScratchDir scratch;
    TextFile file;
    ASSERT_TRUE(file.open("first.txt", "w"));
    ASSERT_TRUE(file.write("one"));
    ASSERT_TRUE(file.open("second.txt", "w"));
    // The first file's text is complete as soon as open is called again, before any explicit
    // close.
    EXPECT_EQ(scratch.read("first.txt"), "one");
    ASSERT_TRUE(file.write("two"));
    EXPECT_TRUE(file.close());
    EXPECT_EQ(scratch.read("second.txt"), "two");
}

TEST(TextFileTest, FailuresAreReportedThroughResultsOnly)
{
    ScratchDir scratch;
    // Capturing standard error proves that none of these failures prints anything.
    testing::internal::CaptureStderr();

    TextFile unopened;
    EXPECT_FALSE(unopened.write("text"));
    EXPECT_FALSE(unopened.writeLine("text"));

    // Without a mode the file is opened for reading, so it must exist.
    TextFile missing;
    EXPECT_FALSE(missing.open("absent.txt", nullptr));
    EXPECT_FALSE(missing.open("no-such-directory/file.txt", "w"));
    EXPECT_FALSE(missing.write("text"));

    scratch.write("present.txt", "kept");
    TextFile reading;
    ASSERT_TRUE(reading.open("present.txt", nullptr));
    EXPECT_FALSE(reading.write("text"));
    EXPECT_FALSE(reading.writeLine("text"));
    EXPECT_FALSE(reading.close());

    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(scratch.read("present.txt"), "kept");
}

TEST(TextFileTest, CloseReportsDataThatNeverReachedTheDisk)
{
    // /dev/full accepts the open and fails every write: the buffered text only
    // fails when it is flushed at close.
    TextFile full;
    ASSERT_TRUE(full.open("/dev/full", "w"));
    // The result is not checked: the short text can sit in the buffer, so the error may appear
    // only at close.
    full.write("short");
    EXPECT_FALSE(full.close());

    TextFile large;
    ASSERT_TRUE(large.open("/dev/full", "w"));
    // A megabyte cannot all wait in the buffer, so this write itself reaches /dev/full and fails.
    EXPECT_FALSE(large.write(std::string(1 << 20, 'x')));
    EXPECT_FALSE(large.close());
}

}  // namespace
