/*
 * Runs the top-level game: init opens the screen and audio, reads game.xml into the level list,
 * templates, menu, mana bar and fonts, and builds the menu from the default key bindings. Named
 * requests switch between menu, play and editor. Every level load first replaces the current
 * level. run repeats runFrame, which dispatches on mode_ as it stands before each frame.
 */
#include "core/Game.h"

#include "core/CommandLine.h"
#include "core/GameConfigBuilder.h"
#include "objects/PlayerObject.h"

#include <cstdio>

namespace {

// The mixer's device: 22050 samples per second, signed 16-bit little-endian
// (AUDIO_S16LSB), mono, chunks of 1024 samples.
constexpr int audioFrequency = 22050;
constexpr uint16_t audioFormat = 0x8010;
constexpr int audioChannels = 1;
constexpr int audioChunkSize = 1024;

}  // namespace

// Until setPlatform names another, the joystick is the game's own SDL one.
Game::Game() : joystick_(&sdlJoystick_) {}

bool Game::init()
{
    if (!screen_.init()) {
        return false;
    }
    if (!SoundSystem::openAudio(audioFrequency, audioFormat, audioChannels, audioChunkSize)) {
        // The game runs silently.
        sound_.setEnabled(0);
    }
    fprintf(stderr, "Loading global templates\n");
    if (!loadConfig("game.xml")) {
        return false;
    }
    // A level from before is dropped; replaceLevel creates the next one when a game starts.
    level_.reset();
    setDefaultKeyBindings();
    menu_.build(keyBindings_);
    mode_ = GameMode::Menu;
    quitRequested_ = 0;
    gameStarted_ = 0;
    return true;
}

bool Game::loadConfig(const char* fileName)
{
    if (!fileName) {
        return false;
    }
    // The builder writes straight into the game's level list, templates, menu, mana bar and fonts.
    GameConfigBuilder builder(levelFiles_, templates_, menu_, powerBar_, fonts_);
    return readGameConfig(fileName, builder);
}

void Game::setDefaultKeyBindings()
{
    keyBindings_["climb up"] = SDLK_w;
    keyBindings_["climb down"] = SDLK_s;
    keyBindings_["left"] = SDLK_a;
    keyBindings_["right"] = SDLK_d;
    keyBindings_["jump"] = SDLK_SPACE;
    keyBindings_["attack"] = SDLK_PERIOD;
    keyBindings_["scroll"] = SDLK_COMMA;
}

bool Game::addLevelFile(const char* name)
{
    if (!name) {
        return false;
    }
    levelFiles_.push_back(name);
    return true;
}

bool Game::changeMode(const std::string& request)
{
    // The mode and flags change before the work that can fail; callers end the
    // main loop when a request fails.
    if (request == "pause") {
        mode_ = GameMode::Menu;
        menu_.showPage("pause");
        return true;
    }
    if (request == "intro") {
        gameStarted_ = 0;
        mode_ = GameMode::Menu;
        menu_.showPage("start page");
        playMusic(menu_.musicName());
        return true;
    }
    if (request == "continue") {
        mode_ = GameMode::Playing;
        return true;
    }
    if (request == "start game") {
        return startAtLevel(0);
    }
    if (request == "editor") {
        mode_ = GameMode::Editor;
        return openEditor();
    }
    // An unknown request changes nothing and reports success, so the main loop goes on.
    return true;
}

bool Game::openEditor()
{
    if (!editor_.open(&templates_.map())) {
        return false;
    }
    editor_.buildMenu(LevelEditor::defaultPanelFraction);
    return true;
}

bool Game::startAtLevel(uint32_t index)
{
    gameStarted_ = 1;
    mode_ = GameMode::Playing;
    return loadLevel(index);
}

bool Game::replaceLevel(uint32_t index)
{
    // The old level goes before the new one exists, and the new one is current
    // before it loads, so a failed load leaves it (not the old one) behind.
    level_.reset();
    level_ = std::make_unique<Level>();
    level_->setBroadPhase(broadPhase_);
    // The index is not checked here: loadLevel rejects one past the list, and nextLevel wraps it
    // to 0 first.
    return level_->load(levelFiles_[index], &templates_.map());
}

bool Game::loadLevel(uint32_t index)
{
    if (index >= levelFiles_.size()) {
        return false;
    }
    if (!replaceLevel(index)) {
        return false;
    }
    // The index moves only after a successful load; after a failure it still names the previous
    // file, whose level is already gone.
    levelIndex_ = index;
    playMusic(level_->musicName());
    return true;
}

bool Game::nextLevel()
{
    if (!level_ || !level_->player() || levelFiles_.empty()) {
        return false;
    }
    // Lives and mana are copied out now because replaceLevel destroys this player, which would
    // leave the reference dangling.
    const PlayerObject& leaving = *level_->player();
    int32_t lives = leaving.lives();
    double mana = leaving.magic().mana();

    // With three level files and index 2, the index becomes 3 and wraps to 0.
    levelIndex_ += 1;
    if (levelIndex_ >= levelFiles_.size()) {
        levelIndex_ = 0;
    }
    if (!replaceLevel(levelIndex_)) {
        return false;
    }
    PlayerObject& arriving = *level_->player();
    arriving.setLives(lives);
    arriving.magic().setMana(mana);
    playMusic(level_->musicName());
    return true;
}

void Game::playMusic(const char* fileName)
{
    sound_.loadMusic(fileName);
    sound_.playMusic();
}

bool Game::start(const std::vector<std::string>& arguments)
{
    std::optional<std::string> editorFile = editorFileFromArguments(arguments);
    if (editorFile) {
        setEditorFile(*editorFile);
        return changeMode("editor");
    }
    return changeMode("intro");
}

void Game::run(FrameObserver* observer)
{
    observer_ = observer;
    // The quit flag is checked before each frame, so the frame that sets it is the last one run.
    for (uint64_t frame = 0; !quitRequested_ && runFrame(frame); ++frame) {
    }
    observer_ = nullptr;
}

bool Game::takeQuitEvent()
{
    bool fromTestPlay = quitFromTestPlay_;
    quitFromTestPlay_ = false;
    // The test-play flag is cleared even when quit events are off, so it never answers a later
    // frame.
    return endOnQuitEvent_ && (input_.quitEvent() || fromTestPlay);
}

bool Game::runFrame(uint64_t frame)
{
    if (observer_) {
        observer_->beforeFrame(frame);
    }
    // The mode is read anew before every frame, so a frame that changes it
    // hands over to the other frame procedure at the next iteration.
    bool goOn;
    switch (mode_) {
    case GameMode::Playing:
        goOn = levelFrame();
        break;
    case GameMode::Editor:
        goOn = editorFrame();
        break;
    default:
        goOn = menuFrame();
        break;
    }
    // afterFrame is called even when the frame failed; its stop ends the loop whatever goOn is.
    if (observer_ && !observer_->afterFrame(frame)) {
        return false;
    }
    return goOn;
}

void Game::setPlatform(EventSource* events, Joystick* joystick, FrameClock* clock)
{
    input_.setEventSource(events);
    // Null falls back to the member SDL joystick, as after construction.
    joystick_ = joystick ? joystick : &sdlJoystick_;
    screen_.setClock(clock);
}
