#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A cursor over a parsed XML document: find elements by name among the siblings
// of the current depth, descend into one and come back, read texts and attributes.
class XmlReader {
public:
    XmlReader() = default;
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // Parses the file (no network, no external entities or DTDs) and places the
    // cursor before the first child of the root, which must be named rootName.
    bool open(const std::string& fileName, const std::string& rootName);
    // The same for a document held in memory, with the same messages.
    bool openText(const std::string& text, const std::string& rootName);
    // Names as C strings: the loaders ask with literals, many thousand times a
    // level, and need no string made for each call.
    bool find(const char* name);
    bool find(const std::string& name) { return find(name.c_str()); }
    void rewind();
    // How many elements of that name the current depth holds; the cursor stays.
    size_t count(const char* name) const;
    // The element's text, trimmed of white space; none when it has no text.
    std::optional<std::string> text() const;
    // The attribute's value as written; none when the attribute is absent.
    std::optional<std::string> attribute(const std::string& name) const;
    // The same without a copy of its own: the view lasts until the next call of
    // attributeView and as long as the document.
    std::optional<std::string_view> attributeView(const char* name) const;
    bool enter();
    void leave();

private:
    // Parses with read (given the silenced context and the parser options) and
    // checks the root element.
    bool parse(const std::string& rootName,
               const std::function<xmlDocPtr(xmlParserCtxtPtr, int)>& read);

    struct Position {
        xmlNodePtr current;
        xmlNodePtr first;
        bool visited;
    };

    std::vector<Position> savedPositions_;
    xmlDocPtr document_ = nullptr;
    xmlNodePtr current_ = nullptr;
    xmlNodePtr first_ = nullptr;
    // False right after open, enter and rewind: the cursor stands on the first
    // node without having found it, so find must not skip that node.
    bool visited_ = false;
    // Holds an attributeView's value when it had to be put together.
    mutable std::string attributeBuffer_;
};
