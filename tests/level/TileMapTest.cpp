/*
 * Tests the tile grid. It covers reading and writing cells by a row-major index over the whole
 * grid, block prototypes looked up by cell byte, and the window of cells drawn around the camera.
 * It also covers drawing by layer with a half-speed repeating background, stepping prototype
 * animations, and the XML text the grid saves, which must parse again. Each test starts with the
 * shared screen cleared and two solid 32-pixel images in a scratch directory. Draw tests first set
 * the global cell sizes, which set the scale objects draw at.
 */
#include "level/LevelTestSupport.h"
#include "level/TileMap.h"

#include "resources/XmlReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace leveltest;

namespace {

// One cell byte per character, with no terminator added.
std::vector<unsigned char> bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A block template with key, layer and a one-frame "default" animation.
void makeBlock(BlockObject& block, char key, int layer, const std::string& image,
               const std::string& name = "block")
{
    block.setClassName("BlockObject");
    block.setName(name);
    block.setBlockKey(key);
    block.setLayer(layer);
    // The animation must exist before addFrame can name it; an empty image leaves it with no
    // frames.
    block.animations().addAnimation("default");
    if (!image.empty()) {
        // An ASSERT inside a void helper only returns from the helper: the failure is recorded but
        // the calling test carries on.
        ASSERT_TRUE(block.animations().addFrame("default", image, 1));
    }
}

class TileMapTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Calling screen() first makes sure the shared screen exists before it is cleared.
        screen();
        clearScreen();
        dir.writeImage("data/images/red32.png", 32, 32, 0xff0000ff);
        dir.writeImage("data/images/green32.png", 32, 32, 0x00ff00ff);
    }

    ScratchDir dir;
    TileMap map;
};

// Coordinates are 64-bit so cases can pass values whose product would overflow 32 bits; expected
// is empty where no cell lies.
struct CellCase {
    int64_t column;
    int64_t row;
    std::optional<unsigned char> expected;
};

TEST_F(TileMapTest, CellAtAddressesTheWholeIndexRowMajor)
{
    // 3 wide by 2 high: index = row * 3 + column, so 'a' to 'f' sit at indexes 0 to 5.
    map.init(bytes("abcdef"), nullptr, 3, 2, 32, 32);
    // Only the combined index is range-checked: (-1, 1) gives 3 - 1 = 2, which is 'c'. 1431655766
    // * 3 would wrap to 2 in 32 bits, so the expected none shows that the index is not computed in
    // 32 bits.
    const CellCase cases[] = {
        {0, 0, 'a'},
        {2, 0, 'c'},
        {3, 0, 'd'},  // a column at the width is the first cell of the next row
        {0, 1, 'd'},
        {2, 1, 'f'},
        {3, 1, std::nullopt},  // index 6: past the last cell
        {0, 2, std::nullopt},
        {-1, 0, std::nullopt},
        {-1, 1, 'c'},  // only the whole index is tested
        // 1431655766 x 3 wraps to 2 in 32 bits; the index is far outside the grid.
        {0, 1431655766, std::nullopt},
        {INT32_MAX, INT32_MAX, std::nullopt},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(map.cellAt(c.column, c.row), c.expected) << c.column << ", " << c.row;
}

struct SetCellCase {
    int64_t column;
    int64_t row;
    std::string cellsAfter;
};

TEST_F(TileMapTest, SetCellChangesOnlyCellsInsideTheGrid)
{
    // setCell uses the same index rule: (3, 0) gives index 3, and an index outside 0 to 5 leaves
    // the bytes untouched.
    const SetCellCase cases[] = {
        {0, 0, "Xbcdef"},
        {3, 0, "abcXef"},  // column = width: first cell of row 1
        {2, 1, "abcdeX"},
        {3, 1, "abcdef"},  // beyond the last cell
        {-1, 0, "abcdef"},
        {0, 1431655766, "abcdef"},
    };
    for (const SetCellCase& c : cases) {
        // A fresh grid for each case, so an earlier write cannot show up in a later one.
        TileMap grid;
        grid.init(bytes("abcdef"), nullptr, 3, 2, 32, 32);
        grid.setCell(c.column, c.row, 'X');
        EXPECT_EQ(std::string(grid.cells().begin(), grid.cells().end()), c.cellsAfter)
            << c.column << ", " << c.row;
    }
}

TEST_F(TileMapTest, ByteZeroIsACellAndNoCellsIsNone)
{
    // Byte 0 is stored and returned as a cell; only an index past the stored bytes gives none.
    map.init(std::vector<unsigned char>{'a', 0}, nullptr, 2, 1, 32, 32);
    EXPECT_EQ(map.cellAt(1, 0), std::optional<unsigned char>(0));

    TileMap empty;
    // With no bytes, reads give none and writes are dropped, even though the grid claims to be 1
    // by 1.
    empty.init({}, nullptr, 1, 1, 1, 1);
    EXPECT_EQ(empty.cellAt(0, 0), std::nullopt);
    empty.setCell(0, 0, 'x');
    EXPECT_TRUE(empty.cells().empty());

    // Fewer cells than the grid claims: the missing ones are none, not memory.
    TileMap shortGrid;
    // 2 by 2 claims four cells but only one is stored; index 3 lies past it, so the read gives
    // none and setCell does not grow the vector.
    shortGrid.init(bytes("a"), nullptr, 2, 2, 32, 32);
    EXPECT_EQ(shortGrid.cellAt(1, 1), std::nullopt);
    shortGrid.setCell(1, 1, 'x');
    EXPECT_EQ(shortGrid.cells().size(), 1u);
}

TEST_F(TileMapTest, InitComputesTheScale)
{
    // Scale is block size over tile size, 64 / 32 = 2.0; with no background name, background()
    // stays null.
    map.init({}, nullptr, 0, 0, 64, 32);
    EXPECT_DOUBLE_EQ(map.scale(), 2.0);
    EXPECT_EQ(map.blockSize(), 64);
    EXPECT_EQ(map.tileSize(), 32);
    EXPECT_EQ(map.background(), nullptr);
}

TEST_F(TileMapTest, LaterPrototypeOfTheSameKeyWins)
{
    BlockObject first;
    makeBlock(first, 'a', 0, "red32.png", "first");
    first.addProperty("solid");
    first.sounds().add("jump", "missing.wav");
    BlockObject second;
    makeBlock(second, 'a', 1, "green32.png", "second");
    // Both templates use key 'a', so the second replaces the first completely: name, layer and
    // properties all come from it, and only one prototype remains.
    map.addBlockPrototype(first);
    map.addBlockPrototype(second);

    BlockObject* prototype = map.prototypeFor('a');
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->name(), "second");
    EXPECT_EQ(prototype->layer(), 1);
    EXPECT_FALSE(prototype->hasProperty("solid"));
    EXPECT_EQ(prototype->animations().currentName(), "default");
    EXPECT_EQ(map.blockPrototypes().size(), 1u);
    EXPECT_EQ(map.prototypeFor('b'), nullptr);

    // A prototype is a copy: the template's sounds stay behind.
    TileMap other;
    // The prototype is built from the template with its properties but without its sounds.
    other.addBlockPrototype(first);
    EXPECT_EQ(other.prototypeFor('a')->sounds().files().size(), 0u);
    EXPECT_TRUE(other.prototypeFor('a')->hasProperty("solid"));
}

TEST_F(TileMapTest, KeysAboveSevenBitsAreTheirOwnPrototypes)
{
    BlockObject high;
    // The key goes in as a char holding 0xe9, above seven bits, and is looked up as the unsigned
    // byte 0xe9; both must reach the same prototype.
    makeBlock(high, static_cast<char>(0xe9), 0, "", "high");
    map.addBlockPrototype(high);
    ASSERT_NE(map.prototypeFor(0xe9), nullptr);
    EXPECT_EQ(map.prototypeFor(0xe9)->name(), "high");
}

struct WindowCase {
    int blockSize;
    int tileSize;
    int cameraX;
    int cameraY;
    CellWindow expected;
};

// With 32-pixel tiles and camera (100, 70): 100 / 32 = 3 and 70 / 32 = 2, and the ends are 3 + 22
// = 25 and 2 + 17 = 19. The spans are 22 by 17 with 32-pixel tiles but 42 by 32 with 16-pixel
// tiles, so they follow tile size. -140 / 32 is -4.375 and becomes -4.
TEST_F(TileMapTest, VisibleWindowIsTheScreenPlusTwoCells)
{
    const WindowCase cases[] = {
        {32, 32, 0, 0, {0, 0, 22, 17}},
        {32, 32, 100, 70, {3, 2, 25, 19}},
        {64, 16, 0, 0, {0, 0, 42, 32}},
        {32, 32, -140, 0, {-4, 0, 18, 17}},  // truncation toward zero
    };
    for (const WindowCase& c : cases) {
        TileMap grid;
        grid.init({}, nullptr, 1, 1, c.blockSize, c.tileSize);
        CellWindow window = grid.visibleCells(c.cameraX, c.cameraY);
        EXPECT_EQ(window.firstColumn, c.expected.firstColumn) << c.cameraX;
        EXPECT_EQ(window.firstRow, c.expected.firstRow) << c.cameraY;
        EXPECT_EQ(window.endColumn, c.expected.endColumn) << c.cameraX;
        EXPECT_EQ(window.endRow, c.expected.endRow) << c.cameraY;
    }
}

struct VisitCase {
    int column;
    int row;
    int cameraX;
    bool visited;
};

// The prototype is moved to every cell it draws, so its position tells whether
// the cell was visited, also where the margin lies off the screen.
TEST_F(TileMapTest, DrawVisitsRowsZeroToSixteenAndColumnsZeroToTwentyOne)
{
    // A 40 by 30 grid holds one 'a' cell. With camera 0 the visited columns are 0 to 21 and rows 0
    // to 16. With camera 160 the window starts at 160 / 32 = 5 and ends before 27, so column 26 is
    // drawn while columns 4 and 27 are not.
    setCellSizes(32, 32);
    const VisitCase cases[] = {
        {0, 0, 0, true},     {21, 16, 0, true},  {22, 16, 0, false},
        {21, 17, 0, false},  {26, 3, 160, true}, {4, 3, 160, false},
        {27, 3, 160, false},
    };
    for (const VisitCase& c : cases) {
        TileMap grid;
        std::vector<unsigned char> cells(40 * 30, '.');
        cells[static_cast<size_t>(c.row) * 40 + c.column] = 'a';
        grid.init(cells, nullptr, 40, 30, 32, 32);
        BlockObject block;
        makeBlock(block, 'a', 0, "red32.png");
        grid.addBlockPrototype(block);
        // The prototype is parked at (-1, -1), so any draw of the 'a' cell moves it away from
        // there.
        grid.prototypeFor('a')->setPosition(-1.0, -1.0);
        grid.draw(screen(), c.cameraX, 0, 0);
        BlockObject* prototype = grid.prototypeFor('a');
        // column * 32.0 is an exact double, so exact comparison holds.
        bool moved = prototype->x() == c.column * 32.0 && prototype->y() == c.row * 32.0;
        EXPECT_EQ(moved, c.visited) << c.column << ", " << c.row;
    }
}

TEST_F(TileMapTest, DrawPlacesCellsByTheDisplayFactor)
{
    // Block size 64, tile size 32: a world unit is half a pixel.
    setCellSizes(64, 32);
    // 12 bytes in 4 columns put 'a' at index 4, cell (0, 1), and 'b' at index 10, cell (2, 2).
    // With block 64 and tile 32 a cell is 64 world units but 32 pixels, so 'a' covers pixels x 0
    // to 31 and y 32 to 63.
    map.init(bytes("....a.....b."), nullptr, 4, 3, 64, 32);
    BlockObject block;
    makeBlock(block, 'a', 0, "red32.png");
    map.addBlockPrototype(block);
    BlockObject other;
    makeBlock(other, 'b', 0, "green32.png");
    map.addBlockPrototype(other);

    map.draw(screen(), 0, 0, 0);
    // 'a' is cell (0, 1), 'b' cell (2, 2).
    EXPECT_EQ(pixel(0, 32) & 0xff0000, red & 0xff0000);
    EXPECT_EQ(pixel(31, 63) & 0xff0000, red & 0xff0000);
    EXPECT_EQ(pixel(0, 31), black);
    EXPECT_EQ(pixel(32, 32), black);
    EXPECT_NE(pixel(64, 64) & 0x00ff00, 0u);
    EXPECT_EQ(pixel(96, 96), black);

    clearScreen();
    // 64 world units is one cell, or 32 pixels, so 'b' moves from x 64 to x 32 and 'a' leaves the
    // screen.
    map.draw(screen(), 64, 0, 0);  // one cell to the right
    EXPECT_NE(pixel(32, 64) & 0x00ff00, 0u);
    EXPECT_EQ(pixel(0, 32), black);
}

TEST_F(TileMapTest, LayersAreDrawnInTheirOwnPassAndLayerTwoNever)
{
    setCellSizes(32, 32);
    map.init(bytes("abc"), nullptr, 3, 1, 32, 32);
    BlockObject behind;
    makeBlock(behind, 'a', 0, "red32.png");
    BlockObject front;
    makeBlock(front, 'b', 1, "green32.png");
    BlockObject hidden;
    makeBlock(hidden, 'c', 2, "red32.png");
    map.addBlockPrototype(behind);
    map.addBlockPrototype(front);
    map.addBlockPrototype(hidden);
    map.prototypeFor('c')->setPosition(-1.0, -1.0);

    // The last argument picks the pass: pass 0 draws only layer-0 blocks and pass 1 only layer-1
    // blocks. The layer-2 prototype is never visited, so it stays at its parked x of -1.
    map.draw(screen(), 0, 0, 0);
    EXPECT_NE(pixel(5, 5), black);
    EXPECT_EQ(pixel(37, 5), black);
    EXPECT_EQ(pixel(69, 5), black);

    clearScreen();
    map.draw(screen(), 0, 0, 1);
    EXPECT_EQ(pixel(5, 5), black);
    EXPECT_NE(pixel(37, 5), black);
    EXPECT_EQ(pixel(69, 5), black);
    EXPECT_EQ(map.prototypeFor('c')->x(), -1.0);
}

TEST_F(TileMapTest, BackgroundScrollsAtHalfSpeedAndRepeats)
{
    setCellSizes(32, 32);
    // The 200-pixel-wide image has a 10-pixel red stripe at its left.
    writeStripedImage("data/images/stripe200.png", 200, 10, 10);
    map.init({}, "stripe200.png", 0, 0, 32, 32);
    ASSERT_NE(map.background(), nullptr);

    // cameraX 1000: copies at x = -100, 100, 300 and 500; cameraY never moves it.
    map.draw(screen(), 1000, 500, 0);
    for (int x : {100, 109, 300, 309, 500, 509})
        EXPECT_NE(pixel(x, 0) & 0xff0000, 0u) << x;
    for (int x : {0, 99, 110, 299, 310, 499, 510, 639})
        EXPECT_EQ(pixel(x, 5) & 0xff0000, 0u) << x;
    EXPECT_NE(pixel(639, 5), black);  // the last copy reaches the right edge
    // The image is 10 pixels tall and is not repeated downward, so row 10 stays black.
    EXPECT_EQ(pixel(100, 10), black);

    clearScreen();
    map.draw(screen(), 1000, 0, 1);  // the background belongs to layer 0 only
    EXPECT_EQ(pixel(100, 0), black);
}

TEST_F(TileMapTest, BlockSizeZeroDrawsNothing)
{
    dir.writeImage("data/images/bg-zero.png", 64, 64, 0xff0000ff);
    // With block size 0 the map draws neither its background nor its cells.
    map.init(bytes("a"), "bg-zero.png", 1, 1, 0, 32);
    BlockObject block;
    makeBlock(block, 'a', 0, "green32.png");
    map.addBlockPrototype(block);
    map.draw(screen(), 0, 0, 0);
    EXPECT_EQ(pixel(5, 5), black);
}

TEST_F(TileMapTest, MapWithoutCellsDrawsOnlyItsBackground)
{
    dir.writeImage("data/images/backdrop-only.png", 16, 16, 0x00ff00ff);
    // The 1 by 1 grid has no bytes, so no cell exists to draw even for a prototype under byte 0;
    // the 16-pixel background still repeats out to x 639.
    map.init({}, "backdrop-only.png", 1, 1, 1, 1);
    BlockObject block;
    makeBlock(block, 0, 0, "red32.png");
    map.addBlockPrototype(block);  // registered under byte 0: still no cell to show
    map.draw(screen(), 0, 0, 0);
    EXPECT_NE(pixel(0, 0) & 0x00ff00, 0u);
    EXPECT_EQ(pixel(0, 0) & 0xff0000, 0u);
    EXPECT_NE(pixel(639, 15) & 0x00ff00, 0u);
}

TEST_F(TileMapTest, AnimateBlocksAdvancesEveryPrototype)
{
    BlockObject block;
    makeBlock(block, 'a', 0, "red32.png");
    // Two frames, each repeated once: each animateBlocks call steps the stored prototype one
    // frame, wrapping from 1 back to 0.
    ASSERT_TRUE(block.animations().addFrame("default", "green32.png", 1));
    map.addBlockPrototype(block);
    BlockObject* prototype = map.prototypeFor('a');
    EXPECT_EQ(prototype->animations().frameIndex(), 0u);
    map.animateBlocks();
    EXPECT_EQ(prototype->animations().frameIndex(), 1u);
    map.animateBlocks();
    EXPECT_EQ(prototype->animations().frameIndex(), 0u);
}

TEST_F(TileMapTest, ClearTileProxiesEmptiesTheList)
{
    map.tileProxies().push_back(std::make_unique<BlockObject>());
    map.tileProxies().push_back(std::make_unique<BlockObject>());
    map.clearTileProxies();
    EXPECT_TRUE(map.tileProxies().empty());
}

TEST_F(TileMapTest, ToXmlWritesBackgroundAndEveryRowAtFullWidth)
{
    dir.writeImage("data/images/b&g.png", 4, 4, 0x0000ffff);
    // Seven bytes fill a 3 by 3 grid: byte 0 at index 1 and the two missing cells at the end write
    // as '.'. &, <, > and the double quote are escaped in the layout, as is the background name.
    std::vector<unsigned char> cells{'a', 0, '&', '<', '>', '"', 'z'};
    map.init(cells, "b&g.png", 3, 3, 32, 32);
    EXPECT_EQ(map.toXml(),
              "<background>b&amp;g.png</background><layout>a.&amp;\n&lt;&gt;&quot;\nz..\n"
              "</layout>");

    TileMap plain;
    plain.init(bytes("abcdef"), nullptr, 3, 2, 32, 32);
    EXPECT_EQ(plain.toXml(), "<layout>abc\ndef\n</layout>");

    // No cells: one "." so that the saved level loads (an empty layout does not).
    TileMap empty;
    EXPECT_EQ(empty.toXml(), "<layout>.</layout>");
    TileMap noRows;
    noRows.init({}, nullptr, 5, 0, 32, 32);
    // A width with no rows also saves the single ".".
    EXPECT_EQ(noRows.toXml(), "<layout>.</layout>");
}

struct SavedRowCase {
    const char* what;
    std::string cells;
    int32_t width;
    int32_t height;
    std::string layout;  // between the layout tags
};

// Whatever the cells hold, the saved layout is text the XML parser accepts and
// reads back as the same grid: cells that would not are written as the empty ".".
TEST_F(TileMapTest, SavedLayoutKeepsWholeCharactersAndEmptiesWhatCannotBeRead)
{
    // Multi-byte sequences stay whole only when they fit within one row; each byte of a cut or
    // stray piece becomes a '.'. For example, 'a' and a two-byte character in a 2-wide grid give
    // "a." and ".b". Tab and carriage return inside the layout are written as character
    // references, and white space ending the last row is emptied.
    const SavedRowCase cases[] = {
        {"a whole two-byte character", "a\xc3\xa9", 3, 1, "a\xc3\xa9\n"},
        {"a character cut by the row end", "a\xc3\xa9" "b", 2, 2, "a.\n.b\n"},
        {"a lone continuation byte after an edit", "\xa9x", 2, 1, ".x\n"},
        {"three bytes whole and cut", "\xe2\x82\xac\xe2\x82" "a", 3, 2, "\xe2\x82\xac\n..a\n"},
        {"four bytes whole", "\xf0\x9f\x98\x80", 4, 1, "\xf0\x9f\x98\x80\n"},
        {"overlong, surrogate, U+FFFE, past U+10FFFF", "\xc0\x80\xed\xa0\x80\xef\xbf\xbe\xf5\x80",
         10, 1, "..........\n"},
        {"control bytes", std::string("a\x01\x1f", 3), 3, 1, "a..\n"},
        {"white space inside is kept", "a \tb\rc", 3, 2, "a &#9;\nb&#13;c\n"},
        {"white space ending the last row", "ab \t", 2, 2, "ab\n..\n"},
    };
    for (const SavedRowCase& c : cases) {
        TileMap saved;
        saved.init(bytes(c.cells), nullptr, c.width, c.height, 32, 32);
        EXPECT_EQ(saved.toXml(), "<layout>" + c.layout + "</layout>") << c.what;

        // Wraps the layout in a minimal level with width and height, so the reader parses a whole
        // document; stderr is captured so the parser's message appears with the failure.
        dir.write("data/levels/row.xml", "<level>" + saved.toXml() + "<width>" +
                                             std::to_string(c.width) + "</width><height>" +
                                             std::to_string(c.height) + "</height></level>");
        XmlReader reader;
        testing::internal::CaptureStderr();
        bool parsed = reader.open("./data/levels/row.xml", "level");
        std::string written = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(parsed) << c.what << ": " << written;
    }
}

}  // namespace
