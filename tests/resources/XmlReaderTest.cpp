/*
 * Tests XmlReader, a cursor over one parsed XML document. After open checks the root name, the
 * cursor stands on the root's first child. find moves it to the next element of a name at the
 * current depth, and enter and leave step into the current element's children and back. rewind
 * restarts the depth, and text, attribute and count read at the cursor without moving it. A failed
 * open prints one line and leaves a reader on which every query fails or returns nothing. The
 * later tests build documents with type declarations to check that no outside file is read and
 * that entity expansion stops at about a megabyte.
 */
#include "resources/XmlReader.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class XmlReaderTest : public testing::Test {
protected:
    // Writes the document and opens it, expecting success without messages.
    void openDocument(const std::string& content, const std::string& root = "game")
    {
        scratch_.write("file.xml", content);
        testing::internal::CaptureStderr();
        bool opened = reader_.open("file.xml", root);
        std::string messages = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened) << messages;
        EXPECT_EQ(messages, "");
    }

    ScratchDir scratch_;
    XmlReader reader_;
};

// The indentation puts white-space text between elements, so the cursor starts on text rather than
// on the first level.
const char* const indentedLevels =
    "<game>\n"
    "  <level>one</level>\n"
    "  <menu>m</menu>\n"
    "  <level>two</level>\n"
    "</game>\n";

TEST_F(XmlReaderTest, RepeatedFindVisitsEveryMatchThenStaysOnTheLast)
{
    openDocument(indentedLevels);
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "one");
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "two");
    // Past the last match, find fails and leaves the cursor where it was, so text still reads two.
    EXPECT_FALSE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "two");
    EXPECT_FALSE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "two");
}

TEST_F(XmlReaderTest, ElementsOfDifferentNamesAreFoundInAnyOrder)
{
    openDocument(indentedLevels);
    ASSERT_TRUE(reader_.find("menu"));
    EXPECT_EQ(reader_.text(), "m");
    // Another name searches the whole depth again, so "one" before "menu" is found.
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "one");
    ASSERT_TRUE(reader_.find("menu"));
    EXPECT_EQ(reader_.text(), "m");
}

TEST_F(XmlReaderTest, FailedFindKeepsTheCursor)
{
    openDocument(indentedLevels);
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_FALSE(reader_.find("missing"));
    EXPECT_EQ(reader_.text(), "one");
    // Still standing on the first level, so the same name goes on after it.
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "two");
}

TEST_F(XmlReaderTest, CompactFileFindsTheFirstElementToo)
{
    openDocument("<game><level>a</level><level>b</level></game>");
    // With no white space, the root's first child is the level element itself, so find must test
    // the node it starts on as well as those after it.
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "a");
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "b");
    EXPECT_FALSE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "b");

    // rewind goes back to the start of the depth, so the next find returns the first level again.
    reader_.rewind();
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "a");
}

TEST_F(XmlReaderTest, CountGivesTheElementsOfANameAtTheDepthAndKeepsTheCursor)
{
    openDocument("<game><level>one</level><menu><level>inner</level></menu>"
                 "<!-- level --><level>two</level></game>");
    ASSERT_TRUE(reader_.find("level"));
    // Only elements of the current depth count: not the nested one, not the comment.
    EXPECT_EQ(reader_.count("level"), 2u);
    EXPECT_EQ(reader_.count("menu"), 1u);
    EXPECT_EQ(reader_.count("rune"), 0u);
    // The cursor is still on the first level, so the next find goes on after it.
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "two");
    ASSERT_TRUE(reader_.find("menu"));
    // Inside menu the count covers that element's children, where the one nested level is.
    ASSERT_TRUE(reader_.enter());
    EXPECT_EQ(reader_.count("level"), 1u);
    reader_.leave();
}

TEST_F(XmlReaderTest, RewindStartsTheDepthAgain)
{
    openDocument(indentedLevels);
    ASSERT_TRUE(reader_.find("level"));
    ASSERT_TRUE(reader_.find("level"));
    reader_.rewind();
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "one");
}

TEST_F(XmlReaderTest, TextIsTrimmedOrNone)
{
    openDocument(
        "<game>\n"
        "  <word> \t\r\n hello world \n\t\r </word>\n"
        "  <spaces>  \n\t </spaces>\n"
        "  <empty></empty>\n"
        "  <closed/>\n"
        "  <parent><child>inner</child></parent>\n"
        "  <entity>a &amp; b &lt;c&gt;</entity>\n"
        "  <cdata><![CDATA[ <raw> ]]></cdata>\n"
        "  <mixed> x <child/> y </mixed>\n"
        "</game>\n");
    struct Case {
        const char* element;
        std::optional<std::string> text;
    };
    // Text is trimmed of spaces, tabs and line breaks, and all-white text gives an empty string.
    // An element with no text child, or with only element children, gives none. Entity references
    // and CDATA are decoded. Mixed content joins its text pieces around the child: " x " and " y "
    // make " x  y ", trimmed to x  y.
    const Case cases[] = {
        {"word", "hello world"},
        {"spaces", ""},
        {"empty", std::nullopt},
        {"closed", std::nullopt},
        {"parent", std::nullopt},
        {"entity", "a & b <c>"},
        {"cdata", "<raw>"},
        {"mixed", "x  y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        ASSERT_TRUE(reader_.find(c.element));
        EXPECT_EQ(reader_.text(), c.text);
    }
}

TEST_F(XmlReaderTest, AttributesAreReturnedAsWritten)
{
    openDocument("<game>\n  <object name=\" spaced \" x=\"3\" empty=\"\"/>\n</game>\n");
    // The cursor starts on the white space before the element, which has none.
    EXPECT_EQ(reader_.attribute("name"), std::nullopt);
    EXPECT_EQ(reader_.text(), std::nullopt);
    ASSERT_TRUE(reader_.find("object"));
    // The spaces inside the quotes are kept, unlike element text.
    EXPECT_EQ(reader_.attribute("name"), " spaced ");
    EXPECT_EQ(reader_.attribute("x"), "3");
    // An attribute written as empty is present, so it gives an empty string, not none.
    EXPECT_EQ(reader_.attribute("empty"), "");
    EXPECT_EQ(reader_.attribute("missing"), std::nullopt);
}

TEST_F(XmlReaderTest, EnterAndLeaveWalkNestedDepths)
{
    openDocument(
        "<game>\n"
        "  <template name=\"a\">\n"
        "    <frame>1</frame>\n"
        "    <frame>2</frame>\n"
        "  </template>\n"
        "  <template name=\"b\"><frame>3</frame></template>\n"
        "  <bare/>\n"
        "</game>\n");
    ASSERT_TRUE(reader_.find("template"));
    ASSERT_TRUE(reader_.enter());
    ASSERT_TRUE(reader_.find("frame"));
    EXPECT_EQ(reader_.text(), "1");
    ASSERT_TRUE(reader_.find("frame"));
    EXPECT_EQ(reader_.text(), "2");
    // Searches stay within the entered template's children, so neither another frame nor a
    // template is found there.
    EXPECT_FALSE(reader_.find("frame"));
    EXPECT_FALSE(reader_.find("template"));
    // leave puts the cursor back on the template that was entered.
    reader_.leave();

    EXPECT_EQ(reader_.attribute("name"), "a");
    ASSERT_TRUE(reader_.find("template"));
    EXPECT_EQ(reader_.attribute("name"), "b");
    // A compact depth: the first child is the element itself.
    ASSERT_TRUE(reader_.enter());
    ASSERT_TRUE(reader_.find("frame"));
    EXPECT_EQ(reader_.text(), "3");
    reader_.leave();
    EXPECT_EQ(reader_.attribute("name"), "b");
    // No template follows b, so find fails and the cursor stays on b.
    EXPECT_FALSE(reader_.find("template"));

    ASSERT_TRUE(reader_.find("bare"));
    // bare has no children, so there is nothing to enter.
    EXPECT_FALSE(reader_.enter());
    // A failed enter changes nothing: the cursor is still on bare at the outer depth.
    ASSERT_TRUE(reader_.find("template"));
    EXPECT_EQ(reader_.attribute("name"), "a");
}

TEST_F(XmlReaderTest, LeaveWithoutEnterDoesNothing)
{
    openDocument(indentedLevels);
    ASSERT_TRUE(reader_.find("level"));
    // At the outer depth there is nothing to leave, so the cursor stays on the first level.
    reader_.leave();
    EXPECT_EQ(reader_.text(), "one");
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "two");
}

TEST_F(XmlReaderTest, OpenFailuresWriteTheirMessage)
{
    struct Case {
        const char* label;
        const char* content;  // null: no file at all
        const char* root;
        const char* message;
    };
    // A missing, malformed or non-XML file gives the same parse message. A wrong root gives a
    // message naming the expected root, and the root name is compared with its case.
    const Case cases[] = {
        {"missing file", nullptr, "game", "Level file not parsed successfully.\n"},
        {"malformed", "<game><level></game>", "game", "Level file not parsed successfully.\n"},
        {"not xml", "just words", "level", "Level file not parsed successfully.\n"},
        {"wrong root", "<level><width>3</width></level>", "game",
         "Sorry, this is not a valid game file\n"},
        {"root differs in case", "<Level/>", "level", "Sorry, this is not a valid level file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.content) {
            scratch_.write("bad.xml", c.content);
        }
        XmlReader reader;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(reader.open(c.content ? "bad.xml" : "absent.xml", c.root));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        // Nothing to read from a reader that did not open.
        EXPECT_FALSE(reader.find("width"));
        EXPECT_FALSE(reader.enter());
        EXPECT_EQ(reader.text(), std::nullopt);
        EXPECT_EQ(reader.attribute("name"), std::nullopt);
    }
}

TEST_F(XmlReaderTest, UnopenedReaderIsSafe)
{
    // A default-constructed reader has no document: every query returns false or none, and leave
    // and rewind do nothing.
    XmlReader reader;
    EXPECT_FALSE(reader.find("level"));
    EXPECT_FALSE(reader.enter());
    reader.leave();
    reader.rewind();
    EXPECT_EQ(reader.text(), std::nullopt);
    EXPECT_EQ(reader.attribute("name"), std::nullopt);
}

TEST_F(XmlReaderTest, EmptyRootHasNothingToFind)
{
    openDocument("<game/>");
    // The root has no children at all, so there is no element to find, enter or read.
    EXPECT_FALSE(reader_.find("level"));
    EXPECT_FALSE(reader_.enter());
    reader_.rewind();
    EXPECT_EQ(reader_.text(), std::nullopt);
    EXPECT_EQ(reader_.attribute("name"), std::nullopt);
}

TEST_F(XmlReaderTest, FailedReopenDropsThePreviousDocument)
{
    openDocument(indentedLevels);
    ASSERT_TRUE(reader_.find("level"));
    scratch_.write("other.xml", "<level/>");
    testing::internal::CaptureStderr();
    // The file parses, but its root is level, not game.
    EXPECT_FALSE(reader_.open("other.xml", "game"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sorry, this is not a valid game file\n");
    // The earlier document is gone as well, so find fails instead of going on in it.
    EXPECT_FALSE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), std::nullopt);
}

TEST_F(XmlReaderTest, ReopenStartsAtTheNewRoot)
{
    openDocument(indentedLevels);
    ASSERT_TRUE(reader_.find("level"));
    // Left entered on purpose: a new document must not return to the old depth.
    ASSERT_TRUE(reader_.enter());
    openDocument("<game><level>fresh</level></game>");
    ASSERT_TRUE(reader_.find("level"));
    EXPECT_EQ(reader_.text(), "fresh");
    EXPECT_FALSE(reader_.find("level"));
}

TEST_F(XmlReaderTest, FilesOutsideTheDocumentAreNeverRead)
{
    // The outside files hold a marker text that must never appear in what the reader returns.
    scratch_.write("secret.txt", "swordfish");
    scratch_.write("secret.dtd", "<!ENTITY secret \"swordfish\">");
    struct Case {
        const char* label;
        const char* content;
        bool opens;
    };
    const Case cases[] = {
        {"external entity",
         "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE game [\n<!ENTITY secret SYSTEM \"secret.txt\">\n]>\n"
         "<game><note>before &secret; after</note></game>\n",
         true},
        {"external document type",
         "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE game SYSTEM \"secret.dtd\">\n"
         "<game><note>before &secret; after</note></game>\n",
         true},
        // The declaration file is not read, so the reference stays undeclared.
        {"external parameter entity",
         "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE game [\n<!ENTITY % ext SYSTEM \"secret.dtd\">\n%ext;\n]>\n"
         "<game><note>before &secret; after</note></game>\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scratch_.write("entity.xml", c.content);
        XmlReader reader;
        testing::internal::CaptureStderr();
        bool opened = reader.open("entity.xml", "game");
        std::string messages = testing::internal::GetCapturedStderr();
        // The first two documents must open, with the reference yielding nothing from the outside
        // file; only the parameter-entity case is refused.
        ASSERT_EQ(opened, c.opens);
        if (!opened) {
            EXPECT_EQ(messages, "Level file not parsed successfully.\n");
            continue;
        }
        EXPECT_EQ(messages, "");
        ASSERT_TRUE(reader.find("note"));
        std::optional<std::string> text = reader.text();
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->find("swordfish"), std::string::npos) << *text;
        // rfind with position 0 matches only at the start, so this checks the text still begins
        // with the words before the reference.
        EXPECT_EQ(text->rfind("before", 0), 0u) << *text;
    }
}

TEST_F(XmlReaderTest, InternalEntitiesAreSubstitutedButExpansionBombsAreRejected)
{
    openDocument(
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE game [\n<!ENTITY who \"the &amp; world\">\n]>\n"
        "<game><note>hello &who;</note></game>\n");
    ASSERT_TRUE(reader_.find("note"));
    // The &amp; inside the entity value is decoded too, giving a plain &.
    EXPECT_EQ(reader_.text(), "hello the & world");

    // Each entity repeats the previous one ten times: a few hundred bytes of
    // file would become gigabytes of text.
    std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE game [\n<!ENTITY e0 \"lollollol\">\n";
    // e0 holds 9 characters and each level multiplies by ten, so e9 would expand to 9 × 10^9
    // characters, about 9 GB.
    for (int level = 1; level <= 9; ++level) {
        bomb += "<!ENTITY e" + std::to_string(level) + " \"";
        for (int copy = 0; copy < 10; ++copy) {
            bomb += "&e" + std::to_string(level - 1) + ";";
        }
        bomb += "\">\n";
    }
    bomb += "]>\n<game><note>&e9;</note></game>\n";
    scratch_.write("bomb.xml", bomb);
    XmlReader reader;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader.open("bomb.xml", "game"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Level file not parsed successfully.\n");
}

}  // namespace

namespace {

// A document whose entity "big" holds entitySize bytes and is referenced
// references times in the given shape ("text", "attribute" or "nested": each
// reference to "outer" stands for ten of "big").
std::string entityDocument(const std::string& shape, size_t entitySize, int references)
{
    // The entity value is entitySize copies of x, so every expansion size is easy to predict.
    std::string document = "<?xml version=\"1.0\"?>\n<!DOCTYPE game [\n<!ENTITY big \"" +
                           std::string(entitySize, 'x') + "\">\n";
    std::string name = "big";
    // outer holds ten references to big, so each reference to it expands to ten times entitySize.
    if (shape == "nested") {
        document += "<!ENTITY outer \"";
        for (int copy = 0; copy < 10; ++copy) {
            document += "&big;";
        }
        document += "\">\n";
        name = "outer";
    }
    std::string list;
    for (int count = 0; count < references; ++count) {
        list += "&" + name + ";";
    }
    document += "]>\n<game>";
    if (shape == "attribute") {
        document += "<note value=\"" + list + "\"/>";
    } else {
        document += "<note>" + list + "</note>";
    }
    return document + "</game>\n";
}

}  // namespace

// One entity referenced many times would cost time and memory growing with the
// square of the file's size at every read: past a megabyte of expanded text
// the file is refused like a malformed one.
TEST_F(XmlReaderTest, RepeatedEntityReferencesAreCappedAtOpen)
{
    struct Case {
        const char* shape;
        size_t entitySize;
        int references;
        bool opens;
    };
    // The allowed cases expand to 1000 × 500 = 500,000 bytes and, nested, 1000 × 50 × 10 =
    // 500,000. The refused ones reach 4000 × 20000 = 80,000,000 and 1000 × 200 × 10 = 2,000,000,
    // both past the megabyte limit.
    const Case cases[] = {
        {"text", 1000, 500, true},
        {"attribute", 1000, 500, true},
        {"nested", 1000, 50, true},
        {"text", 4000, 20000, false},
        {"attribute", 4000, 20000, false},
        {"nested", 1000, 200, false},
    };
    for (const Case& c : cases) {
        std::string label = std::string(c.shape) + " " + std::to_string(c.entitySize) + " x " +
                            std::to_string(c.references);
        SCOPED_TRACE(label);
        scratch_.write("entities.xml", entityDocument(c.shape, c.entitySize, c.references));
        XmlReader reader;
        testing::internal::CaptureStderr();
        bool opened = reader.open("entities.xml", "game");
        std::string messages = testing::internal::GetCapturedStderr();
        ASSERT_EQ(opened, c.opens);
        if (!opened) {
            EXPECT_EQ(messages, "Level file not parsed successfully.\n");
            continue;
        }
        EXPECT_EQ(messages, "");
        ASSERT_TRUE(reader.find("note"));
        // The same product as in the table: an opened document must yield its full expansion, not
        // a shortened one.
        size_t expanded = c.entitySize * size_t(c.references) *
                          (std::string(c.shape) == "nested" ? 10 : 1);
        std::optional<std::string> value =
            std::string(c.shape) == "attribute" ? reader.attribute("value") : reader.text();
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->size(), expanded);
    }
}

TEST_F(XmlReaderTest, EntitiesThatReferToThemselvesAreRefused)
{
    // a refers to b and b to a, so expansion would never end; the file is refused at open.
    scratch_.write("loop.xml",
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE game [\n"
                   "<!ENTITY a \"x&b;\">\n<!ENTITY b \"y&a;\">\n]>\n"
                   "<game><note>&a;</note></game>\n");
    XmlReader reader;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader.open("loop.xml", "game"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Level file not parsed successfully.\n");
}
