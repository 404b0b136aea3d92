#include "core/Game.h"

// Reads game.xml into the game. Until the configuration reader exists the game
// starts with an empty level list and no templates.
bool Game::loadConfig(const char*)
{
    return true;
}
