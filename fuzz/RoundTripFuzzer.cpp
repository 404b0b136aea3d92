// Whatever level loads must save, load back, and save again to the same text:
// the objects' and templates' toXml and the loader agree.
#include "FuzzSupport.h"

#include "level/Level.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::enterScratchGame();
    fuzzing::bundledTemplates();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TemplateStore& globals = fuzzing::bundledTemplates();
    fuzzing::writeFile("data/levels/fuzz.xml", data, size);
    Level level;
    if (!level.load("fuzz.xml", &globals.map()))
        return 0;
    std::string saved = fuzzing::savedForm(level, globals);
    fuzzing::writeFile("data/levels/saved.xml", saved);
    Level copy;
    if (!copy.load("saved.xml", &globals.map())) {
        std::fprintf(stderr, "the saved level does not load:\n%s", saved.c_str());
        std::abort();
    }
    std::string savedAgain = fuzzing::savedForm(copy, globals);
    if (savedAgain != saved) {
        std::fprintf(stderr, "saved once:\n%s\nsaved again:\n%s", saved.c_str(),
                     savedAgain.c_str());
        std::abort();
    }
    return 0;
}
