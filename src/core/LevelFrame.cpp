#include "core/Game.h"

#include "objects/PlayerObject.h"

namespace {

// Where the HUD's texts stand, in screen pixels.
constexpr double livesX = 520.0;
constexpr double livesY = 10.0;
constexpr double manaX = 10.0;
constexpr double manaY = 10.0;

// The volume buttons' settings of the sound system.
constexpr int32_t soundOn = 2;
constexpr int32_t soundOff = 0;

}  // namespace

void Game::drawLevelAndHud(const PlayerObject& player)
{
    hudLives_ = player.lives();
    queueText("white", "lives: %i", livesX, livesY, &hudLivesArgument_);
    queueText("white", "mana", manaX, manaY);
    powerBar_.setFraction(player.magic().manaFraction());
    level_->draw(screen_);
    powerBar_.drawHud(screen_);
}

bool Game::actionHeld(const char* action, int button)
{
    // Looked up afresh every time, so that a rebinding acts in the next frame.
    auto binding = keyBindings_.find(action);
    bool keyHeld = binding != keyBindings_.end() && input_.isHeld(binding->second);
    return keyHeld || joystick_->buttonDown(button);
}

bool Game::readPlayControls()
{
    PlayerObject* player = level_->player();
    if (actionHeld("climb up", gp2x::buttonUp))
        player->climbUp();
    if (actionHeld("climb down", gp2x::buttonDown))
        player->climbDown();
    if (actionHeld("left", gp2x::buttonLeft))
        player->moveLeft();
    if (actionHeld("right", gp2x::buttonRight))
        player->moveRight();
    if (actionHeld("scroll", gp2x::buttonScroll))
        player->magic().scroll();
    if (actionHeld("attack", gp2x::buttonAttack))
        player->attack();
    if (actionHeld("jump", gp2x::buttonJump))
        player->jump();
    if (joystick_->buttonDown(gp2x::buttonVolumeUp))
        sound_.setEnabled(soundOn);
    if (joystick_->buttonDown(gp2x::buttonVolumeDown))
        sound_.setEnabled(soundOff);
    if (input_.wasPressed(SDLK_q) && !finishLevel())
        return false;
    // A test-play that ended has left no level behind.
    if (mode_ != GameMode::Playing)
        return true;
    // After a skip this is the new level's player.
    if (level_->player()->hasProperty(Property::finishedLevel) && !finishLevel())
        return false;
    return true;
}

bool Game::finishLevel()
{
    if (testPlay_) {
        endTestPlay();
        return true;
    }
    return nextLevel();
}

bool Game::levelFrame()
{
    joystick_->open();
    input_.poll();
    if (takeQuitEvent()) {
        if (testPlay_) {
            // The editor decides, as for escape there, whether the program ends.
            endTestPlay();
            quitFromTestPlay_ = true;
        } else {
            quitRequested_ = 1;
        }
        return true;
    }
    if (input_.wasPressed(SDLK_ESCAPE) || joystick_->buttonDown(gp2x::buttonSelect)) {
        // A test-play has no pause menu: escape leads back to the editor.
        if (testPlay_) {
            endTestPlay();
        } else {
            changeMode("pause");
        }
        return true;
    }
    // Play needs a loaded level; without one (never the case in the game itself)
    // the frame only keeps the window alive.
    PlayerObject* player = level_ ? level_->player() : nullptr;
    if (player && player->lives() < 1) {
        if (testPlay_) {
            endTestPlay();
        } else {
            changeMode("intro");
        }
        return true;
    }
    if (input_.wasPressed(SDLK_F1)) {
        screen_.toggleFullScreen();
    }
    if (!player) {
        screen_.flip();
        return true;
    }
    if (!player->hasProperty(Property::dying) && !readPlayControls()) {
        return false;
    }
    if (mode_ != GameMode::Playing) {
        // The test-play ended; the editor takes the next frame.
        return true;
    }
    sound_.playQueued();
    if (observer_)
        observer_->beforePart(LevelFramePart::Update);
    level_->update();
    if (observer_)
        observer_->afterPart(LevelFramePart::Update);
    if (level_->takeRestarted()) {
        return true;
    }
    if (observer_)
        observer_->beforePart(LevelFramePart::Draw);
    drawLevelAndHud(*level_->player());
    if (observer_)
        observer_->afterPart(LevelFramePart::Draw);
    screen_.flip();
    return true;
}
