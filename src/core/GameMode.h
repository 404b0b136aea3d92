#pragma once

// What the main loop runs each frame.
enum class GameMode : int {
    Menu = 0,     // menuFrame
    Playing = 1,  // levelFrame
    Editor = 2,   // editorFrame
};

// "Menu", "Playing" or "Editor".
const char* gameModeName(GameMode mode);
