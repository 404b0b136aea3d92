#include "core/Game.h"

#include "objects/PlayerObject.h"

namespace {

// Where the HUD's texts stand, in screen pixels.
constexpr double livesX = 520.0;
constexpr double livesY = 10.0;
constexpr double manaX = 10.0;
constexpr double manaY = 10.0;

}  // namespace

void Game::drawLevelAndHud(const PlayerObject& player)
{
    int32_t lives = player.lives();
    TextArguments livesArgument{TextArgument::of(lives)};
    queueText("white", "lives: %i", livesX, livesY, &livesArgument);
    queueText("white", "mana", manaX, manaY);
    powerBar_.setFraction(player.magic().manaFraction());
    level_->draw(screen_);
    powerBar_.drawHud(screen_);
}

bool Game::levelFrame()
{
    joystick_->open();
    input_.poll();
    if (input_.wasPressed(SDLK_ESCAPE) || joystick_->buttonDown(gp2x::buttonSelect)) {
        changeMode("pause");
        return true;
    }
    // Play needs a loaded level; without one (never the case in the game itself)
    // the frame only keeps the window alive.
    PlayerObject* player = level_ ? level_->player() : nullptr;
    if (player && player->lives() < 1) {
        changeMode("intro");
        return true;
    }
    if (input_.wasPressed(SDLK_F1)) {
        screen_.toggleFullScreen();
    }
    // The bound controls, the volume buttons, q and the "Finished level" test
    // come here, unless the player is dying.
    sound_.playQueued();
    if (player) {
        level_->update();
        if (level_->takeRestarted()) {
            return true;
        }
        drawLevelAndHud(*level_->player());
    }
    screen_.flip();
    return true;
}
