// The browser's entry point. A page may never block, so instead of Game::run
// the browser calls back once per animation frame and the game's frames are
// paced here, 25 ms apart, from the page's clock.
//
// Arguments come from the page's address (runewald.html?a=1&b turns into
// "--a 1 --b"); only the test mode reads them. With "--test" the page plays like
// `runewald-tool run`: an input script, a virtual clock, frames as fast as the
// browser allows, one trace line per frame on standard output (the console) and
// shots into the in-memory file system, where the test collects them.

#include "InputScript.h"
#include "RunCommand.h"
#include "RunObserver.h"
#include "ScriptPlayer.h"
#include "SdlSetup.h"

#include "core/Game.h"

#include <emscripten.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The page's millisecond clock; flip's sleep is left out, the loop below waits.
class PageClock : public FrameClock {
public:
    uint32_t ticks() override { return static_cast<uint32_t>(emscripten_get_now()); }
    void delay(uint32_t) override {}
};

struct Host {
    Game game;
    PageClock pageClock;
    uint64_t frame = 0;
    double nextFrameAt = 0;
    // Test mode only.
    bool test = false;
    RunOptions options;
    std::vector<ScriptEvent> script;
    VirtualClock virtualClock;
    NoJoystick noJoystick;
    std::unique_ptr<ScriptPlayer> player;
    std::unique_ptr<RunObserver> observer;
};

// Frames a callback may catch up on after the page was slow; beyond that the
// game slows down rather than jumping ahead.
constexpr int maximumCatchUp = 4;
// A test callback runs frames for this many milliseconds, then lets the page breathe.
constexpr double testSlice = 40;

void finish(Host& host, const char* how)
{
    emscripten_cancel_main_loop();
    if (host.test) {
        printf("runewald-test %s %llu\n", how, static_cast<unsigned long long>(host.frame));
        fflush(stdout);
    }
    EM_ASM({
        if (Module.onGameEnd) {
            Module.onGameEnd();
        }
    });
}

// False when the game has ended.
bool step(Host& host)
{
    bool goOn = host.game.runFrame(host.frame);
    ++host.frame;
    return goOn && (host.test || !host.game.quitRequested());
}

void callback(void* argument)
{
    Host& host = *static_cast<Host*>(argument);
    double now = emscripten_get_now();
    if (host.test) {
        while (emscripten_get_now() - now < testSlice) {
            if (!step(host)) {
                finish(host, host.observer->shotsFailed() ? "failed" : "done");
                return;
            }
        }
        return;
    }
    for (int run = 0; run < maximumCatchUp && now >= host.nextFrameAt; ++run) {
        if (!step(host)) {
            finish(host, "done");
            return;
        }
        host.nextFrameAt += Screen::frameTime;
    }
    if (now >= host.nextFrameAt) {
        host.nextFrameAt = now + Screen::frameTime;
    }
}

bool startTest(Host& host, const std::vector<std::string>& arguments)
{
    if (!parseRunOptions(arguments, host.options)) {
        return false;
    }
    if (!host.options.inputPath.empty() &&
        !loadInputScript(host.options.inputPath, host.script)) {
        return false;
    }
    host.player = std::make_unique<ScriptPlayer>(host.script, nullptr, &host.noJoystick);
    host.game.setPlatform(host.player.get(), host.player.get(), &host.virtualClock);
    if (!host.game.init()) {
        return false;
    }
    if (!startGame(host.game, host.options)) {
        fprintf(stderr, "runewald: the game did not start\n");
        return false;
    }
    host.observer = std::make_unique<RunObserver>(host.game, host.options, host.player.get(),
                                                  nullptr, &std::cout);
    host.game.setObserver(host.observer.get());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Lives as long as the page; the browser ends the program by closing it.
    Host* host = new Host;
    if (!arguments.empty() && arguments.front() == "--test") {
        host->test = true;
        arguments.erase(arguments.begin());
        if (!startTest(*host, arguments)) {
            finish(*host, "failed");
            return 0;
        }
    } else {
        host->game.setPlatform(nullptr, nullptr, &host->pageClock);
        // Always the intro: the editor stays on the desktop, since a page has
        // nowhere to save a level to.
        if (!host->game.init() || !host->game.start({})) {
            finish(*host, "failed");
            return 0;
        }
    }
    host->nextFrameAt = emscripten_get_now();
    emscripten_set_main_loop_arg(callback, host, 0, 0);
    return 0;
}
