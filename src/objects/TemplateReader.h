#pragma once

#include <memory>
#include <string>

class BaseObject;
class XmlReader;

// Where the readers of global templates (game configuration) and level
// templates differ: the class words they accept and some of their messages.
struct TemplateReadRules {
    // A new object of the class the word names, or null when this reader does
    // not accept the word. The one table of class words names classes of the
    // layers above this one (the HUD's), so the reader is given it.
    std::unique_ptr<BaseObject> (*create)(const std::string& classWord);
    // A template without a class attribute is passed over without a message;
    // otherwise it fails with the invalid-class message.
    bool skipWithoutClass;
    // Messages of the failures.
    const char* noChildren;
    const char* noNameElement;
    const char* noNameText;
    const char* noBoundary;
    // Warning for a property element without text.
    const char* emptyProperty;
    // A rune element without text is reported as an undefined rune (true) or
    // passed over silently (false).
    bool reportEmptyRune;
};

// The table the templates are read into.
class TemplateTable {
public:
    virtual ~TemplateTable() = default;
    // The template of that name read so far, or null; runes are looked up here.
    virtual BaseObject* lookup(const std::string& name) const = 0;
    // Takes the new template under its name, replacing an earlier entry.
    virtual BaseObject& store(const std::string& name, std::unique_ptr<BaseObject> object) = 0;
    // Items only some classes have, read last while the reader is still inside
    // the template element. False fails the template.
    virtual bool readClassItems(XmlReader& reader, BaseObject& object);
};

enum class TemplateResult { Read, Skipped, Failed };

// Reads the "template" element the reader stands on: class, name, boundary,
// properties, sounds, animations and the runes of a player. The template is
// stored as soon as it has its name, so a later failure leaves it in the table.
// The reader stands on the template element again afterwards, unless it failed.
TemplateResult readTemplate(XmlReader& reader, TemplateTable& table,
                            const TemplateReadRules& rules);
