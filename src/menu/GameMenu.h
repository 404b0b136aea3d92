#pragma once

#include "level/TileMap.h"

#include <SDL.h>

#include <cstdint>
#include <string>

// The game's own menu: for now the pictures and music the game configuration
// gives it (logo, opening music, menu background, scrolling backdrop).
class GameMenu {
public:
    GameMenu() = default;
    virtual ~GameMenu() = default;
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // Image names are relative to the images directory, the music name to the
    // sounds directory. Images are remembered by the image cache.
    void setLogo(const std::string& file);
    void setOpeningMusic(const std::string& name);
    // Sets the program-wide menu background.
    void setMenuBackground(const std::string& file);
    // The backdrop is a tile map without cells, drawn only for its background.
    void setBackdrop(const std::string& file);

    // The opening music, or null when there is none.
    const char* musicName() const;
    SDL_Surface* logo() const { return logo_; }
    TileMap& backdrop() { return backdrop_; }
    const TileMap& backdrop() const { return backdrop_; }
    int32_t backdropX() const { return backdropX_; }
    int32_t backdropY() const { return backdropY_; }

protected:
    std::string openingMusic_;
    TileMap backdrop_;
    SDL_Surface* logo_ = nullptr;  // owned by the image cache
    int32_t backdropX_ = 0;        // scroll position, world units of the backdrop
    int32_t backdropY_ = 0;
};
