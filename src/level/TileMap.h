#pragma once

#include "objects/BlockObject.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

class Screen;

// The cells the tile map visits when it draws: [firstColumn, endColumn) by
// [firstRow, endRow), the visible window plus two cells to the right and below.
struct CellWindow {
    int64_t firstColumn = 0;
    int64_t firstRow = 0;
    int64_t endColumn = 0;
    int64_t endRow = 0;
};

// The layout grid of a level with its block prototypes, background image and
// the collision probe's tile proxies.
class TileMap {
public:
    using Prototypes = std::map<unsigned char, std::unique_ptr<BlockObject>>;
    using Proxies = std::vector<std::unique_ptr<BlockObject>>;

    TileMap() = default;
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;

    // Takes the cells over (row-major; an empty array means no cells) and loads
    // the background, remembered by the image cache. backgroundName may be null:
    // no background. blockSize in world units, tileSize in screen pixels.
    void init(std::vector<unsigned char> cells, const char* backgroundName, int32_t width,
              int32_t height, int32_t blockSize, int32_t tileSize);
    // A copy of the block template registered under its key, replacing an
    // earlier prototype of that key; drops every tile proxy.
    void addBlockPrototype(const BlockObject& blockTemplate);

    // The index row * width + column must lie within the grid; a column at or
    // beyond the width addresses a later row. Out of range: nothing changes.
    // A new byte drops the proxies of that cell.
    void setCell(int64_t column, int64_t row, unsigned char byte);
    // None outside the grid or without cells; byte 0 is a cell like any other.
    std::optional<unsigned char> cellAt(int64_t column, int64_t row) const;
    BlockObject* prototypeFor(unsigned char byte) const { return prototypeByByte_[byte]; }

    // Layer 0 also draws the background first; camera in world units.
    void draw(Screen& screen, int cameraX, int cameraY, int layer);
    CellWindow visibleCells(int cameraX, int cameraY) const;
    // Advances every prototype's animation by one frame, in byte order.
    void animateBlocks();
    void clearTileProxies();
    // The tile proxy of cell (column, row), made from the prototype of the
    // cell's byte the first time the cell is asked for and kept until the cell,
    // the blocks or the grid change: a proxy is the cell's block at the cell's
    // place, nothing more, so one made in an earlier frame is as good as new.
    BlockObject& proxyFor(int64_t column, int64_t row, const BlockObject& prototype);
    // The proxies made so far, in the order they were made.
    Proxies& tileProxies() { return tileProxies_; }
    const Proxies& tileProxies() const { return tileProxies_; }

    // The background and layout elements of a saved level.
    std::string toXml() const;

    // The background's image name, empty without one.
    std::string backgroundName() const;
    // Another background (empty: none); false, keeping the old one, when the
    // image cannot be loaded.
    bool setBackground(const std::string& name);
    // A new size: cells inside both sizes keep their bytes, new ones get fill.
    void resize(int32_t width, int32_t height, unsigned char fill);
    // Every cell at once (row-major, width x height bytes), with that size.
    void setCells(std::vector<unsigned char> cells, int32_t width, int32_t height);

    const std::vector<unsigned char>& cells() const { return cells_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t blockSize() const { return blockSize_; }
    int32_t tileSize() const { return tileSize_; }
    // World units per screen pixel.
    double scale() const { return scale_; }
    SDL_Surface* background() const { return background_; }
    const Prototypes& blockPrototypes() const { return blockPrototypes_; }

private:
    // The cell's place in cells_, or none outside the grid.
    std::optional<size_t> indexOf(int64_t column, int64_t row) const;
    void drawBackground(Screen& screen, int cameraX);

    std::vector<unsigned char> cells_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t blockSize_ = 0;
    int32_t tileSize_ = 0;
    double scale_ = 0.0;
    SDL_Surface* background_ = nullptr;  // owned by the image cache
    Prototypes blockPrototypes_;
    // The same prototypes by byte, for the cell lookups of drawing and probing.
    std::array<BlockObject*, 256> prototypeByByte_{};
    Proxies tileProxies_;
    // Where each cell's proxy stands in tileProxies_, plus one (0: none yet),
    // by cell index, for the cells addressed by a column within the width.
    std::vector<uint32_t> proxySlots_;
    // The same for the rare cells addressed from a column beyond either edge,
    // whose proxies stand elsewhere than the cell's own place.
    std::map<std::pair<int64_t, int64_t>, size_t> outlyingProxies_;
};
