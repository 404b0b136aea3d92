// The game configuration reader with every kind of template, on any bytes.
#include "FuzzSupport.h"

#include "audio/SoundSystem.h"
#include "core/GameConfigBuilder.h"
#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "menu/MenuBackground.h"
#include "resources/ImageCache.h"
#include "text/Fonts.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::enterScratchGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::writeFile("fuzz-game.xml", data, size);
    std::vector<std::string> levelFiles;
    TemplateStore templates;
    GameMenu menu;
    PowerBar powerBar;
    Fonts fonts;
    GameConfigBuilder target{levelFiles, templates, menu, powerBar, fonts};
    readGameConfig("fuzz-game.xml", target);
    // Fonts are program-wide, and each run registers its own names.
    clearFonts();
    // The caches remember every spelling of a file name ("a.png", "./a.png")
    // as a file of its own: across millions of configurations that is
    // unbounded. Nothing of this run uses its images or effects any more once
    // the menu and the templates are gone; the bundled names reload cheaply.
    if (imageCache.size() > 128) {
        menuBackground = nullptr;
        imageCache.clear();
    }
    if (soundCache.size() > 64)
        soundCache.clear();
    return 0;
}
