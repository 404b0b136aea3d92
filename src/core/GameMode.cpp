/*
 * Gives each game mode its name; any value other than Playing or Editor reads as "Menu".
 */
#include "core/GameMode.h"

const char* gameModeName(GameMode mode)
{
    switch (mode) {
    case GameMode::Playing:
        return "Playing";
    case GameMode::Editor:
        return "Editor";
    case GameMode::Menu:
        break;
    }
    return "Menu";
}
