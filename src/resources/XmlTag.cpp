/*
 * Builds saved-file tags: xmlTag writes one open, close or empty tag and passes every attribute
 * value through xmlEscape, which turns markup characters and white-space controls into references.
 */
#include "resources/XmlTag.h"

std::string xmlTag(const std::string& name, const AttributeList* attributes, TagKind kind,
                   bool newline)
{
    std::string tag = kind == TagKind::Close ? "</" : "<";
    tag += name;
    if (attributes) {
        for (const auto& [attributeName, value] : *attributes) {
            tag += ' ';
            tag += attributeName;
            tag += " = \"";
            tag += xmlEscape(value);
            tag += '"';
        }
    }
    // Only Empty ends in "/>": name "a" with no attributes gives "<a/>" as Empty, "<a>" as Open
    // and "</a>" as Close.
    tag += kind == TagKind::Empty ? "/>" : ">";
    if (newline) {
        tag += '\n';
    }
    return tag;
}

std::string xmlEscape(const std::string& text)
{
    std::string escaped;
    // Text with nothing to escape fits exactly; each reference grows the string beyond this.
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        // A parser turns these into spaces in attributes and carriage returns
        // into line feeds everywhere; as character references they stay.
        case '\t': escaped += "&#9;"; break;
        case '\n': escaped += "&#10;"; break;
        case '\r': escaped += "&#13;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}
