/*
 * Reads one object template from XML: readTemplate makes the object for its class word and enters
 * the element, then readBody reads the name, boundary, properties, sounds, animations and runes in
 * that order and ends with the table's class items. The object is handed to the table as soon as
 * it has a name and is filled through the returned reference. Missing optional parts are warned
 * about and skipped; a missing name or boundary, or a frame image that cannot load, fails the
 * whole template.
 */
#include "objects/TemplateReader.h"

#include "objects/BaseObject.h"
#include "objects/MagicObject.h"
#include "resources/TextNumbers.h"
#include "resources/XmlReader.h"

#include <cstdio>
#include <optional>

namespace {

double decimalAttribute(const XmlReader& reader, const char* name)
{
    std::optional<std::string> value = reader.attribute(name);
    // A missing attribute reads as 0.0.
    return value ? parseDecimal(*value) : 0.0;
}

void readProperties(XmlReader& reader, BaseObject& object, const TemplateReadRules& rules)
{
    while (reader.find("property")) {
        std::optional<std::string> word = reader.text();
        // A property without text prints the rules' message and is skipped.
        if (word)
            object.addProperty(*word);
        else
            fprintf(stderr, "%s", rules.emptyProperty);
    }
}

void readSounds(XmlReader& reader, BaseObject& object)
{
    while (reader.find("sound")) {
        std::optional<std::string> action = reader.attribute("action");
        // A sound without an action or a file is skipped; later sounds are still read.
        if (!action) {
            fprintf(stderr, "Warning: no name for sound specified in <sound> tag\n");
            continue;
        }
        std::optional<std::string> file = reader.text();
        if (!file) {
            fprintf(stderr, "Warning: no sound file specified in <sound> tag\n");
            continue;
        }
        fprintf(stderr, "Adding sound %s\n", action->c_str());
        object.sounds().add(*action, *file);
    }
}

// False when a frame image cannot be loaded.
bool readFrames(XmlReader& reader, BaseObject& object, const std::string& animation)
{
    while (reader.find("frame")) {
        std::optional<std::string> repeat = reader.attribute("repeat");
        // Without a repeat attribute a frame counts once.
        int32_t count = repeat ? parseInteger(*repeat) : 1;
        std::optional<std::string> image = reader.text();
        if (!image) {
            fprintf(stderr, "Warning: no image specified in <frame> tag\n");
            continue;
        }
        // A frame image that cannot be loaded ends the animations, and readBody fails with it.
        if (!object.animations().addFrame(animation, *image, count))
            return false;
    }
    return true;
}

bool readAnimations(XmlReader& reader, BaseObject& object)
{
    while (reader.find("animation")) {
        std::optional<std::string> name = reader.attribute("name");
        // An animation without a name is skipped with its frames.
        if (!name)
            continue;
        object.animations().addAnimation(*name);
        if (!reader.enter())
            continue;
        bool framesRead = readFrames(reader, object, *name);
        // Leaving comes before the check, so the reader is back among the animations on either
        // path.
        reader.leave();
        if (!framesRead)
            return false;
    }
    return true;
}

// Only a player has a magic store; other classes pass their magic over.
void readRunes(XmlReader& reader, BaseObject& object, const TemplateTable& table,
               const TemplateReadRules& rules)
{
    auto* magicObject = dynamic_cast<MagicObject*>(&object);
    // Both the class word "Player" and the MagicObject type are needed.
    if (object.className() != "Player" || magicObject == nullptr)
        return;
    while (reader.find("magic")) {
        if (!reader.enter())
            continue;
        while (reader.find("rune")) {
            std::optional<std::string> name = reader.text();
            // With reportEmptyRune an empty rune goes on with an empty name and is reported as not
            // defined; without it, it is skipped silently.
            if (!name && !rules.reportEmptyRune)
                continue;
            std::string runeName = name.value_or(std::string());
            BaseObject* runeTemplate = name ? table.lookup(runeName) : nullptr;
            if (runeTemplate == nullptr) {
                fprintf(stderr, "Rune '%s' not defined\n", runeName.c_str());
                continue;
            }
            // The store keeps a copy: the template may be replaced later on.
            magicObject->magic().addRune(*runeTemplate);
        }
        reader.leave();
    }
}

// Everything inside the template element; the reader has entered it.
bool readBody(XmlReader& reader, std::unique_ptr<BaseObject> created, TemplateTable& table,
              const TemplateReadRules& rules)
{
    if (!reader.find("name")) {
        fprintf(stderr, "%s", rules.noNameElement);
        return false;
    }
    std::optional<std::string> name = reader.text();
    if (!name) {
        fprintf(stderr, "%s", rules.noNameText);
        return false;
    }
    created->setName(*name);
    // created is empty after the move; object refers to the stored template from here on.
    BaseObject& object = table.store(*name, std::move(created));

    if (!reader.find("boundary")) {
        fprintf(stderr, "%s", rules.noBoundary);
        return false;
    }
    // Missing coordinates become 0.
    object.setBoundary(decimalAttribute(reader, "x0"), decimalAttribute(reader, "y0"),
                       decimalAttribute(reader, "x1"), decimalAttribute(reader, "y1"));
    readProperties(reader, object, rules);
    readSounds(reader, object);
    if (!readAnimations(reader, object))
        return false;
    readRunes(reader, object, table, rules);
    return table.readClassItems(reader, object);
}

}  // namespace

// The base table reads no class items and accepts every template.
bool TemplateTable::readClassItems(XmlReader&, BaseObject&)
{
    return true;
}

TemplateResult readTemplate(XmlReader& reader, TemplateTable& table,
                            const TemplateReadRules& rules)
{
    std::optional<std::string> classWord = reader.attribute("class");
    // Without the skip rule a missing class reaches create as an empty word.
    if (!classWord && rules.skipWithoutClass)
        return TemplateResult::Skipped;
    std::string word = classWord.value_or(std::string());
    std::unique_ptr<BaseObject> object = rules.create(word);
    if (!object) {
        fprintf(stderr, "None valid class specified for object: %s\n", word.c_str());
        return TemplateResult::Failed;
    }
    // Set before the body, since readRunes checks the class word.
    object->setClassName(word);
    if (!reader.enter()) {
        fprintf(stderr, "%s", rules.noChildren);
        return TemplateResult::Failed;
    }
    if (!readBody(reader, std::move(object), table, rules))
        return TemplateResult::Failed;
    // Only a successful read leaves the element; on failure the reader stays inside it.
    reader.leave();
    return TemplateResult::Read;
}
