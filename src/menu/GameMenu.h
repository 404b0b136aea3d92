#pragma once

#include "level/TileMap.h"
#include "menu/BaseMenu.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>

class Screen;

// The game's own menu: the start, pause, options and controls pages, the
// scrolling backdrop and logo around them, and the opening music's name.
class GameMenu : public BaseMenu {
public:
    using KeyBindings = std::map<std::string, int32_t>;

    // The names of the rebindable actions, in the order of the controls page's
    // lines and of the trace.
    static const char* const bindingNames[7];

    GameMenu() = default;

    // Creates the pages and shows the start page. The controls page refers to
    // the entries of keyBindings (missing ones are created with 0), which must
    // outlive the menu.
    void build(KeyBindings& keyBindings);
    // Scrolls the backdrop, then handles "goto page", "return" and "change key".
    void update() override;
    // Rebuilds the controls page on every entry, so it shows the keys of now.
    void pageEntered() override;
    // The backdrop (when withBackdrop), the current page and the logo.
    void drawScreen(Screen& screen, bool withBackdrop);

    // The binding waiting for a new key, or null.
    int32_t* pendingKey() const { return pendingKey_; }
    void clearPendingKey() { pendingKey_ = nullptr; }
    // Ends the wait without a new key: the binding gets back the key it had.
    void cancelPendingKey();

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

private:
    void fillControlsPage(MenuPage& page);

    std::map<std::string, int32_t*> keyRefs_;  // entries of the Game's key bindings
    int32_t* pendingKey_ = nullptr;
    int32_t keyBeforeWait_ = 0;  // of the binding pendingKey_ refers to
    std::string openingMusic_;
    TileMap backdrop_;
    SDL_Surface* logo_ = nullptr;  // owned by the image cache
    int32_t backdropX_ = 0;        // scroll position, world units of the backdrop
    int32_t backdropY_ = 0;
};
