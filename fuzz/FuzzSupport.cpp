#include "FuzzSupport.h"

#include "audio/SoundSystem.h"
#include "core/GameConfigBuilder.h"
#include "level/Level.h"
#include "level/PowerBar.h"
#include "menu/GameMenu.h"
#include "objects/BaseObject.h"
#include "text/Fonts.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace fuzzing {

namespace {

[[noreturn]] void giveUp(const std::string& what)
{
    std::fprintf(stderr, "fuzz set-up: %s\n", what.c_str());
    std::exit(1);
}

// The bundled game, from the source tree the fuzzers were built in.
fs::path bundledGame()
{
    return fs::path(RUNEWALD_SOURCE_DIR) / "game";
}

}  // namespace

void enterScratchGame()
{
    std::string pattern = (fs::temp_directory_path() / "runewald-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        giveUp("no scratch directory");
    fs::path scratch(pattern);
    std::error_code error;
    fs::create_directories(scratch / "data" / "levels", error);
    fs::create_directory_symlink(bundledGame() / "data" / "images", scratch / "data" / "images",
                                 error);
    fs::create_directory_symlink(bundledGame() / "data" / "sounds", scratch / "data" / "sounds",
                                 error);
    fs::copy_file(bundledGame() / "game.xml", scratch / "game.xml", error);
    if (error || chdir(scratch.c_str()) != 0)
        giveUp("cannot prepare " + scratch.string());

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !SDL_SetVideoMode(640, 480, 16, SDL_HWPALETTE))
        giveUp(std::string("SDL video: ") + SDL_GetError());
    // As in the game: sound effects load when the device opened.
    SoundSystem::openAudio(22050, 0x8010, 1, 1024);
}

const TemplateStore& bundledTemplates()
{
    static const TemplateStore* store = [] {
        auto* templates = new TemplateStore;
        std::vector<std::string> levelFiles;
        static GameMenu menu;
        static PowerBar powerBar;
        static Fonts fonts;
        GameConfigBuilder target{levelFiles, *templates, menu, powerBar, fonts};
        if (!readGameConfig("game.xml", target))
            giveUp("the bundled game.xml does not load");
        return templates;
    }();
    return *store;
}

void writeFile(const std::string& relativePath, const uint8_t* data, size_t size)
{
    std::ofstream out(relativePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        giveUp("cannot write " + relativePath);
}

void writeFile(const std::string& relativePath, const std::string& text)
{
    writeFile(relativePath, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string savedForm(const Level& level, const TemplateStore& globals)
{
    // Width and height as the editor writes them: a one-row layout has no line
    // feed to measure its width by.
    std::string text = "<?xml version=\"1.0\"?>\n<level><width>" +
                       std::to_string(level.width()) + "</width><height>" +
                       std::to_string(level.height()) + "</height>" + level.tiles().toXml();
    // Every template of the level's own, those named like a global one among
    // them: leaving such a one out would turn its objects into the global kind.
    for (const auto& [name, object] : level.templates()) {
        if (globals.find(name) != object)
            text += object->toXml(false);
    }
    for (const auto& object : level.objects())
        text += object->toXml(true);
    return text + "</level>\n";
}

}  // namespace fuzzing
