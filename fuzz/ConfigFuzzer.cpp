// The game configuration reader with every kind of template, on any bytes.
#include "FuzzSupport.h"

#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "resources/GameConfig.h"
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
    ConfigTarget target{levelFiles, templates, menu, powerBar, fonts};
    readGameConfig("fuzz-game.xml", target);
    // The cache remembers every spelling of an image name ("a.png", "./a.png")
    // as its own image: across millions of configurations that is unbounded.
    // Nothing of this run uses its images any more once the menu and the
    // templates go; the bundled names reload cheaply.
    if (imageCache.size() > 128)
        imageCache.clear();
    return 0;
}
