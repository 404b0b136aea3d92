/*
 * Opens SDL joystick 0 when one exists and polls a button's state afresh on each query.
 */
#include "core/platform/Joystick.h"

void SdlJoystick::open()
{
    if (SDL_NumJoysticks() > 0) {
        device_ = SDL_JoystickOpen(0);
    }
}

bool SdlJoystick::buttonDown(int button)
{
    if (!device_ || button < 0 || button >= SDL_JoystickNumButtons(device_)) {
        return false;
    }
    // Refreshes SDL's joystick state before reading it.
    SDL_JoystickUpdate();
    return SDL_JoystickGetButton(device_, button) != 0;
}
