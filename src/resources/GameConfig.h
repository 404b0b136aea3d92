#pragma once

#include <string>

class XmlReader;

// Receives what the game configuration file holds, piece by piece in the order
// the reader takes them. The layer that owns the templates, the menus, the mana
// bar and the fonts implements it and builds them; reading needs none of them.
class ConfigTarget {
public:
    virtual ~ConfigTarget() = default;
    // Before anything else: world units (blockSize) and screen pixels
    // (tileSize) of one layout cell, both above 0.
    virtual void setCellSizes(int blockSize, int tileSize) = 0;
    virtual void addLevelFile(const std::string& fileName) = 0;
    // The texts the "menu" element holds, in this order, each only when given.
    virtual void setMenuLogo(const std::string& image) = 0;
    virtual void setMenuMusic(const std::string& music) = 0;
    virtual void setMenuBackground(const std::string& image) = 0;
    virtual void setMenuBackdrop(const std::string& image) = 0;
    // Reads the "template" element the reader stands on and leaves the reader
    // there; false, after its own message, fails the file.
    virtual bool addTemplate(XmlReader& reader) = 0;
    // The text of the hud's "powerbar": false when the bar cannot take the
    // template of that name. A name that is no template is no failure.
    virtual bool setPowerBar(const std::string& templateName) = 0;
    // One hud "font": its name attribute and its image file, each null when
    // absent; false when the font cannot be added.
    virtual bool addFont(const char* name, const char* image) = 0;
};

// Reads the game configuration file (root element "game") in one pass into the
// target. False, after a one-line message, when a required piece is missing or
// unusable; what was handed over before the failure stays with the target.
bool readGameConfig(const std::string& fileName, ConfigTarget& target);
