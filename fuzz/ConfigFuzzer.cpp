// The game configuration reader with every kind of template, on any bytes.
#include "FuzzSupport.h"

#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "resources/GameConfig.h"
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
    return 0;
}
