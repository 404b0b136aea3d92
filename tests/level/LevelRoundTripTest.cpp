#include "audio/SoundSystem.h"
#include "level/Level.h"
#include "level/LevelTestSupport.h"
#include "objects/BlockObject.h"
#include "objects/PlayerObject.h"
#include "objects/ManaJar.h"
#include "objects/MovingObject.h"
#include "resources/ImageCache.h"
#include "resources/TextNumbers.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace leveltest;

namespace {

// A mono 16-bit sound of a few silent samples.
std::string tinyWav()
{
    auto word = [](uint32_t value, int bytes) {
        std::string text;
        for (int i = 0; i < bytes; ++i)
            text += static_cast<char>((value >> (8 * i)) & 0xff);
        return text;
    };
    const uint32_t samples = 32;
    std::string data(samples * 2, '\0');
    return "RIFF" + word(36 + samples * 2, 4) + "WAVEfmt " + word(16, 4) + word(1, 2) +
           word(1, 2) + word(22050, 4) + word(22050 * 2, 4) + word(2, 2) + word(16, 2) +
           "data" + word(samples * 2, 4) + data;
}

std::string frameList(const BaseObject& object, const std::string& animation)
{
    std::string text;
    for (const AnimationFrame& frame : object.animations().framesOf(animation))
        text += imageCache.nameOf(frame.image).value_or("?") + "x" +
                std::to_string(frame.repeat) + " ";
    return text;
}

// Everything of a template that its saved form keeps.
void expectSameTemplate(const BaseObject& read, const BaseObject& reread)
{
    SCOPED_TRACE(read.name());
    EXPECT_EQ(reread.className(), read.className());
    EXPECT_EQ(reread.name(), read.name());
    EXPECT_EQ(formatDecimal(reread.x0()), formatDecimal(read.x0()));
    EXPECT_EQ(formatDecimal(reread.y0()), formatDecimal(read.y0()));
    EXPECT_EQ(formatDecimal(reread.x1()), formatDecimal(read.x1()));
    EXPECT_EQ(formatDecimal(reread.y1()), formatDecimal(read.y1()));
    EXPECT_EQ(reread.properties(), read.properties());
    EXPECT_EQ(reread.sounds().files(), read.sounds().files());
    EXPECT_EQ(reread.animations().names(), read.animations().names());
    for (const std::string& name : read.animations().names())
        EXPECT_EQ(frameList(reread, name), frameList(read, name)) << name;
    auto* block = dynamic_cast<const BlockObject*>(&read);
    auto* reblock = dynamic_cast<const BlockObject*>(&reread);
    ASSERT_EQ(reblock != nullptr, block != nullptr);
    if (block != nullptr) {
        EXPECT_EQ(reblock->blockKey(), block->blockKey());
        EXPECT_EQ(reblock->layer(), block->layer());
    }
}

void expectSameObject(const BaseObject& read, const BaseObject& reread)
{
    SCOPED_TRACE(read.name());
    EXPECT_EQ(reread.className(), read.className());
    EXPECT_EQ(reread.name(), read.name());
    EXPECT_EQ(reread.startX(), read.startX());
    EXPECT_EQ(reread.startY(), read.startY());
    EXPECT_EQ(reread.startVx(), read.startVx());
    EXPECT_EQ(reread.startVy(), read.startVy());
    EXPECT_EQ(reread.properties(), read.properties());
    auto* mover = dynamic_cast<const MovingObject*>(&read);
    auto* remover = dynamic_cast<const MovingObject*>(&reread);
    ASSERT_EQ(remover != nullptr, mover != nullptr);
    if (mover == nullptr)
        return;
    ASSERT_EQ(remover->route().size(), mover->route().size());
    for (size_t i = 0; i < mover->route().size(); ++i) {
        EXPECT_DOUBLE_EQ(remover->route()[i].speed, mover->route()[i].speed);
        EXPECT_NEAR(remover->route()[i].direction, mover->route()[i].direction, 1e-6);
        EXPECT_EQ(remover->route()[i].ticks, mover->route()[i].ticks);
    }
}

class LevelRoundTripTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureVideo();
        if (!Mix_QuerySpec(nullptr, nullptr, nullptr))
            SoundSystem::openAudio(22050, 0x8010, 1, 1024);
    }

    void SetUp() override
    {
        setCellSizes(32, 32);
        for (const char* image : {"sky.png", "wall.png", "hero1.png", "hero2.png", "beetle.png"})
            dir.writeImage(std::string("data/images/") + image, 32, 32, 0x808080ff);
        dir.write("data/sounds/jump.wav", tinyWav());
        dir.write("data/sounds/hurt.wav", tinyWav());
        dir.copyFromSource("tests/fixtures/levels/roundtrip.xml", "data/levels/roundtrip.xml");
        auto star = std::make_unique<ManaJar>();
        star->setClassName("ManaJar");
        star->setName("star");
        globals.put("star", std::move(star));
    }

    // The level as the editor saves it: layout, its own templates, its objects.
    std::string savedForm(const Level& level)
    {
        std::string text = "<level>" + level.tiles().toXml();
        for (const auto& [name, object] : level.templates()) {
            if (globals.find(name) == nullptr)
                text += object->toXml(false);
        }
        for (const auto& object : level.objects())
            text += object->toXml(true);
        return text + "</level>\n";
    }

    ScratchDir dir;
    TemplateStore globals;
};

TEST_F(LevelRoundTripTest, SavedLevelReadsBackTheSame)
{
    Level level;
    ASSERT_TRUE(level.load("roundtrip.xml", &globals.map()));
    ASSERT_EQ(level.width(), 4);
    ASSERT_EQ(level.height(), 3);
    ASSERT_EQ(level.objects().size(), 5u);
    ASSERT_NE(level.templates().at("hero")->sounds().get("jump"), nullptr);

    dir.write("data/levels/copy.xml", savedForm(level));
    Level copy;
    ASSERT_TRUE(copy.load("copy.xml", &globals.map()));

    EXPECT_EQ(copy.width(), level.width());
    EXPECT_EQ(copy.height(), level.height());
    for (int32_t row = 0; row < level.height(); ++row) {
        for (int32_t column = 0; column < level.width(); ++column) {
            unsigned char cell = level.tiles().cellAt(column, row).value();
            // A cell the text did not fill is saved as the empty cell ".".
            EXPECT_EQ(copy.tiles().cellAt(column, row).value(), cell == 0 ? '.' : cell)
                << column << ", " << row;
        }
    }
    EXPECT_EQ(copy.tiles().cellAt(0, 2), std::optional<unsigned char>('#'));
    EXPECT_EQ(imageCache.nameOf(copy.tiles().background()), std::optional<std::string>("sky.png"));

    ASSERT_EQ(copy.templates().size(), level.templates().size());
    for (const auto& [name, read] : level.templates()) {
        ASSERT_EQ(copy.templates().count(name), 1u) << name;
        expectSameTemplate(*read, *copy.templates().at(name));
    }
    EXPECT_EQ(copy.templates().at("star"), globals.find("star"));
    EXPECT_NE(copy.templates().at("hero")->sounds().get("hurt"), nullptr);
    for (unsigned char key : {'#', '&', '<'}) {
        ASSERT_NE(copy.tiles().prototypeFor(key), nullptr) << key;
        EXPECT_EQ(copy.tiles().prototypeFor(key)->layer(), level.tiles().prototypeFor(key)->layer());
    }

    ASSERT_EQ(copy.objects().size(), level.objects().size());
    for (size_t i = 0; i < level.objects().size(); ++i)
        expectSameObject(*level.objects()[i], *copy.objects()[i]);
    EXPECT_EQ(static_cast<BaseObject*>(copy.player()), copy.objects()[0].get());

    // Saving the copy gives the same text again.
    EXPECT_EQ(savedForm(copy), savedForm(level));
}

}  // namespace
