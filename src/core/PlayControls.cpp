/*
 * Tables the seven play actions, each pairing a key binding name and a handheld button with what
 * it does to the player.
 */
#include "core/PlayControls.h"

#include "core/platform/Joystick.h"
#include "objects/PlayerObject.h"

// The order matches the checks in Game::readPlayControls; the lambdas capture nothing, so they
// convert to plain function pointers.
const std::array<PlayControl, 7> playControls = {{
    {"climb up", gp2x::buttonUp, [](PlayerObject& player) { player.climbUp(); }},
    {"climb down", gp2x::buttonDown, [](PlayerObject& player) { player.climbDown(); }},
    {"left", gp2x::buttonLeft, [](PlayerObject& player) { player.moveLeft(); }},
    {"right", gp2x::buttonRight, [](PlayerObject& player) { player.moveRight(); }},
    {"scroll", gp2x::buttonScroll, [](PlayerObject& player) { player.magic().scroll(); }},
    {"attack", gp2x::buttonAttack, [](PlayerObject& player) { player.attack(); }},
    {"jump", gp2x::buttonJump, [](PlayerObject& player) { player.jump(); }},
}};
