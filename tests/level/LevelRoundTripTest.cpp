/*
 * Checks that a level loaded from a fixture, saved by the level editor and loaded again keeps
 * everything the save covers: its size, tiles, music, background, templates, block prototypes and
 * objects. It also checks that saving the copy once more gives identical text. The suite opens
 * video once, and opens audio only when the mixer has none open. Each test writes placeholder
 * images and sounds into a scratch directory, copies the fixture in, and registers a global "star"
 * template. saveThroughEditor drives the editor's open and save, and the field comparisons come
 * from SameObjects.h.
 */
#include "audio/SoundSystem.h"
#include "editor/LevelEditor.h"
#include "level/Level.h"
#include "level/LevelTestSupport.h"
#include "level/SameObjects.h"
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

class LevelRoundTripTest : public testing::Test {
protected:
    // Runs once per suite; Mix_QuerySpec returns zero when no audio device is open, so audio is
    // opened only in that case and an already open device is left as it is.
    static void SetUpTestSuite()
    {
        ensureVideo();
        if (!Mix_QuerySpec(nullptr, nullptr, nullptr))
            SoundSystem::openAudio(22050, 0x8010, 1, 1024);
    }

    void SetUp() override
    {
        // Block and tile size are both 32, so objects get a scale of 1.0.
        setCellSizes(32, 32);
        // The placeholder files go under the data/ paths that loads read from, and they must exist
        // before the level is copied in and loaded.
        for (const char* image : {"sky.png", "wall.png", "hero1.png", "hero2.png", "beetle.png"})
            dir.writeImage(std::string("data/images/") + image, 32, 32, 0x808080ff);
        dir.write("data/sounds/jump.wav", wavSound(32));
        dir.write("data/sounds/hurt.wav", wavSound(32));
        dir.copyFromSource("tests/fixtures/levels/roundtrip.xml", "data/levels/roundtrip.xml");
        // The test later expects the reloaded level's "star" template to be this very object, so
        // its class name and name are set here as a loaded template's would be.
        auto star = std::make_unique<ManaJar>();
        star->setClassName("ManaJar");
        star->setName("star");
        globals.put("star", std::move(star));
    }

    // Opens data/levels/<from> in the editor and saves it, with the editor's
    // own save, as data/levels/<to>; returns the saved text.
    std::string saveThroughEditor(const std::string& from, const std::string& to)
    {
        LevelEditor editor;
        editor.setFileName(from);
        testing::internal::CaptureStderr();
        // open reads the file named by setFileName against the global templates, and save runs
        // only if open succeeded. setFileName takes a bare name while save takes a path under
        // data/levels. Anything printed on stderr is attached to the failure.
        bool saved = editor.open(&globals.map()) && editor.save(("data/levels/" + to).c_str());
        std::string written = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(saved) << written;
        // The text comes from the written file, not from the editor, so the test compares exactly
        // what was saved.
        return dir.read("data/levels/" + to);
    }

    ScratchDir dir;
    // Global templates shared by every load; its map() is passed to each Level::load and
    // LevelEditor::open.
    TemplateStore globals;
};

TEST_F(LevelRoundTripTest, SavedLevelReadsBackTheSame)
{
    Level level;
    // The fixture must be 4 by 3 with five objects, and its hero template's jump sound must have
    // loaded; otherwise the comparisons below would prove little.
    ASSERT_TRUE(level.load("roundtrip.xml", &globals.map()));
    ASSERT_EQ(level.width(), 4);
    ASSERT_EQ(level.height(), 3);
    ASSERT_EQ(level.objects().size(), 5u);
    ASSERT_NE(level.templates().at("hero")->sounds().get("jump"), nullptr);

    std::string saved = saveThroughEditor("roundtrip.xml", "copy.xml");
    Level copy;
    ASSERT_TRUE(copy.load("copy.xml", &globals.map()));

    EXPECT_EQ(copy.width(), level.width());
    EXPECT_EQ(copy.height(), level.height());
    // Pins the editor's exact text for the size, with a newline right after each opening tag.
    EXPECT_NE(saved.find("<width>\n4</width>\n<height>\n3</height>\n"), std::string::npos);
    ASSERT_NE(copy.musicName(), nullptr);
    EXPECT_STREQ(copy.musicName(), "theme.ogg");
    for (int32_t row = 0; row < level.height(); ++row) {
        for (int32_t column = 0; column < level.width(); ++column) {
            unsigned char cell = level.tiles().cellAt(column, row).value();
            // A cell the text did not fill is saved as the empty cell ".".
            EXPECT_EQ(copy.tiles().cellAt(column, row).value(), cell == 0 ? '.' : cell)
                << column << ", " << row;
        }
    }
    // Fixed expectations for cell (0, 2) and the background name, so the test does not rest only
    // on copy and original agreeing.
    EXPECT_EQ(copy.tiles().cellAt(0, 2), std::optional<unsigned char>('#'));
    EXPECT_EQ(imageCache.nameOf(copy.tiles().background()), std::optional<std::string>("sky.png"));

    ASSERT_EQ(copy.templates().size(), level.templates().size());
    for (const auto& [name, read] : level.templates()) {
        ASSERT_EQ(copy.templates().count(name), 1u) << name;
        expectSameTemplate(*read, *copy.templates().at(name));
    }
    // Global templates are shared by pointer: the copy's "star" entry is the store's own object.
    EXPECT_EQ(copy.templates().at("star"), globals.find("star"));
    EXPECT_NE(copy.templates().at("hero")->sounds().get("hurt"), nullptr);
    // '&' and '<' must be escaped in XML text, so these keys check that special characters used as
    // block keys survive the save with their layers.
    for (unsigned char key : {'#', '&', '<'}) {
        ASSERT_NE(copy.tiles().prototypeFor(key), nullptr) << key;
        EXPECT_EQ(copy.tiles().prototypeFor(key)->layer(), level.tiles().prototypeFor(key)->layer());
    }

    ASSERT_EQ(copy.objects().size(), level.objects().size());
    for (size_t i = 0; i < level.objects().size(); ++i)
        expectSameObject(*level.objects()[i], *copy.objects()[i]);
    // After reloading, the player must be the first object in the list.
    EXPECT_EQ(static_cast<BaseObject*>(copy.player()), copy.objects()[0].get());

    // Saving the copy gives the same text again.
    EXPECT_EQ(saveThroughEditor("copy.xml", "again.xml"), saved);
}

}  // namespace
