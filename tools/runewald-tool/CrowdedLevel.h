#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A generated game for stress tests and benchmarks: game.xml, one picture and
// two levels. "crowded.xml" is 80 by 46 cells with nine floors and `objects`
// objects (walkers, jars, falling blocks, platforms with routes, movers and
// fruit throwers) spread over them by a seeded generator, the player in the
// middle. "floors.xml" has as many walkers spread along long floors, every
// second row of a 92 by 92 grid. Every object stays within reach of the camera
// while the player lives, so all are in play.
// Writes below directory; false after a message when a file cannot be written.
bool writeCrowdedGame(const std::string& directory, int objects, uint32_t seed);

// A big level for loading benchmarks, "large.xml", beside the game written by
// writeCrowdedGame (whose templates it uses): a layout of many rows and columns,
// some dozens of level templates (blocks, walkers, platforms) and objects with
// routes until the file has about `bytes` bytes. False after a message when the
// file cannot be written.
bool writeLargeLevel(const std::string& directory, size_t bytes, uint32_t seed);
