#include "core/Game.h"

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    Game game;
    // Only a handheld build gives the machine back to its menu program at the end.
    game.screen().setHandOverOnExit(RUNEWALD_HAND_OVER != 0);
    if (!game.init()) {
        // Ends at once: no tear-down, SDL stays as it is.
        std::exit(0);
    }
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (game.start(arguments)) {
        game.run();
    }
    return 0;
}
