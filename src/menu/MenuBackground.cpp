/*
 * Holds the one definition of the shared menu background pointer, starting null.
 */
#include "menu/MenuBackground.h"

SDL_Surface* menuBackground = nullptr;
