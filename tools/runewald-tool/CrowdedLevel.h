#pragma once

#include <cstdint>
#include <string>

// A generated game for stress tests and benchmarks: game.xml, one picture and
// the level "crowded.xml", 80 by 46 cells with nine floors and `objects`
// objects (walkers, jars, falling blocks, platforms with routes, movers and
// fruit throwers) spread over them by a seeded generator, the player in the
// middle. Every object stays within reach of the camera, so all are in play.
// Writes below directory; false after a message when a file cannot be written.
bool writeCrowdedGame(const std::string& directory, int objects, uint32_t seed);
