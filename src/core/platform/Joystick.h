#pragma once

#include <SDL.h>

// SDL button numbers of the GP2X's joystick.
namespace gp2x {
constexpr int buttonUp = 0;
constexpr int buttonLeft = 2;
constexpr int buttonDown = 4;
constexpr int buttonRight = 6;
constexpr int buttonStart = 8;
constexpr int buttonSelect = 9;
constexpr int buttonScroll = 12;
constexpr int buttonAttack = 13;
constexpr int buttonJump = 15;
constexpr int buttonVolumeUp = 16;
constexpr int buttonVolumeDown = 17;
}  // namespace gp2x

// Joystick 0, read level-triggered: a button is down for as long as it is held.
class Joystick {
public:
    virtual ~Joystick() = default;
    // Called at the start of every menu and level frame.
    virtual void open() = 0;
    // False for every button when there is no joystick.
    virtual bool buttonDown(int button) = 0;
};

class SdlJoystick : public Joystick {
public:
    // SDL hands back the already open device on every later call.
    void open() override;
    bool buttonDown(int button) override;

private:
    // Closed by SDL_Quit, not by us.
    SDL_Joystick* device_ = nullptr;
};
