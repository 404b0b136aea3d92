#include "core/Game.h"

bool Game::levelFrame()
{
    joystick_->open();
    input_.poll();
    if (input_.wasPressed(SDLK_ESCAPE) || joystick_->buttonDown(gp2x::buttonSelect)) {
        changeMode("pause");
        return true;
    }
    // With the level: a player with no lives left requests "intro" here.
    if (input_.wasPressed(SDLK_F1)) {
        screen_.toggleFullScreen();
    }
    // With the player: the bound controls, the volume buttons, q and the
    // "Finished level" test, unless the player is dying.
    sound_.playQueued();
    // With the level: update one step, skip drawing in the frame of a restart,
    // queue the lives and mana texts, set the mana bar, draw the level and HUD.
    screen_.flip();
    return true;
}
