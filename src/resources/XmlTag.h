#pragma once

#include <map>
#include <string>

// Attributes of a tag, written in the map's (byte-wise) name order.
using AttributeList = std::map<std::string, std::string>;

enum class TagKind { Open = 0, Close = 1, Empty = 2 };

// Builds one tag in the saved-file form: attributes as  name = "value"  with
// values escaped, an optional line feed at the end.
std::string xmlTag(const std::string& name, const AttributeList* attributes, TagKind kind,
                   bool newline);

// Replaces & < > and " by XML's predefined entity references, and tab, line feed
// and carriage return by character references, so that text and attribute
// values read back exactly as they were.
std::string xmlEscape(const std::string& text);
