#pragma once

#include "audio/SoundSystem.h"
#include "core/FrameObserver.h"
#include "core/GameMode.h"
#include "core/platform/EventSource.h"
#include "core/platform/Input.h"
#include "core/platform/Joystick.h"
#include "core/platform/Screen.h"
#include "editor/LevelEditor.h"
#include "level/Level.h"
#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "objects/TemplateStore.h"
#include "text/Fonts.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class PlayerObject;

// The one top-level object: owns every long-lived part, switches between the
// menus, play and the editor, and runs the main loop.
class Game {
public:
    Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Starts SDL, opens the audio device, reads the configuration and sets the
    // default key bindings.
    bool init();
    // Reads game.xml (its root element, cell sizes, level list, templates, menus,
    // fonts and mana bar) into the game.
    bool loadConfig(const char* fileName);
    // false when name is null.
    bool addLevelFile(const char* name);

    // The requests "pause", "intro", "continue", "start game" and "editor";
    // any other name changes nothing and returns true.
    bool changeMode(const std::string& request);
    // false, changing nothing, when index is past the level list.
    bool loadLevel(uint32_t index);
    // Starts a game on level file number index instead of the first one, as the
    // request "start game" does for level 0.
    bool startAtLevel(uint32_t index);
    // Moves on to the next level file (after the last, the first), carrying the
    // player's lives and mana.
    bool nextLevel();

    // Applies the command line (program name excluded): "--lvledit FILE" opens
    // the editor, anything else the intro. The result of that request.
    bool start(const std::vector<std::string>& arguments);
    // The editor's level as a save would write it, loaded from memory and played
    // in the level frame; false, staying in the editor, when it cannot be loaded.
    bool startTestPlay();
    // Back to the editor as it was before the test-play; the played level is gone.
    void endTestPlay();
    bool testPlaying() const { return testPlay_; }

    // Runs frames until the quit flag is set, a frame fails or the observer
    // (optional) says stop.
    void run(FrameObserver* observer = nullptr);
    // One turn of that loop, for hosts that drive the frames themselves (a
    // browser calls back once per frame and must never be blocked): false when
    // the loop would end after it. The quit flag is the caller's to check.
    bool runFrame(uint64_t frame);
    // Not owned; the observer runFrame reports to (run sets its own).
    void setObserver(FrameObserver* observer) { observer_ = observer; }

    bool menuFrame();
    bool levelFrame();
    bool editorFrame();
    // Escape in the editor, or any other request to leave it: quits at once
    // when nothing is unsaved, otherwise the first request shows a notice and
    // the next one quits.
    void requestEditorQuit();
    // The level frame's picture: the level with the lives, the "mana" caption and
    // the mana bar over it (not flipped). Public for measuring the drawing alone.
    void drawLevelAndHud(const PlayerObject& player);

    // Where input, joystick and frame pacing come from; not owned, null restores
    // SDL's own.
    void setPlatform(EventSource* events, Joystick* joystick, FrameClock* clock);
    // Whether the window system's quit request (closing the window, SIGINT or
    // SIGTERM through SDL) ends the program as the menus' "Quit" does; on by
    // default. The handheld has no window system and leaves it off.
    void setEndOnQuitEvent(bool on) { endOnQuitEvent_ = on; }
    // Whether the levels this game loads use the collision broad phase (on by
    // default); play is the same either way.
    void setBroadPhase(bool on) { broadPhase_ = on; }
    // The level file the editor opens (below ./data/levels/) and saves (in the
    // working directory).
    void setEditorFile(const std::string& fileName) { editor_.setFileName(fileName); }

    GameMode mode() const { return mode_; }
    int32_t quitRequested() const { return quitRequested_; }
    // Takes back a request to quit, so that a long unattended run goes on in the
    // same mode (the run loop checks the flag after each frame).
    void withdrawQuit() { quitRequested_ = 0; }
    int32_t gameStarted() const { return gameStarted_; }
    uint32_t levelIndex() const { return levelIndex_; }
    const std::vector<std::string>& levelFiles() const { return levelFiles_; }
    // The controls page rebinds entries in place.
    std::map<std::string, int32_t>& keyBindings() { return keyBindings_; }
    const std::map<std::string, int32_t>& keyBindings() const { return keyBindings_; }
    const std::string& editorFile() const { return editor_.fileName(); }
    Screen& screen() { return screen_; }
    Input& input() { return input_; }
    SoundSystem& sound() { return sound_; }
    Fonts& fonts() { return fonts_; }
    PowerBar& powerBar() { return powerBar_; }
    GameMenu& menu() { return menu_; }
    // Used only in the Editor mode.
    LevelEditor& editor() { return editor_; }
    const LevelEditor& editor() const { return editor_; }
    const TemplateStore& templates() const { return templates_; }
    // The current level; null until the first one is created.
    Level* level() const { return level_.get(); }

private:
    void setDefaultKeyBindings();
    // Opens the editor's level file and builds its object panel.
    bool openEditor();
    // A new, empty level becomes current (deleting the old one) and is loaded from
    // level file number index; it stays current even when loading fails.
    bool replaceLevel(uint32_t index);
    void playMusic(const char* fileName);
    // Whether the action's key binding is held or the joystick button is down.
    bool actionHeld(const char* action, int button);
    // The level frame's controls, the volume buttons, the skip key and the
    // finish; false when the next level cannot be loaded.
    bool readPlayControls();
    // The window system asked to end in this frame's poll, or during the
    // test-play that it ended (taken once); never when that request is off.
    bool takeQuitEvent();
    // The level is done (finished or skipped): the next level, or in a
    // test-play the editor. False when the next level cannot be loaded.
    bool finishLevel();

    // Declaration order is construction order; the reverse is the tear-down
    // order: the level goes first, then the containers, then the Screen (which
    // shuts SDL down), then the editor, menu, sound, mana bar and fonts.
    Fonts fonts_;
    PowerBar powerBar_;
    SoundSystem sound_;
    GameMenu menu_;
    LevelEditor editor_;
    Screen screen_;
    Input input_;
    std::vector<std::string> levelFiles_;
    TemplateStore templates_;
    std::map<std::string, int32_t> keyBindings_;
    std::unique_ptr<Level> level_;
    uint32_t levelIndex_ = 0;
    int32_t quitRequested_ = 0;
    int32_t gameStarted_ = 0;
    GameMode mode_ = GameMode::Menu;

    bool broadPhase_ = true;
    // The level frame plays the editor's level: escape, the finish and the last
    // life lead back to the editor instead of the menus or the next level.
    bool testPlay_ = false;
    bool endOnQuitEvent_ = true;
    // A quit request ended a test-play; the editor answers it in its next frame
    // as it answers escape.
    bool quitFromTestPlay_ = false;
    FrameObserver* observer_ = nullptr;  // while run runs
    SdlJoystick sdlJoystick_;
    Joystick* joystick_;
    // The lives shown by the HUD and the argument list that refers to them, made
    // once so that a frame's drawing allocates nothing.
    int32_t hudLives_ = 0;
    TextArguments hudLivesArgument_{TextArgument::of(hudLives_)};
};
