/*
 * Loads a 2 by 2 level with one tile behind the objects, one tile in front of them and two
 * overlapping objects, then draws it. Reading single pixels shows the drawing order: tiles of
 * layer 0 first, then objects from last to first, so the first object ends on top, then tiles of
 * layer 1. The test subclass fills the active list by hand, because drawing only covers objects in
 * play.
 */
#include "level/Level.h"
#include "level/LevelTestSupport.h"

#include <gtest/gtest.h>

using namespace leveltest;

namespace {

// Puts every object in play, as the activation step of a frame would.
class PlayedLevel : public Level {
public:
    // Appends a raw pointer to each owned object to the active list; calling it twice would list
    // each object twice.
    void activateAll()
    {
        for (const auto& object : objects_)
            activeObjects_.push_back(object.get());
    }
};

TEST(LevelDrawTest, TilesBehindThenObjectsLastToFirstThenTilesInFront)
{
    ScratchDir dir;
    screen();
    clearScreen();
    setCellSizes(32, 32);
    dir.writeImage("data/images/draw-red.png", 32, 32, 0xff0000ff);
    dir.writeImage("data/images/draw-blue.png", 32, 32, 0x0000ffff);
    dir.writeImage("data/images/draw-green.png", 64, 32, 0x00ff00ff);
    dir.writeImage("data/images/draw-white.png", 64, 32, 0xffffffff);
    auto block = [](const char* name, char key, int layer, const char* image) {
        return std::string("<template class=\"BlockObject\"><name>") + name +
               "</name><boundary/><blockkey>" + key + "</blockkey><layer>" +
               std::to_string(layer) + "</layer><animation name=\"default\"><frame>" + image +
               "</frame></animation></template>";
    };
    auto mover = [](const char* name, const char* image) {
        return std::string("<template class=\"Player\"><name>") + name +
               "</name><boundary/><animation name=\"default\"><frame>" + image +
               "</frame></animation></template>";
    };
    // The red tile fills cell 0,0 on layer 0 and the blue one cell 1,0 on layer 1. The green
    // object covers x 0 to 63 and y 0 to 31; the white one covers x 16 to 79 and y 16 to 47.
    dir.write("data/levels/draw.xml",
              "<level><layout>rb\n..</layout>" + block("behind", 'r', 0, "draw-red.png") +
                  block("front", 'b', 1, "draw-blue.png") + mover("first", "draw-green.png") +
                  mover("second", "draw-white.png") +
                  "<levelobject type=\"first\" x=\"0\" y=\"0\"/>"
                  "<levelobject type=\"second\" x=\"16\" y=\"16\"/></level>");
    PlayedLevel level;
    ASSERT_TRUE(level.load("draw.xml", nullptr));
    level.activateAll();
    // A new level starts with its camera at x 300, so the camera is moved to 0,0 to put the grid
    // at the screen origin.
    level.setCamera(0, 0);
    level.draw(screen());

    EXPECT_EQ(pixel(5, 5) & 0xff00ff, 0u);           // the first object covers the red tile
    EXPECT_NE(pixel(5, 5) & 0x00ff00, 0u);
    // Both objects cover 20,20. Green there, with no red or blue, means the first object was drawn
    // over the second.
    EXPECT_EQ(pixel(20, 20) & 0xff00ff, 0u);         // ... and the second object
    EXPECT_EQ(pixel(40, 5) & 0xffff00, 0u);          // the blue tile covers the object
    EXPECT_NE(pixel(40, 5) & 0x0000ff, 0u);
    EXPECT_NE(pixel(70, 40) & 0xff0000, 0u);         // the second object where alone
}

}  // namespace
