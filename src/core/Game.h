#pragma once

#include "audio/SoundSystem.h"
#include "core/EventSource.h"
#include "core/FrameObserver.h"
#include "core/GameMode.h"
#include "core/Input.h"
#include "core/Joystick.h"
#include "core/Screen.h"
#include "text/Fonts.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

    // Applies the command line (program name excluded): "--lvledit FILE" opens
    // the editor, anything else the intro. The result of that request.
    bool start(const std::vector<std::string>& arguments);
    // Runs frames until the quit flag is set, a frame fails or the observer
    // (optional) says stop.
    void run(FrameObserver* observer = nullptr);

    bool menuFrame();
    bool levelFrame();
    bool editorFrame();

    // Where input, joystick and frame pacing come from; not owned, null restores
    // SDL's own.
    void setPlatform(EventSource* events, Joystick* joystick, FrameClock* clock);
    // The level file the editor opens.
    void setEditorFile(const std::string& fileName) { editorFile_ = fileName; }

    GameMode mode() const { return mode_; }
    int32_t quitRequested() const { return quitRequested_; }
    int32_t gameStarted() const { return gameStarted_; }
    uint32_t levelIndex() const { return levelIndex_; }
    const std::vector<std::string>& levelFiles() const { return levelFiles_; }
    // The controls page rebinds entries in place.
    std::map<std::string, int32_t>& keyBindings() { return keyBindings_; }
    const std::map<std::string, int32_t>& keyBindings() const { return keyBindings_; }
    const std::string& editorFile() const { return editorFile_; }
    Screen& screen() { return screen_; }
    Input& input() { return input_; }
    SoundSystem& sound() { return sound_; }
    Fonts& fonts() { return fonts_; }

private:
    void setDefaultKeyBindings();
    // Opens editorFile_ in the level editor and builds its object panel.
    bool openEditor();
    // Replaces the current level with level file number index.
    bool loadLevelFile(uint32_t index);

    // Declaration order is construction order; the reverse is the tear-down
    // order: the level goes first, then the containers, then the Screen (which
    // shuts SDL down), then the editor, menu, sound, mana bar and fonts.
    Fonts fonts_;
    // powerBar_ (PowerBar, the mana bar) belongs here.
    SoundSystem sound_;
    // menu_ (GameMenu) belongs here.
    // editor_ (LevelEditor) belongs here.
    Screen screen_;
    Input input_;
    std::vector<std::string> levelFiles_;
    // templates_ (the global templates by name) belongs here.
    std::map<std::string, int32_t> keyBindings_;
    // level_ (the current Level, owned) belongs here.
    uint32_t levelIndex_ = 0;
    int32_t quitRequested_ = 0;
    int32_t gameStarted_ = 0;
    GameMode mode_ = GameMode::Menu;

    // Kept for the editor until it opens the file.
    std::string editorFile_;
    SdlJoystick sdlJoystick_;
    Joystick* joystick_;
};
