#include "core/GameConfigBuilder.h"

#include "core/platform/Units.h"
#include "level/ObjectFactory.h"
#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "objects/BaseObject.h"
#include "objects/TemplateReader.h"
#include "objects/TemplateStore.h"
#include "text/Fonts.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<BaseObject> createGlobalTemplate(const std::string& classWord)
{
    return createObject(classWord, CreationPath::GlobalTemplate);
}

const TemplateReadRules globalTemplateRules{
    createGlobalTemplate,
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

}  // namespace

GameConfigBuilder::GameConfigBuilder(std::vector<std::string>& levelFiles,
                                     TemplateStore& templates, GameMenu& menu,
                                     PowerBar& powerBar, Fonts& fonts)
    : levelFiles_(levelFiles), templates_(templates), menu_(menu), powerBar_(powerBar),
      fonts_(fonts)
{
}

void GameConfigBuilder::setCellSizes(int blockSize, int tileSize)
{
    units::set(blockSize, tileSize);
    BaseObject::setScale(blockSize * (1.0 / tileSize));
}

void GameConfigBuilder::addLevelFile(const std::string& fileName)
{
    levelFiles_.push_back(fileName);
}

void GameConfigBuilder::setMenuLogo(const std::string& image)
{
    menu_.setLogo(image);
}

void GameConfigBuilder::setMenuMusic(const std::string& music)
{
    menu_.setOpeningMusic(music);
}

void GameConfigBuilder::setMenuBackground(const std::string& image)
{
    menu_.setMenuBackground(image);
}

void GameConfigBuilder::setMenuBackdrop(const std::string& image)
{
    menu_.setBackdrop(image);
}

bool GameConfigBuilder::addTemplate(XmlReader& reader)
{
    GlobalTemplates table(templates_);
    return readTemplate(reader, table, globalTemplateRules) != TemplateResult::Failed;
}

bool GameConfigBuilder::setPowerBar(const std::string& templateName)
{
    // A name that is no template leaves the bar without a look.
    BaseObject* look = templates_.find(templateName);
    return look == nullptr || powerBar_.setTemplate(look);
}

bool GameConfigBuilder::addFont(const char* name, const char* image)
{
    return fonts_.addFont(name, image);
}
