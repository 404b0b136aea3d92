// The level loader, with the templates of the bundled game.xml, on any bytes.
#include "FuzzSupport.h"

#include "level/Level.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::enterScratchGame();
    fuzzing::bundledTemplates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::writeFile("data/levels/fuzz.xml", data, size);
    Level level;
    level.load("fuzz.xml", &fuzzing::bundledTemplates().map());
    return 0;
}
