#include "core/Game.h"

bool Game::editorFrame()
{
    // The joystick is not read in the editor.
    input_.poll();
    // With the editor: the pointer position moves its cursor.
    if (input_.wasPressed(SDLK_F1)) {
        screen_.toggleFullScreen();
    }
    if (input_.wasPressed(SDLK_ESCAPE)) {
        // Nothing is drawn; the program ends.
        quitRequested_ = 1;
        return true;
    }
    // With the editor: p saves, the four movement bindings scroll the view by 10
    // world units per frame, a click places or erases, then it updates and draws.
    screen_.flip();
    return true;
}
