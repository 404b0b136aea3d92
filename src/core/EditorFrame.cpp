#include "core/Game.h"

#include <cstdio>

namespace {

// World units the view moves per frame while a movement key is held.
constexpr int32_t scrollStep = 10;

}  // namespace

bool Game::editorFrame()
{
    // The joystick is not read in the editor.
    input_.poll();
    PointerPosition pointer = input_.mousePosition();
    editor_.setCursor(pointer.x, pointer.y);
    if (input_.wasPressed(SDLK_F1)) {
        screen_.toggleFullScreen();
    }
    if (input_.wasPressed(SDLK_ESCAPE)) {
        // Nothing is drawn and nothing saved; the program ends.
        quitRequested_ = 1;
        return true;
    }
    if (input_.wasPressed(SDLK_p)) {
        fprintf(stderr, "Saving to file\n");
        // A failed save has written its own message; the level stays in memory
        // and can be saved again.
        editor_.save();
    }
    // Each direction on its own: left and right together leave the view still.
    auto held = [this](const char* action) {
        auto binding = keyBindings_.find(action);
        return binding != keyBindings_.end() && input_.isHeld(binding->second);
    };
    if (held("climb up")) {
        editor_.scrollView(0, -scrollStep);
    }
    if (held("climb down")) {
        editor_.scrollView(0, scrollStep);
    }
    if (held("left")) {
        editor_.scrollView(-scrollStep, 0);
    }
    if (held("right")) {
        editor_.scrollView(scrollStep, 0);
    }
    if (input_.mousePressed(0)) {
        editor_.click();
    }
    editor_.update();
    editor_.draw(screen_);
    screen_.flip();
    return true;
}
