#include "resources/XmlReader.h"

#include <libxml/parser.h>

#include <libxml/entities.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

namespace {

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Only elements take part in the walk: an entity reference or processing
// instruction that happened to carry an element's name must not be found or
// entered (an entity reference's children lead into the document type).
bool isElement(const xmlNode* node) { return node && node->type == XML_ELEMENT_NODE; }

// A name compared in place: loaders ask for several attributes of every
// element, and most names differ from the wanted one in their first byte.
bool sameName(const xmlChar* stored, const char* wanted)
{
    const char* name = reinterpret_cast<const char*>(stored);
    while (*name != '\0' && *name == *wanted) {
        ++name;
        ++wanted;
    }
    return *name == *wanted;
}

bool hasName(const xmlNode* node, const char* name)
{
    return isElement(node) && node->name && sameName(node->name, name);
}

// libxml2's own reports; the reader writes its one line for every failure.
void ignoreXmlError(void*, xmlErrorPtr) {}

// Bytes that internal entity references may add to a document when its texts
// and attributes are read. Each read expands its references again, so one
// entity of a few kilobytes referenced many thousand times would cost time and
// memory growing with the square of the file's size. The game's own files use
// none; a hand-written one may name a few.
constexpr size_t maximumEntityText = 1 << 20;

// Sums the expanded sizes of entity references, memoised per entity, giving up
// (returning false) once the sum passes the limit or an entity refers to itself.
class EntityBudget {
public:
    explicit EntityBudget(xmlDocPtr document) : document_(document) {}

    // Adds the references among the node and everything below it.
    bool addTree(const xmlNode* node)
    {
        for (; node; node = node->next) {
            if (node->type == XML_ENTITY_REF_NODE) {
                if (!add(expandedSize(node->name)))
                    return false;
                // Its children are the entity's own nodes, counted above.
                continue;
            }
            if (node->type == XML_ELEMENT_NODE) {
                for (const xmlAttr* attribute = node->properties; attribute;
                     attribute = attribute->next) {
                    if (!addTree(attribute->children))
                        return false;
                }
            }
            if (node->type != XML_DTD_NODE && node->type != XML_ENTITY_DECL &&
                !addTree(node->children))
                return false;
        }
        return true;
    }

private:
    bool add(size_t size)
    {
        if (size > maximumEntityText - total_)
            return false;
        total_ += size;
        return true;
    }

    // The entity's replacement text with its own references expanded, capped
    // just past the limit; the predefined entities count one byte, undeclared and
    // external ones (never read) none.
    size_t expandedSize(const xmlChar* name)
    {
        xmlEntityPtr entity = xmlGetDocEntity(document_, name);
        if (!entity || entity->etype == XML_INTERNAL_PREDEFINED_ENTITY)
            return entity ? 1 : 0;
        if (entity->etype != XML_INTERNAL_GENERAL_ENTITY || !entity->content)
            return 0;
        std::string key(reinterpret_cast<const char*>(name));
        auto known = sizes_.find(key);
        if (known != sizes_.end())
            return known->second;
        // Marked as over the limit while it is being measured, so a cycle ends.
        sizes_[key] = maximumEntityText + 1;
        const char* content = reinterpret_cast<const char*>(entity->content);
        size_t size = 0;
        for (size_t at = 0; content[at] != '\0' && size <= maximumEntityText;) {
            const char* end = content[at] == '&' ? std::strchr(content + at, ';') : nullptr;
            if (!end || content[at + 1] == '#') {
                ++size;
                ++at;
                continue;
            }
            std::string inner(content + at + 1, end);
            size += expandedSize(reinterpret_cast<const xmlChar*>(inner.c_str()));
            at = static_cast<size_t>(end - content) + 1;
        }
        size = std::min(size, maximumEntityText + 1);
        sizes_[key] = size;
        return size;
    }

    xmlDocPtr document_;
    std::map<std::string, size_t> sizes_;
    size_t total_ = 0;
};

std::string takeXmlString(xmlChar* text)
{
    std::string result(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

}  // namespace

XmlReader::~XmlReader()
{
    if (document_) {
        xmlFreeDoc(document_);
    }
}

bool XmlReader::open(const std::string& fileName, const std::string& rootName)
{
    return parse(rootName, [&fileName](xmlParserCtxtPtr context, int options) {
        return xmlCtxtReadFile(context, fileName.c_str(), nullptr, options);
    });
}

bool XmlReader::openText(const std::string& text, const std::string& rootName)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        std::fprintf(stderr, "Level file not parsed successfully.\n");
        return false;
    }
    return parse(rootName, [&text](xmlParserCtxtPtr context, int options) {
        return xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr,
                                 nullptr, options);
    });
}

bool XmlReader::parse(const std::string& rootName,
                      const std::function<xmlDocPtr(xmlParserCtxtPtr, int)>& read)
{
    if (document_) {
        xmlFreeDoc(document_);
        document_ = nullptr;
    }
    savedPositions_.clear();
    current_ = nullptr;
    first_ = nullptr;
    visited_ = false;

    // No network, no external DTD and no substituted entities, so a data file
    // cannot pull other files into the game. libxml2's own reports are silenced
    // on this context; the options alone come too late for the file's opening.
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context) {
        std::fprintf(stderr, "Level file not parsed successfully.\n");
        return false;
    }
    context->sax->serror = ignoreXmlError;
    // Compact text nodes keep short texts inside the node, which saves an
    // allocation per attribute value and text; the tree is never changed.
    xmlDocPtr document = read(context, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                           XML_PARSE_NOWARNING | XML_PARSE_COMPACT);
    xmlFreeParserCtxt(context);
    // Entity reference nodes need declared entities, so a document without a
    // document type has none to count (the predefined ones are replaced while
    // parsing, and an undeclared one fails the parse).
    bool declaresEntities = document && (document->intSubset || document->extSubset);
    if (!document ||
        (declaresEntities && !EntityBudget(document).addTree(document->children))) {
        if (document)
            xmlFreeDoc(document);
        std::fprintf(stderr, "Level file not parsed successfully.\n");
        return false;
    }
    xmlNodePtr root = xmlDocGetRootElement(document);
    if (!root) {
        std::fprintf(stderr, "empty document\n");
        xmlFreeDoc(document);
        return false;
    }
    if (!hasName(root, rootName.c_str())) {
        std::fprintf(stderr, "Sorry, this is not a valid %s file\n", rootName.c_str());
        xmlFreeDoc(document);
        return false;
    }
    document_ = document;
    current_ = root->children;
    first_ = root->children;
    return true;
}

bool XmlReader::find(const char* name)
{
    if (!document_ || !name) {
        return false;
    }
    xmlNodePtr start = (visited_ && hasName(current_, name)) ? current_->next : first_;
    for (xmlNodePtr node = start; node; node = node->next) {
        if (hasName(node, name)) {
            current_ = node;
            visited_ = true;
            return true;
        }
    }
    return false;
}

size_t XmlReader::count(const char* name) const
{
    size_t found = 0;
    for (const xmlNode* node = first_; node; node = node->next) {
        if (hasName(node, name))
            ++found;
    }
    return found;
}

void XmlReader::rewind()
{
    current_ = first_;
    visited_ = false;
}

std::optional<std::string> XmlReader::text() const
{
    if (!document_ || !isElement(current_) || !current_->children) {
        return std::nullopt;
    }
    xmlChar* raw = xmlNodeListGetString(document_, current_->children, 1);
    if (!raw) {
        return std::nullopt;
    }
    std::string content = takeXmlString(raw);
    size_t begin = 0;
    while (begin < content.size() && isXmlSpace(content[begin])) {
        ++begin;
    }
    size_t end = content.size();
    while (end > begin && isXmlSpace(content[end - 1])) {
        --end;
    }
    return content.substr(begin, end - begin);
}

std::optional<std::string> XmlReader::attribute(const std::string& name) const
{
    std::optional<std::string_view> value = attributeView(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

std::optional<std::string_view> XmlReader::attributeView(const char* name) const
{
    if (!document_ || !isElement(current_)) {
        return std::nullopt;
    }
    // The common case read in place: the first attribute of that name (whatever
    // its namespace) whose value is one piece of text. xmlGetProp finds and
    // copies the same; everything else (entity references in the value, defaults
    // from a document type) is left to it.
    bool matched = false;
    for (const xmlAttr* property = current_->properties; property; property = property->next) {
        if (!property->name || !sameName(property->name, name))
            continue;
        matched = true;
        const xmlNode* value = property->children;
        if (value == nullptr)
            return std::string_view();
        if (value->next == nullptr &&
            (value->type == XML_TEXT_NODE || value->type == XML_CDATA_SECTION_NODE) &&
            value->content != nullptr)
            return std::string_view(reinterpret_cast<const char*>(value->content));
        break;
    }
    // Without a document type no attribute has a default, so one not written is
    // absent; asking xmlGetProp would walk the list again.
    if (!matched && !document_->intSubset && !document_->extSubset)
        return std::nullopt;
    xmlChar* raw = xmlGetProp(current_, reinterpret_cast<const xmlChar*>(name));
    if (!raw) {
        return std::nullopt;
    }
    attributeBuffer_ = takeXmlString(raw);
    return std::string_view(attributeBuffer_);
}

bool XmlReader::enter()
{
    if (!document_ || !isElement(current_) || !current_->children) {
        return false;
    }
    savedPositions_.push_back(Position{current_, first_, visited_});
    current_ = current_->children;
    first_ = current_;
    visited_ = false;
    return true;
}

void XmlReader::leave()
{
    if (savedPositions_.empty()) {
        return;
    }
    const Position& saved = savedPositions_.back();
    current_ = saved.current;
    first_ = saved.first;
    visited_ = saved.visited;
    savedPositions_.pop_back();
}
