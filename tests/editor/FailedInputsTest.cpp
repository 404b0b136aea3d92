// Levels that once failed the save-and-load-back fuzzing, kept under
// tests/fixtures/fuzz/roundtrip: the real editor, with the bundled game.xml,
// opens each, saves it, and the saved level saves again to the same bytes.
#include "tools/ToolRunFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class FailedInputs : public ToolRun {
protected:
    void SetUp() override
    {
        // The bundled game, its pictures and sounds; the levels of the scratch's own.
        fs::copy_file(sourcePath("game/game.xml"), scratch.path() + "/game.xml",
                      fs::copy_options::overwrite_existing);
        fs::create_directories(scratch.path() + "/data/levels");
        for (const char* shared : {"images", "sounds"})
            fs::create_directory_symlink(sourcePath(std::string("game/data/") + shared),
                                         scratch.path() + "/data/" + shared);
    }

    // Opens data/levels/NAME in the editor and saves it as NAME in the scratch.
    std::string openAndSave(const std::string& name)
    {
        scratch.write("save.txt", "0 key down 112\n1 key up 112\n2 key down 27\n");
        ProcessResult result = run({"run", "--lvledit", name, "--input", "save.txt"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("Saving to file\n"), std::string::npos) << result.err;
        return scratch.read(name);
    }
};

TEST_F(FailedInputs, RoundTripFixturesSaveAndLoadBackTheSame)
{
    fs::path fixtures = sourcePath("tests/fixtures/fuzz/roundtrip");
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++seen;
        fs::copy_file(entry.path(), scratch.path() + "/data/levels/" + name);
        std::string saved = openAndSave(name);
        ASSERT_FALSE(saved.empty());

        fs::copy_file(scratch.path() + "/" + name, scratch.path() + "/data/levels/again.xml",
                      fs::copy_options::overwrite_existing);
        std::string savedAgain = openAndSave("again.xml");
        EXPECT_EQ(savedAgain, saved);
    }
    EXPECT_GT(seen, 0);
}

TEST_F(FailedInputs, ALevelTemplateNamedLikeAGlobalOneIsSavedWithTheLevel)
{
    // "walker" is a beetle in game.xml and a row of spikes in this level.
    const std::string name = "level-template-named-like-a-global.xml";
    fs::copy_file(sourcePath("tests/fixtures/fuzz/roundtrip/" + name),
                  scratch.path() + "/data/levels/" + name);
    std::string saved = openAndSave(name);
    size_t walker = saved.find("<name>walker</name>");
    ASSERT_NE(walker, std::string::npos) << saved;
    size_t templateStart = saved.rfind("<template", walker);
    ASSERT_NE(templateStart, std::string::npos);
    EXPECT_NE(saved.substr(templateStart, walker - templateStart).find("BlockObject"),
              std::string::npos)
        << saved.substr(templateStart, walker - templateStart);
    // Global templates stay in game.xml: the bundled player is not written.
    EXPECT_EQ(saved.find("<template class = \"Player\""), std::string::npos);
}

}  // namespace
