#include "resources/GameConfig.h"

#include "core/platform/Units.h"
#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "objects/BaseObject.h"
#include "objects/TemplateReader.h"
#include "objects/TemplateStore.h"
#include "resources/TextNumbers.h"
#include "resources/XmlReader.h"
#include "text/Fonts.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace {

const TemplateReadRules globalTemplateRules{
    CreationPath::GlobalTemplate,
    false,    // a template without class is an invalid class
    // A template without a name element (or without any children) would end the
    // game at start-up without a word; it gets the message of an empty name.
    "No name specified in template\n",
    "No name specified in template\n",
    "No name specified in template\n",
    "No boundary specified in template\n",
    "Warning: no property specified in <property> tag\n",
    true,  // a rune without text names no template
};

// The game's templates as the template reader fills them.
class GlobalTemplates : public TemplateTable {
public:
    explicit GlobalTemplates(TemplateStore& store) : store_(store) {}

    BaseObject* lookup(const std::string& name) const override { return store_.find(name); }

    BaseObject& store(const std::string& name, std::unique_ptr<BaseObject> object) override
    {
        return store_.put(name, std::move(object));
    }

private:
    TemplateStore& store_;
};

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
    size = parseInteger(*text);
    if (size <= 0) {
        fprintf(stderr, invalid, size);
        return false;
    }
    return true;
}

bool readLevelFiles(XmlReader& reader, std::vector<std::string>& levelFiles)
{
    while (reader.find("level")) {
        std::optional<std::string> name = reader.text();
        if (!name) {
            fprintf(stderr, "No level specified in <level> tag");
            return false;
        }
        levelFiles.push_back(*name);
    }
    return true;
}

void readMenu(XmlReader& reader, GameMenu& menu)
{
    if (!reader.find("menu") || !reader.enter())
        return;
    std::optional<std::string> text;
    if (reader.find("logo") && (text = reader.text()))
        menu.setLogo(*text);
    if (reader.find("openingmusic") && (text = reader.text()))
        menu.setOpeningMusic(*text);
    if (reader.find("menubg") && (text = reader.text()))
        menu.setMenuBackground(*text);
    if (reader.find("openingbg") && (text = reader.text()))
        menu.setBackdrop(*text);
    reader.leave();
}

bool readTemplates(XmlReader& reader, TemplateStore& templates)
{
    GlobalTemplates table(templates);
    while (reader.find("template")) {
        if (readTemplate(reader, table, globalTemplateRules) == TemplateResult::Failed)
            return false;
    }
    return true;
}

// Only the first "hud" element counts.
bool readHud(XmlReader& reader, const TemplateStore& templates, PowerBar& powerBar, Fonts& fonts)
{
    if (!reader.find("hud") || !reader.enter())
        return true;
    bool read = true;
    if (reader.find("powerbar")) {
        std::optional<std::string> name = reader.text();
        // A name that is no template leaves the bar without a look.
        BaseObject* look = name ? templates.find(*name) : nullptr;
        if (look != nullptr && !powerBar.setTemplate(look)) {
            fprintf(stderr, "Invalid powerbar: %s", name->c_str());
            read = false;
        }
    }
    while (read && reader.find("font")) {
        std::optional<std::string> name = reader.attribute("name");
        std::optional<std::string> image = reader.text();
        if (!fonts.addFont(name ? name->c_str() : nullptr, image ? image->c_str() : nullptr)) {
            fprintf(stderr, "Invalid font: %s", image ? image->c_str() : "");
            read = false;
        }
    }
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
    units::set(blockSize, tileSize);
    BaseObject::setScale(blockSize * (1.0 / tileSize));

    if (!readLevelFiles(reader, target.levelFiles))
        return false;
    readMenu(reader, target.menu);
    if (!readTemplates(reader, target.templates))
        return false;
    return readHud(reader, target.templates, target.powerBar, target.fonts);
}
