#include "core/Game.h"

#include <cstdio>

namespace {

// World units the view moves per frame while a movement key is held.
constexpr int32_t scrollStep = 10;

}  // namespace

void Game::requestEditorQuit()
{
    // With unsaved changes the first request only shows the notice.
    if (editor_.confirmQuit())
        quitRequested_ = 1;
}

bool Game::editorFrame()
{
    // The joystick is not read in the editor.
    input_.poll();
    PointerPosition pointer = input_.mousePosition();
    editor_.setCursor(pointer.x, pointer.y);
    if (input_.wasPressed(SDLK_F1)) {
        screen_.toggleFullScreen();
    }
    // The window system's quit request is answered exactly as escape.
    if (takeQuitEvent() || input_.wasPressed(SDLK_ESCAPE)) {
        requestEditorQuit();
        // On quitting nothing is drawn and nothing saved; the program ends.
        if (quitRequested_)
            return true;
    }
    if (input_.wasPressed(SDLK_p)) {
        fprintf(stderr, "Saving to file\n");
        // A failed save has written its own message; the level stays in memory
        // and can be saved again.
        editor_.save();
    }
    // Either Ctrl key; the input layer reports modifiers only as held keys.
    bool control = input_.isHeld(SDLK_LCTRL) || input_.isHeld(SDLK_RCTRL);
    bool shift = input_.isHeld(SDLK_LSHIFT) || input_.isHeld(SDLK_RSHIFT);
    if (control && input_.wasPressed(SDLK_z)) {
        if (shift) {
            editor_.redo();
        } else {
            editor_.undo();
        }
    }
    if (control && input_.wasPressed(SDLK_y)) {
        editor_.redo();
    }
    // The level's edges, background and music; Shift steps the names back.
    if (input_.wasPressed(SDLK_RIGHT))
        editor_.resizeLevel(1, 0);
    if (input_.wasPressed(SDLK_LEFT))
        editor_.resizeLevel(-1, 0);
    if (input_.wasPressed(SDLK_DOWN))
        editor_.resizeLevel(0, 1);
    if (input_.wasPressed(SDLK_UP))
        editor_.resizeLevel(0, -1);
    if (input_.wasPressed(SDLK_b))
        editor_.stepBackground(shift ? -1 : 1);
    if (input_.wasPressed(SDLK_m))
        editor_.stepMusic(shift ? -1 : 1);
    if (input_.wasPressed(SDLK_i))
        editor_.toggleStatusLine();
    // Route mode for the selected object; its keys act only in that mode.
    if (input_.wasPressed(SDLK_r))
        editor_.toggleRouteMode();
    if (editor_.routeMode()) {
        if (input_.wasPressed(SDLK_EQUALS) || input_.wasPressed(SDLK_KP_PLUS))
            editor_.changeRouteSpeed(1);
        if (input_.wasPressed(SDLK_MINUS) || input_.wasPressed(SDLK_KP_MINUS))
            editor_.changeRouteSpeed(-1);
        if (input_.wasPressed(SDLK_BACKSPACE))
            editor_.removeRoutePoint();
        if (input_.wasPressed(SDLK_l))
            editor_.closeRoute();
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
    // The right button removes, a press with Shift drags; any other press is
    // the click that paints, erases, places, adds a route point or chooses in
    // the panel.
    bool onView = editor_.cursorX() < editor_.panelLeft();
    if (onView && input_.pointerPressed(SDL_BUTTON_RIGHT) && !input_.pointerPressed(SDL_BUTTON_LEFT)) {
        editor_.removeAtCursor();
    } else if (input_.mousePressed(0) && !(shift && onView && editor_.beginDrag())) {
        editor_.click();
    }
    editor_.continueDrag(input_.pointerHeld(SDL_BUTTON_LEFT));
    editor_.update();
    // After this frame's clicks, so that the test-play includes them; from the
    // next frame on the level frame runs.
    if (input_.wasPressed(SDLK_t) && startTestPlay()) {
        return true;
    }
    editor_.draw(screen_);
    screen_.flip();
    return true;
}
