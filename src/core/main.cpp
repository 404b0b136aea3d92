#include "core/Game.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A start that failed ends with status 1, so that a launcher or a script sees
// the failure. The handheld build hands over to its menu program, which expects
// the game to end with 0 whatever happened.
constexpr int failedStartStatus = RUNEWALD_HAND_OVER != 0 ? 0 : 1;

}  // namespace

int main(int argc, char** argv)
{
    Game game;
    // Only a handheld build gives the machine back to its menu program at the end;
    // it has no window system whose quit request could end the game.
    game.screen().setHandOverOnExit(RUNEWALD_HAND_OVER != 0);
    game.setEndOnQuitEvent(RUNEWALD_HAND_OVER == 0);
    if (!game.init()) {
        // Ends at once: no tear-down, SDL stays as it is.
        std::exit(failedStartStatus);
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!game.start(arguments)) {
        // The editor could not open its level (it has said why); the game is
        // torn down as after a normal end.
        return failedStartStatus;
    }
    game.run();
    return 0;
}
