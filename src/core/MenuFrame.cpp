#include "core/Game.h"

bool Game::menuFrame()
{
    joystick_->open();
    input_.poll();
    if (input_.wasPressed(SDLK_F1)) {
        screen_.toggleFullScreen();
    }
    if (input_.wasPressed(SDLK_ESCAPE) || joystick_->buttonDown(gp2x::buttonStart)) {
        // The GameMenu's back: with no pages yet there is never a previous page.
        bool wentBack = false;
        if (!wentBack) {
            // Nothing is drawn in this frame.
            if (!gameStarted_) {
                quitRequested_ = 1;
                return true;
            }
            changeMode("continue");
            return true;
        }
    }
    // With the GameMenu: a pending key binding takes lastKey, otherwise the
    // pointer, space / button 13, w / button 0 and s / button 4 work the current
    // page; then the menu updates, its activated item ("start", "continue",
    // "quit") is carried out, and the menu is drawn over the level while a game
    // is in progress.
    screen_.flip();
    return true;
}
