#include "core/Game.h"

bool Game::startTestPlay()
{
    // What is tried is exactly what a save would write and a load read back;
    // the editor's own level is left as it is.
    auto trial = std::make_unique<Level>();
    trial->setBroadPhase(broadPhase_);
    if (!trial->loadText(editor_.levelText(), &templates_.map())) {
        return false;
    }
    level_ = std::move(trial);
    testPlay_ = true;
    mode_ = GameMode::Playing;
    playMusic(level_->musicName());
    return true;
}

void Game::endTestPlay()
{
    testPlay_ = false;
    level_.reset();
    // The editor plays no music, and effects the trial asked for are not heard
    // later.
    sound_.stopMusic();
    discardQueuedSounds();
    mode_ = GameMode::Editor;
}
