#include "core/Game.h"

bool Game::menuFrame()
{
    joystick_->open();
    input_.poll();
    if (takeQuitEvent()) {
        // As the menus' "Quit": the loop ends; nothing is drawn.
        quitRequested_ = 1;
        return true;
    }
    if (input_.wasPressed(SDLK_F1)) {
        screen_.toggleFullScreen();
    }
    if (input_.wasPressed(SDLK_ESCAPE) || joystick_->buttonDown(gp2x::buttonStart)) {
        if (!menu_.back()) {
            // Back from the top page; nothing is drawn in this frame.
            if (!gameStarted_) {
                quitRequested_ = 1;
                return true;
            }
            changeMode("continue");
            return true;
        }
    }
    if (int32_t* pending = menu_.pendingKey()) {
        // A rebinding takes the next key pressed (escape included, which also
        // went back a page above) and reads no navigation in this frame.
        if (input_.lastKey() != 0) {
            *pending = input_.lastKey();
            menu_.clearPendingKey();
        } else if (joystick_->buttonDown(gp2x::buttonStart)) {
            // The handheld has no keyboard: Start, which went back a page above,
            // gives up the wait and the action keeps the key it had.
            menu_.cancelPendingKey();
        }
    } else if (MenuPage* page = menu_.currentPage()) {
        // Fixed menu keys, not the bindings; joystick buttons read level-triggered.
        PointerPosition pointer = input_.mousePosition();
        page->hoverAt(pointer.x, pointer.y);
        if (input_.mousePressed(0) && page->hovered()) {
            page->hoverAt(pointer.x, pointer.y);
            page->setActivated(true);
        }
        if (input_.wasPressed(SDLK_SPACE) || joystick_->buttonDown(gp2x::buttonAttack)) {
            page->setActivated(true);
        }
        if (input_.wasPressed(SDLK_w) || joystick_->buttonDown(gp2x::buttonUp)) {
            page->selectPrevious();
        }
        if (input_.wasPressed(SDLK_s) || joystick_->buttonDown(gp2x::buttonDown)) {
            page->selectNext();
        }
    }
    menu_.update();

    // The update may have changed the page.
    MenuPage* page = menu_.currentPage();
    if (page && page->activated()) {
        std::string action = page->selectedAction();
        page->setActivated(false);
        if (action == "start") {
            if (!changeMode("start game")) {
                return false;
            }
        } else if (action == "continue") {
            changeMode("continue");
        } else if (action == "quit") {
            quitRequested_ = 1;
        }
    }

    if (gameStarted_ && level_) {
        level_->draw(screen_);
        menu_.drawScreen(screen_, false);
    } else {
        menu_.drawScreen(screen_, gameStarted_ == 0);
    }
    screen_.flip();
    return true;
}
