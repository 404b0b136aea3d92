#include "menu/GameMenu.h"

#include "menu/MenuBackground.h"
#include "resources/ImageCache.h"

void GameMenu::setLogo(const std::string& file)
{
    logo_ = imageCache.load(file.c_str(), true);
}

void GameMenu::setOpeningMusic(const std::string& name)
{
    openingMusic_ = name;
}

void GameMenu::setMenuBackground(const std::string& file)
{
    menuBackground = imageCache.load(file.c_str(), true);
}

void GameMenu::setBackdrop(const std::string& file)
{
    // One pixel per world unit, one unit per cell: the background scrolls at
    // half the backdrop position.
    backdrop_.init({}, file.c_str(), 1, 1, 1, 1);
}

const char* GameMenu::musicName() const
{
    return openingMusic_.empty() ? nullptr : openingMusic_.c_str();
}
