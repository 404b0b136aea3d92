#include "tools/ToolRunFixture.h"
#include "support/TraceFields.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 30 x 20 empty cells with the block "earth" ('#') and the mana jar "jar";
// the panel lists "None", "earth", "hero" and "jar" at y = 10, 30, 50, 70.
std::string editedLevel()
{
    std::string layout;
    for (int row = 0; row < 20; ++row)
        layout += std::string(30, '.') + (row < 19 ? "\n" : "");
    return "<level><layout>" + layout + "</layout><music>theme.ogg</music>"
           "<template class=\"BlockObject\"><name>earth</name><boundary x1=\"32\" y1=\"32\"/>"
           "<blockkey>#</blockkey></template>"
           "<template class=\"ManaJar\"><name>jar</name><boundary x1=\"8\" y1=\"8\"/></template>"
           "<levelobject type=\"hero\" x=\"40\" y=\"50\"/></level>";
}

// The editor run by the tool in a scratch game whose fonts and menu background
// are solid colours: "white" red, "blue" blue, the background green.
class EditorRun : public ToolRun {
protected:
    void SetUp() override
    {
        scratch.write("game.xml",
                      "<game><blocksize>32</blocksize><tilesize>32</tilesize>"
                      "<menu><menubg>bg.png</menubg></menu>"
                      "<template class=\"Player\"><name>hero</name><boundary x1=\"10\" y1=\"20\"/>"
                      "</template><hud><font name=\"white\">white.png</font>"
                      "<font name=\"blue\">blue.png</font></hud></game>");
        scratch.writeImage("data/images/white.png", 208, 384, 0xff0000ff);
        scratch.writeImage("data/images/blue.png", 208, 384, 0x0000ffff);
        scratch.writeImage("data/images/bg.png", 640, 480, 0x00ff00ff);
        scratch.write("data/levels/edit.xml", editedLevel());
    }

    ProcessResult edit(const std::string& script, std::vector<std::string> extra = {})
    {
        scratch.write("script.txt", script);
        std::vector<std::string> arguments = {"run",     "--lvledit",    "edit.xml", "--input",
                                              "script.txt", "--trace", "trace.jsonl"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return run(arguments);
    }

    // The "editor" object of a trace line up to the counts of undo and redo
    // (the keys after them are checked on their own).
    static std::string editorOf(const std::string& line)
    {
        std::string editor = trace::object(line, "editor");
        std::string::size_type later = editor.find(",\"unsaved\":");
        return later == std::string::npos ? editor : editor.substr(0, later) + "}";
    }
};

const std::string editingScript =
    "0 mouse move 500 35\n"  // over "earth": a click acts on the item last under the pointer
    "2 mouse down 500 35\n"
    "3 mouse up 500 35\n"
    // A row: world x 316, 348, 380 (camera 300) are columns 9 to 11 of row 6.
    "4 mouse down 16 200\n5 mouse up 16 200\n"
    "6 mouse down 48 200\n7 mouse up 48 200\n"
    "8 mouse down 80 200\n9 mouse up 80 200\n"
    "10 mouse move 500 15\n"  // "None", then erase column 10
    "12 mouse down 500 15\n13 mouse up 500 15\n"
    "14 mouse down 48 200\n15 mouse up 48 200\n"
    "16 mouse move 500 75\n"  // "jar", then two jars in the cell at (384, 96)
    "18 mouse down 500 75\n19 mouse up 500 75\n"
    "20 mouse down 100 100\n21 mouse up 100 100\n"
    "22 mouse down 110 117\n23 mouse up 110 117\n"
    // Left and right together for three frames, then left alone for three.
    "24 key down 97\n24 key down 100\n27 key up 100\n30 key up 97\n"
    "31 key down 112\n32 key up 112\n"  // p saves, twice
    "33 key down 112\n34 key up 112\n"
    // Down for three frames, up for one.
    "40 key down 115\n43 key up 115\n44 key down 119\n45 key up 119\n"
    "50 key down 27\n";

TEST_F(EditorRun, AScriptPaintsErasesPlacesScrollsAndSaves)
{
    ProcessResult result = edit(editingScript);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 51u) << result.err;
    struct Expected {
        size_t frame;
        std::string editor;
    };
    const Expected expected[] = {
        {1, "{\"cursor\":[500,35],\"world\":[800,35],\"chosen\":null,\"camera\":[300,0],"
             "\"objects\":1,\"undo\":0,\"redo\":0}"},
        {2, "{\"cursor\":[500,35],\"world\":[800,35],\"chosen\":\"earth\",\"camera\":[300,0],"
             "\"objects\":1,\"undo\":0,\"redo\":0}"},
        {4, "{\"cursor\":[16,200],\"world\":[316,200],\"chosen\":\"earth\",\"camera\":[300,0],"
             "\"objects\":1,\"undo\":1,\"redo\":0}"},
        {12, "{\"cursor\":[500,15],\"world\":[800,15],\"chosen\":null,\"camera\":[300,0],"
             "\"objects\":1,\"undo\":3,\"redo\":0}"},
        {18, "{\"cursor\":[500,75],\"world\":[800,75],\"chosen\":\"jar\",\"camera\":[300,0],"
             "\"objects\":1,\"undo\":4,\"redo\":0}"},
        {26, "{\"cursor\":[110,117],\"world\":[410,117],\"chosen\":\"jar\",\"camera\":[300,0],"
             "\"objects\":3,\"undo\":6,\"redo\":0}"},
        // The world position is taken before the frame scrolls: one frame behind.
        {29, "{\"cursor\":[110,117],\"world\":[390,117],\"chosen\":\"jar\",\"camera\":[270,0],"
             "\"objects\":3,\"undo\":6,\"redo\":0}"},
        {42, "{\"cursor\":[110,117],\"world\":[380,137],\"chosen\":\"jar\",\"camera\":[270,30],"
             "\"objects\":3,\"undo\":6,\"redo\":0}"},
        {45, "{\"cursor\":[110,117],\"world\":[380,137],\"chosen\":\"jar\",\"camera\":[270,20],"
             "\"objects\":3,\"undo\":6,\"redo\":0}"},
    };
    for (const Expected& line : expected)
        EXPECT_EQ(editorOf(trace[line.frame]), line.editor) << "frame " << line.frame;
    EXPECT_NE(trace.back().find("\"quit\":true"), std::string::npos);

    // Each p writes the line and saves.
    size_t saves = 0;
    for (size_t at = result.err.find("Saving to file\n"); at != std::string::npos;
         at = result.err.find("Saving to file\n", at + 1))
        ++saves;
    EXPECT_EQ(saves, 2u);

    // Saved to the name from the command line in the working directory; the
    // level that was opened is unchanged.
    EXPECT_EQ(scratch.read("data/levels/edit.xml"), editedLevel());
    std::string saved = scratch.read("edit.xml");
    std::string::size_type layout = saved.find("<layout>");
    ASSERT_NE(layout, std::string::npos);
    // Row 6 of the layout: 30 cells and a line feed per row.
    EXPECT_EQ(saved.substr(layout + 8 + 6 * 31, 31), "........." "#.#" + std::string(18, '.') + "\n");
    const std::string jar = "<levelobject type = \"jar\" vx = \"0.000000\" vy = \"0.000000\" "
                            "x = \"384.000000\" y = \"96.000000\">\n<route>\n</route>\n"
                            "</levelobject>\n";
    EXPECT_NE(saved.find(jar + jar + "</level>\n"), std::string::npos) << saved;

    // The level loader reads what the editor saved.
    fs::copy_file(scratch.path() + "/edit.xml", scratch.path() + "/data/levels/saved.xml");
    ProcessResult check = run({"check", "saved.xml"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_NE(check.out.find("saved.xml: ok"), std::string::npos) << check.out;
}

const std::string undoAndTestPlayScript =
    "0 mouse move 500 35\n"  // "earth"
    "2 mouse down 500 35\n3 mouse up 500 35\n"
    // Columns 9 and 10 of row 6.
    "4 mouse down 16 200\n5 mouse up 16 200\n"
    "6 mouse down 48 200\n7 mouse up 48 200\n"
    // Left Ctrl+Z undoes column 10, right Ctrl+Y redoes it, Ctrl+Z again.
    "8 key down 306\n8 key down 122\n9 key up 122\n9 key up 306\n"
    "10 key down 305\n10 key down 121\n11 key up 121\n11 key up 305\n"
    "12 key down 306\n12 key down 122\n13 key up 122\n13 key up 306\n"
    // t plays the level from the next frame on; the player walks right.
    "14 key down 116\n15 key up 116\n"
    "16 key down 100\n30 key up 100\n"
    // Escape leads back to the editor; p saves, escape ends the program.
    "32 key down 27\n33 key up 27\n"
    "34 key down 112\n35 key up 112\n"
    "40 key down 27\n";

TEST_F(EditorRun, AScriptUndoesRedoesTestPlaysAndSaves)
{
    ProcessResult result = edit(undoAndTestPlayScript);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 41u) << result.err;
    const std::string editorPart =
        "{\"cursor\":[48,200],\"world\":[348,200],\"chosen\":\"earth\",\"camera\":[300,0],"
        "\"objects\":1,";
    struct Expected {
        size_t frame;
        std::string counts;
    };
    for (const Expected& line : {Expected{7, "\"undo\":2,\"redo\":0}"},
                                 Expected{8, "\"undo\":1,\"redo\":1}"},
                                 Expected{10, "\"undo\":2,\"redo\":0}"},
                                 Expected{13, "\"undo\":1,\"redo\":1}"}})
        EXPECT_EQ(editorOf(trace[line.frame]), editorPart + line.counts) << "frame " << line.frame;

    // The test-play shows as play of the level, with its player walking right.
    for (size_t frame = 14; frame < 32; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NE(trace[frame].find("\"mode\":\"Playing\""), std::string::npos) << trace[frame];
        EXPECT_EQ(trace[frame].find("\"editor\""), std::string::npos);
        EXPECT_NE(trace[frame].find("\"player\":{\"x\":"), std::string::npos);
        EXPECT_NE(trace[frame].find("\"started\":false"), std::string::npos);
    }
    EXPECT_EQ(trace::number(trace[14], "x"), 40.0);
    EXPECT_GT(trace::number(trace[31], "x"), trace::number(trace[16], "x") + 20.0);
    // Back in the editor, exactly as before the test-play.
    for (size_t frame : {32u, 35u}) {
        EXPECT_NE(trace[frame].find("\"mode\":\"Editor\""), std::string::npos) << trace[frame];
        EXPECT_EQ(editorOf(trace[frame]), editorOf(trace[13]));
        EXPECT_NE(trace[frame].find("\"level\":null"), std::string::npos);
    }
    EXPECT_NE(trace.back().find("\"quit\":true"), std::string::npos);

    // Saved once, after the test-play: column 9 painted, column 10 undone.
    EXPECT_EQ(result.err.find("Saving to file\n"), result.err.rfind("Saving to file\n"));
    std::string saved = scratch.read("edit.xml");
    std::string::size_type layout = saved.find("<layout>");
    ASSERT_NE(layout, std::string::npos);
    EXPECT_EQ(saved.substr(layout + 8 + 6 * 31, 31), "........." "#" + std::string(20, '.') + "\n");
    EXPECT_NE(saved.find("<levelobject type = \"hero\""), std::string::npos);
    EXPECT_EQ(saved.find("<levelobject", saved.find("<levelobject") + 1), std::string::npos);
}

TEST_F(EditorRun, EscapeWithUnsavedChangesWarnsOnceAndQuitsOnTheNext)
{
    // "earth" is chosen at frame 1 and painted at frame 2; escapes at 4 and 6.
    const std::string paint = "0 mouse move 500 35\n1 mouse down 500 35\n"
                              "2 mouse down 100 100\n";
    struct Case {
        const char* name;
        std::string between;  // frame 3
        bool warned;
    };
    const Case cases[] = {
        {"unsaved", "", true},
        {"saved", "3 key down 112\n", false},
        {"undone", "3 key down 306\n3 key down 122\n", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        fs::remove(scratch.path() + "/edit.xml");
        std::vector<std::string> shotOption;
        if (test.warned)
            shotOption = {"--shot", "4:escape.png"};
        ProcessResult result =
            edit(paint + test.between + "4 key down 27\n5 key up 27\n6 key down 27\n", shotOption);
        ASSERT_EQ(result.status, 0) << result.err;
        std::vector<std::string> trace = lines("trace.jsonl");
        ASSERT_EQ(trace.size(), test.warned ? 7u : 5u) << result.err;
        EXPECT_NE(trace[2].find("\"unsaved\":true"), std::string::npos) << trace[2];
        EXPECT_NE(trace.back().find("\"quit\":true"), std::string::npos);
        if (!test.warned) {
            EXPECT_NE(trace[4].find("\"unsaved\":false"), std::string::npos) << trace[4];
            continue;
        }
        EXPECT_NE(trace[4].find("\"mode\":\"Editor\""), std::string::npos);
        EXPECT_NE(trace[4].find("\"unsaved\":true"), std::string::npos) << trace[4];
        EXPECT_FALSE(fs::exists(scratch.path() + "/edit.xml"));
        // The notice: text in "white" (red here) on a black band over the view.
        SDL_Surface* shot = IMG_Load((scratch.path() + "/escape.png").c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        EXPECT_EQ(pixelAt(shot, 11, 11), 0xff0000u);
        EXPECT_EQ(pixelAt(shot, 470, 30), 0x000000u);
        EXPECT_EQ(pixelAt(shot, 485, 30), 0x00ff00u);
        SDL_FreeSurface(shot);
    }
}

TEST_F(EditorRun, AFailedSaveLeavesTheChangesUnsaved)
{
    // The level's own name is taken by a directory: the save cannot replace it.
    fs::create_directory(scratch.path() + "/edit.xml");
    ProcessResult result = edit("0 mouse move 500 35\n1 mouse down 500 35\n"
                                "2 mouse down 100 100\n3 key down 112\n4 key down 27\n",
                                {"--frames", "6"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 6u) << result.err;
    EXPECT_NE(trace[3].find("\"unsaved\":true"), std::string::npos) << trace[3];
    EXPECT_EQ(trace[4].find("\"quit\":true"), std::string::npos) << trace[4];
}

// A number field of the editor object, -1 when missing, -2 for null.
double editorNumber(const std::string& line, const std::string& key)
{
    std::string::size_type at = line.find("\"" + key + "\":", line.find("\"editor\":{"));
    if (at == std::string::npos)
        return -1.0;
    const char* value = line.c_str() + at + key.size() + 3;
    return std::string(value, 4) == "null" ? -2.0 : std::atof(value);
}

TEST_F(EditorRun, TheRightButtonRemovesAndShiftDragMovesAndBothUndoAndSave)
{
    // Jars in cells (12, 3) and (14, 3) at (384, 96) and (448, 96): camera 300.
    const std::string script =
        "0 mouse move 500 75\n2 mouse down 500 75\n3 mouse up 500 75\n"
        "4 mouse down 100 100\n5 mouse up 100 100\n"
        "6 mouse down 164 100\n7 mouse up 164 100\n"
        // The right button over the first jar's 8 x 8 box.
        "8 mouse down 86 98 3\n9 mouse up 86 98 3\n"
        // Shift and drag the second jar two cells right and two down.
        "10 key down 304\n10 mouse down 150 100\n11 mouse move 214 164\n"
        "12 mouse up 214 164\n13 key up 304\n"
        // Dragged again and let go over the panel: it goes back.
        "14 key down 304\n14 mouse down 214 164\n15 mouse move 500 300\n"
        "16 mouse up 500 300\n17 key up 304\n"
        // Undo both (the first jar is back before the second), redo both, save.
        "18 key down 306\n18 key down 122\n19 key up 122\n20 key down 122\n21 key up 122\n"
        "22 key down 121\n23 key up 121\n24 key down 121\n25 key up 121\n26 key up 306\n"
        "27 key down 112\n28 key up 112\n30 key down 27\n";
    ProcessResult result = edit(script);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 31u) << result.err;
    struct Expected {
        size_t frame;
        double objects, undo, redo, selected;
    };
    const Expected expected[] = {
        {7, 3, 2, 0, -2}, {8, 2, 3, 0, -2}, {10, 2, 3, 0, 1}, {12, 2, 4, 0, 1},
        {16, 2, 4, 0, 1}, {20, 3, 2, 2, 2}, {24, 2, 4, 0, 1},
    };
    for (const Expected& line : expected) {
        SCOPED_TRACE("frame " + std::to_string(line.frame));
        EXPECT_EQ(editorNumber(trace[line.frame], "objects"), line.objects);
        EXPECT_EQ(editorNumber(trace[line.frame], "undo"), line.undo);
        EXPECT_EQ(editorNumber(trace[line.frame], "redo"), line.redo);
        EXPECT_EQ(editorNumber(trace[line.frame], "selected"), line.selected);
    }
    // Saved: the hero and the second jar, moved; the first jar is gone.
    std::string saved = scratch.read("edit.xml");
    EXPECT_NE(saved.find("type = \"jar\" vx = \"0.000000\" vy = \"0.000000\" "
                         "x = \"512.000000\" y = \"160.000000\""),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("384.000000"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("448.000000"), std::string::npos) << saved;
    fs::copy_file(scratch.path() + "/edit.xml", scratch.path() + "/data/levels/saved.xml");
    ProcessResult check = run({"check", "saved.xml"});
    EXPECT_EQ(check.status, 0) << check.err;
}

// A string field of the editor object, with its quotes; "" when missing.
std::string editorString(const std::string& line, const std::string& key)
{
    std::string::size_type at = line.find("\"" + key + "\":", line.find("\"editor\":{"));
    if (at == std::string::npos)
        return "";
    at += key.size() + 3;
    return line.substr(at, line.find_first_of(",}", at) - at);
}

TEST_F(EditorRun, SizeBackgroundAndMusicChangeUndoAndSave)
{
    // Stepping skips the narrow font sheets and the WAV effect.
    scratch.write("data/sounds/a.ogg", "not played in the editor");
    scratch.write("data/sounds/fx.wav", "an effect");
    const std::string script =
        "0 mouse move 500 75\n2 mouse down 500 75\n3 mouse up 500 75\n"
        // Scrolled to the right edge (camera 480), a jar in the last column.
        "4 key down 100\n24 key up 100\n"
        "26 mouse down 470 100\n27 mouse up 470 100\n"
        // Left (refused: the jar), right, down, up.
        "28 key down 276\n29 key up 276\n30 key down 275\n31 key up 275\n"
        "32 key down 274\n33 key up 274\n34 key down 273\n35 key up 273\n"
        // b, m, m; undo twice, redo twice.
        "36 key down 98\n37 key up 98\n38 key down 109\n39 key up 109\n"
        "40 key down 109\n41 key up 109\n"
        "42 key down 306\n42 key down 122\n43 key up 122\n44 key down 122\n45 key up 122\n"
        "46 key down 121\n47 key up 121\n48 key down 121\n49 key up 121\n49 key up 306\n"
        // The status line on; p saves, escape quits.
        "50 key down 105\n51 key up 105\n52 key down 112\n53 key up 112\n54 key down 27\n";
    ProcessResult result = edit(script, {"--shot", "49:before.png", "--shot", "51:status.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 55u) << result.err;
    EXPECT_NE(result.err.find("Not resized: jar"), std::string::npos) << result.err;
    struct Expected {
        size_t frame;
        double width, height;
        std::string background, music;
    };
    const Expected expected[] = {
        {27, 30, 20, "\"\"", "\"theme.ogg\""},  {29, 30, 20, "\"\"", "\"theme.ogg\""},
        {31, 31, 20, "\"\"", "\"theme.ogg\""},  {33, 31, 21, "\"\"", "\"theme.ogg\""},
        {35, 31, 20, "\"\"", "\"theme.ogg\""},  {37, 31, 20, "\"bg.png\"", "\"theme.ogg\""},
        {39, 31, 20, "\"bg.png\"", "\"\""},       {41, 31, 20, "\"bg.png\"", "\"a.ogg\""},
        {43, 31, 20, "\"bg.png\"", "\"\""},       {45, 31, 20, "\"bg.png\"", "\"theme.ogg\""},
        {47, 31, 20, "\"bg.png\"", "\"\""},       {49, 31, 20, "\"bg.png\"", "\"a.ogg\""},
    };
    for (const Expected& line : expected) {
        SCOPED_TRACE("frame " + std::to_string(line.frame));
        EXPECT_EQ(editorNumber(trace[line.frame], "width"), line.width);
        EXPECT_EQ(editorNumber(trace[line.frame], "height"), line.height);
        EXPECT_EQ(editorString(trace[line.frame], "background"), line.background);
        EXPECT_EQ(editorString(trace[line.frame], "music"), line.music);
        EXPECT_EQ(editorString(trace[line.frame], "mode"), "\"paint\"");
    }
    // The jar, three sizes, the background and two music steps.
    EXPECT_EQ(editorNumber(trace[49], "undo"), 7.0);
    EXPECT_EQ(editorNumber(trace[49], "redo"), 0.0);

    // The status line: off until i, then a black band with text in "white"
    // (red here) across the bottom.
    for (const char* name : {"before.png", "status.png"}) {
        SDL_Surface* shot = IMG_Load((scratch.path() + "/" + name).c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
        bool on = std::string(name) == "status.png";
        EXPECT_EQ(pixelAt(shot, 5, 462), on ? 0xff0000u : 0x00ff00u) << name;
        EXPECT_EQ(pixelAt(shot, 600, 458), on ? 0x000000u : 0x00ff00u) << name;
        SDL_FreeSurface(shot);
    }

    std::string saved = scratch.read("edit.xml");
    for (const char* piece : {"<width>\n31</width>", "<height>\n20</height>", "<music>\na.ogg</music>",
                              "<background>bg.png</background>"})
        EXPECT_NE(saved.find(piece), std::string::npos) << piece << "\n" << saved;
    std::string::size_type layout = saved.find("<layout>");
    ASSERT_NE(layout, std::string::npos);
    EXPECT_EQ(saved.substr(layout + 8, 32), std::string(31, '.') + "\n");
    fs::copy_file(scratch.path() + "/edit.xml", scratch.path() + "/data/levels/saved.xml");
    ProcessResult check = run({"check", "saved.xml"});
    EXPECT_EQ(check.status, 0) << check.err;
}

TEST_F(EditorRun, ALevelThatCannotBeOpenedDoesNotStartTheEditor)
{
    ProcessResult result = run({"run", "--lvledit", "missing.xml", "--frames", "3"});
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.err.find("Level file not parsed successfully.\n"), std::string::npos)
        << result.err;
}

TEST_F(EditorRun, TheScreenShowsGridCursorAndPanel)
{
    ProcessResult result = edit("0 mouse move 500 75\n2 mouse down 500 75\n3 mouse up 500 75\n"
                                "4 mouse move 100 100\n",
                                {"--frames", "7", "--shot", "6:editor.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    SDL_Surface* shot = IMG_Load((scratch.path() + "/editor.png").c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    auto at = [shot](int x, int y) { return pixelAt(shot, x, y); };
    const uint32_t white = 0xffffff, red = 0xff0000, green = 0x00ff00, blue = 0x0000ff,
                   black = 0x000000;
    // Grid lines along the cell borders: camera x 300 is 12 units into a cell.
    EXPECT_EQ(at(20, 50), white);
    EXPECT_EQ(at(52, 50), white);
    EXPECT_EQ(at(21, 50), black);
    EXPECT_EQ(at(30, 64), white);
    EXPECT_EQ(at(30, 65), black);
    // The cursor cell: world (400, 100) is in the cell drawn at (84, 96).
    for (int along : {0, 16, 32}) {
        EXPECT_EQ(at(84 + along, 96), red) << along;
        EXPECT_EQ(at(84 + along, 128), red) << along;
        EXPECT_EQ(at(84, 96 + along), red) << along;
        EXPECT_EQ(at(116, 96 + along), red) << along;
    }
    EXPECT_EQ(at(100, 110), black);
    // The panel: 160 x 480 of the menu background at (480, 0), "None" in
    // "white" and the chosen "jar" in "blue".
    EXPECT_EQ(at(479, 200), black);
    EXPECT_EQ(at(480, 0), green);
    EXPECT_EQ(at(639, 479), green);
    EXPECT_EQ(at(485, 200), green);
    EXPECT_EQ(at(491, 11), red);
    EXPECT_EQ(at(491, 31), red);
    EXPECT_EQ(at(491, 71), blue);
    EXPECT_EQ(at(491 + 12 * 3 - 2, 71 + 15), blue);
    SDL_FreeSurface(shot);
}

// The edited level with the lift "lift" (32 x 8, a flying platform) at (384, 100):
// cell (12, 3), 4 units down inside it, drawn at (84, 100) with camera 300.
std::string levelWithLift()
{
    std::string level = editedLevel();
    level.insert(level.find("<levelobject"),
                 "<template class=\"MovingFlyingObject\"><name>lift</name>"
                 "<boundary x1=\"32\" y1=\"8\"/></template>");
    return level.insert(level.find("</level>"), "<levelobject type=\"lift\" x=\"384\" y=\"100\"/>");
}

// Shift+click on the lift selects it; r turns route mode on.
const std::string selectLift = "3 key down 304\n3 mouse down 90 104\n4 mouse up 90 104\n4 key up 304\n"
                               "5 key down 114\n6 key up 114\n";

TEST_F(EditorRun, ARouteOfThreePointsIsClosedUndoneRedoneSavedAndReadBack)
{
    scratch.write("data/levels/edit.xml", levelWithLift());
    const std::string script =
        // r with nothing selected is refused.
        "0 mouse move 90 104\n1 key down 114\n2 key up 114\n" + selectLift +
        // Three cells right (column 15), three down (row 6), faster, three left.
        "7 mouse down 190 104\n8 mouse up 190 104\n"
        "9 mouse down 190 200\n10 mouse up 190 200\n"
        "11 key down 61\n12 key up 61\n"
        "13 mouse down 90 200\n14 mouse up 90 200\n"
        // The end cell again: refused. l closes the loop; again: refused.
        "15 mouse down 90 200\n16 mouse up 90 200\n"
        "17 key down 108\n18 key up 108\n19 key down 108\n20 key up 108\n"
        // Undo takes the closing point out, redo makes it again, backspace
        // drops it and undo brings it back.
        "21 key down 306\n21 key down 122\n22 key up 122\n23 key down 121\n24 key up 121\n"
        "24 key up 306\n25 key down 8\n26 key up 8\n"
        "27 key down 306\n27 key down 122\n28 key up 122\n28 key up 306\n"
        "29 key down 112\n30 key up 112\n31 key down 27\n";
    ProcessResult result = edit(script);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> trace = lines("trace.jsonl");
    ASSERT_EQ(trace.size(), 32u) << result.err;
    struct Expected {
        size_t frame;
        double undo, redo;
        const char* mode;
    };
    const Expected expected[] = {
        {2, 0, 0, "paint"},  {4, 0, 0, "paint"},  {6, 0, 0, "route"},  {8, 1, 0, "route"},
        {10, 2, 0, "route"}, {12, 3, 0, "route"}, {14, 4, 0, "route"}, {16, 4, 0, "route"},
        {18, 5, 0, "route"}, {20, 5, 0, "route"}, {22, 4, 1, "route"}, {24, 5, 0, "route"},
        {26, 6, 0, "route"}, {28, 5, 1, "route"},
    };
    for (const Expected& line : expected) {
        SCOPED_TRACE("frame " + std::to_string(line.frame));
        EXPECT_EQ(editorNumber(trace[line.frame], "undo"), line.undo);
        EXPECT_EQ(editorNumber(trace[line.frame], "redo"), line.redo);
        EXPECT_EQ(editorString(trace[line.frame], "mode"), "\"" + std::string(line.mode) + "\"");
    }
    EXPECT_GE(editorNumber(trace[4], "selected"), 0.0);
    for (const char* refusal : {"Shift+click one first", "The route already ends in cell 12,6",
                                "The route already ends at its start"})
        EXPECT_NE(result.err.find(refusal), std::string::npos) << refusal << "\n" << result.err;

    // Saved: each point reaches its cell exactly; the last goes back to the start.
    std::string saved = scratch.read("edit.xml");
    const std::string route =
        "<levelobject type = \"lift\" vx = \"0.000000\" vy = \"0.000000\" x = \"384.000000\" "
        "y = \"100.000000\">\n<route>\n"
        "<point direction = \"0.000000\" speed = \"1.000000\" ticks = \"96\"/>\n"
        "<point direction = \"90.000000\" speed = \"1.500000\" ticks = \"64\"/>\n"
        "<point direction = \"180.000000\" speed = \"1.500000\" ticks = \"64\"/>\n"
        "<point direction = \"-90.000000\" speed = \"1.500000\" ticks = \"64\"/>\n"
        "</route>\n</levelobject>\n";
    EXPECT_NE(saved.find(route), std::string::npos) << saved;
    fs::copy_file(scratch.path() + "/edit.xml", scratch.path() + "/data/levels/saved.xml");
    ProcessResult check = run({"check", "saved.xml"});
    EXPECT_EQ(check.status, 0) << check.err;
    // Opened and saved again, the level is the same text.
    scratch.write("again.txt", "1 key down 112\n2 key up 112\n3 key down 27\n");
    ProcessResult again =
        run({"run", "--lvledit", "saved.xml", "--input", "again.txt", "--frames", "5"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(scratch.read("saved.xml"), saved);
}

TEST_F(EditorRun, TheSelectedRouteIsDrawnAndTheStatusLineShowsTheMode)
{
    scratch.write("data/levels/edit.xml", levelWithLift());
    // The game's own white font: its glyphs tell the words apart.
    fs::copy_file(std::string(RUNEWALD_SOURCE_DIR) + "/game/data/images/font_white.png",
                  scratch.path() + "/data/images/white.png", fs::copy_options::overwrite_existing);
    // The status line on at frame 1; a shot in paint and in route mode with
    // nothing else changed; then two points, three cells right and three down,
    // and the pointer moved off them.
    const std::string script = "0 mouse move 90 104\n1 key down 105\n2 key up 105\n" + selectLift +
                               "7 mouse down 190 104\n8 mouse up 190 104\n"
                               "9 mouse down 190 200\n10 mouse up 190 200\n"
                               "11 mouse move 300 300\n";
    ProcessResult result = edit(script, {"--frames", "14", "--shot", "4:paint.png", "--shot",
                                         "6:route.png", "--shot", "13:lines.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    auto load = [this](const char* name) {
        SDL_Surface* shot = IMG_Load((scratch.path() + "/" + name).c_str());
        EXPECT_NE(shot, nullptr) << IMG_GetError();
        return shot;
    };
    SDL_Surface* paint = load("paint.png");
    SDL_Surface* route = load("route.png");
    SDL_Surface* drawn = load("lines.png");
    ASSERT_TRUE(paint && route && drawn);
    // Only the mode's word tells the two status lines apart.
    const int band = 462;
    int differing = 0;
    for (int x = 0; x < 640; ++x)
        differing += pixelAt(paint, x, band) != pixelAt(route, x, band);
    EXPECT_GT(differing, 0);

    // From the centre of the lift's box (100, 104 on screen) right to (196,
    // 104), then down to (196, 200); a 5 x 5 square marks the start.
    const uint32_t magenta = 0xff00ff;
    for (auto [x, y] : {std::pair{98, 102}, {102, 106}, {150, 104}, {195, 104}, {196, 150},
                        {196, 200}})
        EXPECT_EQ(pixelAt(drawn, x, y), magenta) << x << "," << y;
    for (auto [x, y] : {std::pair{150, 106}, {197, 150}, {196, 202}, {150, 200}})
        EXPECT_NE(pixelAt(drawn, x, y), magenta) << x << "," << y;
    // Nothing of it before the first point.
    EXPECT_NE(pixelAt(route, 150, 104), magenta);
    for (SDL_Surface* shot : {paint, route, drawn})
        SDL_FreeSurface(shot);
}

}  // namespace
