/*
 * Checks the XML that toXml writes. With true it writes a levelobject record holding the template
 * name and the start position and velocity, with a route for moving objects. With false it writes
 * a template of class, name, layer, boundary, sounds, properties, animations and block key.
 * Attributes come out in alphabetical order with six decimals, and &, <, > and double quotes are
 * escaped. The place helper sets the start through placeFromTemplate, so later setPosition or
 * setVelocity calls show that the start, not the current state, is written.
 */
#include "objects/BaseObject.h"
#include "objects/BlockObject.h"
#include "objects/EnemyGroundObject.h"
#include "objects/MovingGroundObject.h"
#include "objects/ObjectPlacement.h"
#include "objects/PlayerObject.h"
#include "objects/RuneObject.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// Builds a throwaway template with only a name and a "default" animation, then places object from
// it at (x, y) with velocity (vx, vy).
void place(BaseObject& object, const std::string& name, double x, double y, double vx, double vy)
{
    BaseObject source;
    source.setName(name);
    source.animations().addAnimation("default");
    placeFromTemplate(object, source, x, y, vx, vy);
}

// A level object writes its template's name and where and how it started, not
// where it stands now; moving ones add their route (directions in degrees,
// an empty route when they have none), blocks do not.
TEST(ObjectXml, LevelObjectsWriteTheirStartAndRoute)
{
    struct Case {
        const char* what;
        // A factory per case, so each case builds a fresh object and can set it up before placing.
        std::function<std::unique_ptr<BaseObject>()> make;
        std::string expected;
    };
    const Case cases[] = {
        {"moved after placing",
         [] {
             auto object = std::make_unique<BaseObject>();
             place(*object, "walker", 10.5, 20.0, 1.0, -2.0);
             // Moved and stopped after placing; the expected line still holds 10.5, 20, 1 and -2.
             object->setPosition(99.0, 98.0);
             object->setVelocity(0.0, 0.0);
             return object;
         },
         "<levelobject type = \"walker\" vx = \"1.000000\" vy = \"-2.000000\" "
         "x = \"10.500000\" y = \"20.000000\"/>\n"},
        {"route in degrees",
         [] {
             auto object = std::make_unique<EnemyGroundObject>();
             testing::internal::CaptureStderr();
             // Points are given as speed, direction in degrees, ticks; the route lines write them
             // as direction, speed, ticks.
             object->addRoutePoint(2.5, 90.0, 10);
             object->addRoutePoint(1.0, 180.0, 20);
             testing::internal::GetCapturedStderr();
             place(*object, "platform", 64.0, 32.0, 0.0, 0.0);
             object->setPosition(0.0, 0.0);
             return std::unique_ptr<BaseObject>(std::move(object));
         },
         "<levelobject type = \"platform\" vx = \"0.000000\" vy = \"0.000000\" "
         "x = \"64.000000\" y = \"32.000000\">\n"
         "<route>\n"
         "<point direction = \"90.000000\" speed = \"2.500000\" ticks = \"10\"/>\n"
         "<point direction = \"180.000000\" speed = \"1.000000\" ticks = \"20\"/>\n"
         "</route>\n"
         "</levelobject>\n"},
        {"mover without a route",
         [] {
             // A mover without route points still writes an empty route element.
             auto object = std::make_unique<MovingGroundObject>();
             place(*object, "crate", 1.0, 2.0, 3.0, 4.0);
             return std::unique_ptr<BaseObject>(std::move(object));
         },
         "<levelobject type = \"crate\" vx = \"3.000000\" vy = \"4.000000\" "
         "x = \"1.000000\" y = \"2.000000\">\n"
         "<route>\n"
         "</route>\n"
         "</levelobject>\n"},
        {"block, one line",
         [] {
             auto block = std::make_unique<BlockObject>();
             // Key and layer are set, yet the levelobject line has neither.
             block->setBlockKey('#');
             block->setLayer(1);
             place(*block, "brick", 32.0, 64.0, 0.0, 0.0);
             return std::unique_ptr<BaseObject>(std::move(block));
         },
         "<levelobject type = \"brick\" vx = \"0.000000\" vy = \"0.000000\" "
         "x = \"32.000000\" y = \"64.000000\"/>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // toXml(true) selects the levelobject form.
        EXPECT_EQ(c.make()->toXml(true), c.expected);
    }
}

TEST(ObjectXml, NamesAndWordsAreEscaped)
{
    BaseObject object;
    // The name carries &, < and >, escaped both in the type attribute and in the name element.
    place(object, "Tom & <Jerry>", 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(object.toXml(true),
              "<levelobject type = \"Tom &amp; &lt;Jerry&gt;\" vx = \"0.000000\" "
              "vy = \"0.000000\" x = \"0.000000\" y = \"0.000000\"/>\n");
    // The class name goes into the template's class attribute; the double quotes in the property
    // become &quot;.
    object.setClassName("Player");
    object.addProperty("salt & \"pepper\"");
    // No layer element appears for a plain BaseObject, and the animation from place() is written
    // even though it has no frames.
    EXPECT_EQ(object.toXml(false),
              "<template class = \"Player\">\n"
              "<name>Tom &amp; &lt;Jerry&gt;</name>\n"
              "<boundary x0 = \"0.000000\" x1 = \"0.000000\" y0 = \"0.000000\" y1 = \"0.000000\"/>\n"
              "<property>salt &amp; &quot;pepper&quot;</property>\n"
              "<animation name = \"default\">\n"
              "</animation>\n"
              "</template>\n");
}

TEST(ObjectXml, BlockTemplateWritesEveryItemInOrder)
{
    // The frame image is written into a scratch directory first; addFrame must succeed for the
    // frame line to be written.
    ensureVideo();
    ScratchDir dir;
    dir.writeImage("data/images/objects-xml-brick.png", 4, 4, 0x804020ff);
    BlockObject block;
    block.setClassName("BlockObject");
    block.setName("brick");
    block.setLayer(1);
    block.setBoundary(0.0, 0.5, 32.0, 31.25);
    // Hides what adding the sound writes to stderr; the sound is still written with its action.
    testing::internal::CaptureStderr();
    block.sounds().add("hit", "objects-xml-hit.wav");
    testing::internal::GetCapturedStderr();
    block.addProperty("solid");
    block.addProperty("climbable");
    block.animations().addAnimation("default");
    ASSERT_TRUE(block.animations().addFrame("default", "objects-xml-brick.png", 3));
    block.setBlockKey('#');
    // The position is set, but a template writes no position.
    block.setPosition(100.0, 100.0);
    // Order: name, layer, boundary, sounds, properties in the order added, animations with their
    // frames, block key.
    EXPECT_EQ(block.toXml(false),
              "<template class = \"BlockObject\">\n"
              "<name>brick</name>\n"
              "<layer>1</layer>\n"
              "<boundary x0 = \"0.000000\" x1 = \"32.000000\" y0 = \"0.500000\" y1 = \"31.250000\"/>\n"
              "<sound action = \"hit\">objects-xml-hit.wav</sound>\n"
              "<property>solid</property>\n"
              "<property>climbable</property>\n"
              "<animation name = \"default\">\n"
              "<frame repeat = \"3\">objects-xml-brick.png</frame>\n"
              "</animation>\n"
              "<blockkey>#</blockkey>\n"
              "</template>\n");
}

TEST(ObjectXml, BlockKeyIsEscapedOrLeftOut)
{
    struct Case {
        char key;
        const char* written;
    };
    // < and & are escaped, a letter is written as it is, and key 0 leaves an empty element rather
    // than no element.
    const Case cases[] = {
        {'<', "<blockkey>&lt;</blockkey>\n"},
        {'&', "<blockkey>&amp;</blockkey>\n"},
        {'a', "<blockkey>a</blockkey>\n"},
        {0, "<blockkey></blockkey>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        BlockObject block;
        block.setClassName("BlockObject");
        block.setName("b");
        // A negative layer is written as it is.
        block.setLayer(-2);
        block.setBlockKey(c.key);
        std::string xml = block.toXml(false);
        EXPECT_EQ(xml,
                  "<template class = \"BlockObject\">\n"
                  "<name>b</name>\n"
                  "<layer>-2</layer>\n"
                  "<boundary x0 = \"0.000000\" x1 = \"0.000000\" y0 = \"0.000000\" y1 = \"0.000000\"/>\n" +
                      std::string(c.written) + "</template>\n");
    }
}

// A template writes neither a mover's route nor a player's magic: both belong
// to what is placed.
TEST(ObjectXml, TemplatesWriteNoRouteAndNoMagic)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<BaseObject>()> make;
        std::string expected;
    };
    const Case cases[] = {
        {"mover",
         [] {
             auto object = std::make_unique<MovingGroundObject>();
             object->setClassName("MovingGroundObject");
             object->setName("lift");
             testing::internal::CaptureStderr();
             // The route point is set, yet the template has no route element.
             object->addRoutePoint(1.0, 0.0, 5);
             testing::internal::GetCapturedStderr();
             return std::unique_ptr<BaseObject>(std::move(object));
         },
         "<template class = \"MovingGroundObject\">\n"
         "<name>lift</name>\n"
         "<boundary x0 = \"0.000000\" x1 = \"0.000000\" y0 = \"0.000000\" y1 = \"0.000000\"/>\n"
         "</template>\n"},
        {"player",
         [] {
             RuneObject rune;
             rune.setName("fire");
             auto hero = std::make_unique<PlayerObject>();
             hero->setClassName("Player");
             hero->setName("hero");
             hero->setBoundary(-1.0, -2.0, 3.0, 4.0);
             hero->addProperty("player");
             // Neither the owned rune nor any mana value appears in the template.
             hero->magic().addRune(rune);
             return std::unique_ptr<BaseObject>(std::move(hero));
         },
         "<template class = \"Player\">\n"
         "<name>hero</name>\n"
         "<boundary x0 = \"-1.000000\" x1 = \"3.000000\" y0 = \"-2.000000\" y1 = \"4.000000\"/>\n"
         "<property>player</property>\n"
         "</template>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.make()->toXml(false), c.expected);
    }
}

}  // namespace
