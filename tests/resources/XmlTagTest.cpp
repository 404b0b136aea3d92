/*
 * Checks that xmlTag writes tags in one fixed saved form: attributes sorted byte-wise, each as
 * name = "value", a "/" for empty tags, and an optional trailing newline. It also checks that
 * xmlEscape rewrites only &, <, > and the double quote, plus tab, newline and carriage return as
 * character references. The last test writes a document through both functions into a ScratchDir
 * and reads it back with XmlReader, so neither attribute nor text escaping loses anything.
 */
#include "resources/XmlTag.h"

#include "resources/XmlReader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlTagTest, BuildsTagsInTheSavedForm)
{
    // Given in neither sorted nor reverse order, so the expected "x0 x1 y0 y1" proves that xmlTag
    // sorts the attributes rather than keeping their insertion order.
    const AttributeList box{{"y1", "4"}, {"x0", "1"}, {"y0", "3"}, {"x1", "2"}};
    const AttributeList repeat{{"repeat", "3"}};
    // Byte-wise order puts upper case before lower case.
    const AttributeList mixedCase{{"b", "2"}, {"a", "1"}, {"B", "0"}};
    // The expected output leaves the apostrophe as it is, which a double-quoted value allows.
    const AttributeList escaped{{"name", "a&b<c>\"d'"}};
    const AttributeList emptyValue{{"name", ""}};
    struct Case {
        const char* label;
        const char* name;
        const AttributeList* attributes;
        TagKind kind;
        bool newline;
        const char* expected;
    };
    // A null attribute pointer means a tag without attributes; the newline flag only appends "\n"
    // after the closing ">".
    const Case cases[] = {
        {"open", "level", nullptr, TagKind::Open, false, "<level>"},
        {"open with newline", "level", nullptr, TagKind::Open, true, "<level>\n"},
        {"close", "level", nullptr, TagKind::Close, false, "</level>"},
        {"close with newline", "animation", nullptr, TagKind::Close, true, "</animation>\n"},
        {"empty", "player", nullptr, TagKind::Empty, false, "<player/>"},
        {"sorted attributes", "box", &box, TagKind::Empty, true,
         "<box x0 = \"1\" x1 = \"2\" y0 = \"3\" y1 = \"4\"/>\n"},
        {"one attribute", "frame", &repeat, TagKind::Open, false, "<frame repeat = \"3\">"},
        {"byte-wise order", "t", &mixedCase, TagKind::Open, false,
         "<t B = \"0\" a = \"1\" b = \"2\">"},
        {"escaped value", "object", &escaped, TagKind::Empty, false,
         "<object name = \"a&amp;b&lt;c&gt;&quot;d'\"/>"},
        {"empty value", "object", &emptyValue, TagKind::Open, false, "<object name = \"\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(xmlTag(c.name, c.attributes, c.kind, c.newline), c.expected);
    }
}

TEST(XmlTagTest, EscapeReplacesOnlyTheMarkupCharacters)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // "&amp;" becomes "&amp;amp;": escaping is not idempotent, so text must be escaped exactly
    // once; an apostrophe passes through unchanged.
    const Case cases[] = {
        {"", ""},
        {"plain words 123", "plain words 123"},
        {"&", "&amp;"},
        {"<>", "&lt;&gt;"},
        {"\"quoted\"", "&quot;quoted&quot;"},
        {"it's", "it's"},
        {"&amp;", "&amp;amp;"},
        {"line\nbreak\ttab\rreturn", "line&#10;break&#9;tab&#13;return"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(xmlEscape(c.text), c.expected);
    }
}

TEST(XmlTagTest, EscapedValuesAndTextReadBackUnchanged)
{
    ScratchDir scratch;
    // The values cover every escaped character, an already escaped entity, "]]>" and an apostrophe
    // (both passed through), bytes above 0x7f, and the three control characters that become
    // character references.
    const std::string values[] = {
        "Tom & \"Jerry\" <3 >",
        "&amp; stays &amp;",
        "]]> and '",
        "Gr\xc3\xbc\xc3\x9f" "e",
        "tab\tline\nreturn\r!",
    };
    std::string document = "<?xml version=\"1.0\"?>\n<game>\n";
    for (const std::string& value : values) {
        AttributeList attributes{{"value", value}};
        // Each value goes both into an attribute and into the element's text, so both escaping
        // paths are read back.
        document += xmlTag("item", &attributes, TagKind::Open, false);
        document += xmlEscape(value);
        document += xmlTag("item", nullptr, TagKind::Close, true);
    }
    document += "</game>\n";
    scratch.write("round.xml", document);

    XmlReader reader;
    ASSERT_TRUE(reader.open("round.xml", "game"));
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        // Each find moves on to the next item, so the items are checked in the order they were
        // written.
        ASSERT_TRUE(reader.find("item"));
        EXPECT_EQ(reader.attribute("value"), value);
        EXPECT_EQ(reader.text(), value);
    }
    // No item follows the last value, so the document holds exactly as many items as values.
    EXPECT_FALSE(reader.find("item"));
}

}  // namespace
