#pragma once

#include "resources/GameConfig.h"

#include <string>
#include <vector>

class Fonts;
class GameMenu;
class PowerBar;
class TemplateStore;

// Builds the game's parts from what the game configuration reader hands over:
// the cell sizes and the scale (process-wide), the level list, the start menu's
// pictures and music, the global templates, the mana bar's look and the fonts.
class GameConfigBuilder : public ConfigTarget {
public:
    GameConfigBuilder(std::vector<std::string>& levelFiles, TemplateStore& templates,
                      GameMenu& menu, PowerBar& powerBar, Fonts& fonts);

    void setCellSizes(int blockSize, int tileSize) override;
    void addLevelFile(const std::string& fileName) override;
    void setMenuLogo(const std::string& image) override;
    void setMenuMusic(const std::string& music) override;
    void setMenuBackground(const std::string& image) override;
    void setMenuBackdrop(const std::string& image) override;
    bool addTemplate(XmlReader& reader) override;
    bool setPowerBar(const std::string& templateName) override;
    bool addFont(const char* name, const char* image) override;

private:
    std::vector<std::string>& levelFiles_;
    TemplateStore& templates_;
    GameMenu& menu_;
    PowerBar& powerBar_;
    Fonts& fonts_;
};
