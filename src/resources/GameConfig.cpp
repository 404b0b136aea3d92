/*
 * Reads the game configuration in one pass, in a fixed order: the two cell sizes, the level files,
 * the optional menu, the templates and then the hud. Each piece goes to the ConfigTarget as soon
 * as it is read. A missing or non-positive cell size, a level without text, a failing template or
 * a rejected hud item ends the read with false. The menu never fails the read.
 */
#include "resources/GameConfig.h"

#include "resources/TextNumbers.h"
#include "resources/XmlReader.h"

#include <cstdio>
#include <optional>

namespace {

// A required positive cell size. Sizes of 0 or less have no meaningful scale.
bool readCellSize(XmlReader& reader, const char* element, const char* missingElement,
                  const char* missingText, const char* invalid, int& size)
{
    if (!reader.find(element)) {
        fprintf(stderr, "%s", missingElement);
        return false;
    }
    std::optional<std::string> text = reader.text();
    if (!text) {
        fprintf(stderr, "%s", missingText);
        return false;
    }
    // A size of 0 or below fails: a blocksize of 0 prints "Invalid blocksize 0".
    size = parseInteger(*text);
    if (size <= 0) {
        fprintf(stderr, invalid, size);
        return false;
    }
    return true;
}

bool readLevelFiles(XmlReader& reader, ConfigTarget& target)
{
    // Each level element adds one file; one without text fails the read, and the files added
    // before it stay with the target.
    while (reader.find("level")) {
        std::optional<std::string> name = reader.text();
        if (!name) {
            fprintf(stderr, "No level specified in <level> tag");
            return false;
        }
        target.addLevelFile(*name);
    }
    return true;
}

void readMenu(XmlReader& reader, ConfigTarget& target)
{
    // A missing menu, or one that cannot be entered, is not a failure.
    if (!reader.find("menu") || !reader.enter())
        return;
    std::optional<std::string> text;
    // Each item is optional, and one without text is passed over silently; text is reused for each
    // of them.
    if (reader.find("logo") && (text = reader.text()))
        target.setMenuLogo(*text);
    if (reader.find("openingmusic") && (text = reader.text()))
        target.setMenuMusic(*text);
    if (reader.find("menubg") && (text = reader.text()))
        target.setMenuBackground(*text);
    if (reader.find("openingbg") && (text = reader.text()))
        target.setMenuBackdrop(*text);
    reader.leave();
}

bool readTemplates(XmlReader& reader, ConfigTarget& target)
{
    // The read stops at the first template that fails, and the templates already added stay with
    // the target.
    while (reader.find("template")) {
        if (!target.addTemplate(reader))
            return false;
    }
    return true;
}

// Only the first "hud" element counts.
bool readHud(XmlReader& reader, ConfigTarget& target)
{
    // A file without a hud still reads successfully.
    if (!reader.find("hud") || !reader.enter())
        return true;
    bool read = true;
    // A powerbar without text is passed over; only a name the target rejects fails the read.
    if (reader.find("powerbar")) {
        std::optional<std::string> name = reader.text();
        if (name && !target.setPowerBar(*name)) {
            fprintf(stderr, "Invalid powerbar: %s", name->c_str());
            read = false;
        }
    }
    // The read flag stops the loop after the first rejected font while still reaching leave().
    while (read && reader.find("font")) {
        std::optional<std::string> name = reader.attribute("name");
        std::optional<std::string> image = reader.text();
        if (!target.addFont(name ? name->c_str() : nullptr, image ? image->c_str() : nullptr)) {
            fprintf(stderr, "Invalid font: %s", image ? image->c_str() : "");
            read = false;
        }
    }
    // Pairs with the enter() above on the failing path too.
    reader.leave();
    return read;
}

}  // namespace

bool readGameConfig(const std::string& fileName, ConfigTarget& target)
{
    XmlReader reader;
    if (!reader.open(fileName, "game"))
        return false;
    int blockSize = 0;
    if (!readCellSize(reader, "blocksize", "Level blocksize not specified\n",
                      "No blocksize specified\n", "Invalid blocksize %i\n", blockSize))
        return false;
    int tileSize = 0;
    if (!readCellSize(reader, "tilesize", "Level tilesize not specified\n",
                      "No tilesize specified\n", "Invalid tilesize %i\n", tileSize))
        return false;
    // Handed over only after both sizes are read and valid.
    target.setCellSizes(blockSize, tileSize);

    if (!readLevelFiles(reader, target))
        return false;
    readMenu(reader, target);
    if (!readTemplates(reader, target))
        return false;
    return readHud(reader, target);
}
