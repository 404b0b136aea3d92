#pragma once

#include <SDL.h>

// The program-wide image drawn behind the pages of every menu; remembered by the
// image cache. None until the game configuration names one.
extern SDL_Surface* menuBackground;
