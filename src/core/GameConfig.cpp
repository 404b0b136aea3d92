/*
 * Reads the named configuration file into the game's levels, templates, menu, power bar and fonts.
 */
#include "core/Game.h"

#include "resources/GameConfig.h"

bool Game::loadConfig(const char* fileName)
{
    if (!fileName) {
        return false;
    }
    ConfigTarget target{levelFiles_, templates_, menu_, powerBar_, fonts_};
    return readGameConfig(fileName, target);
}
