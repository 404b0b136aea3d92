#include "level/TileMap.h"

#include "core/platform/Screen.h"
#include "resources/ImageCache.h"
#include "resources/XmlTag.h"

#include <algorithm>
#include <utility>

namespace {

// The length of the UTF-8 character that begins at bytes[at], when it is whole,
// well-formed and a character XML allows; 0 otherwise.
size_t xmlCharacterLength(const std::vector<unsigned char>& bytes, size_t at)
{
    unsigned char lead = bytes[at];
    size_t length;
    uint32_t code;
    if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((bytes[at + i] & 0xc0u) != 0x80u)
            return 0;
        code = (code << 6) | (bytes[at + i] & 0x3fu);
    }
    // Overlong forms, surrogates, U+FFFE, U+FFFF and anything past U+10FFFF
    // are refused by the XML parser.
    bool shortest = (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000) ||
                    length == 2;
    bool allowed = (code < 0xd800 || (code > 0xdfff && code < 0xfffe)) ||
                   (code >= 0x10000 && code <= 0x10ffff);
    return shortest && allowed ? length : 0;
}

// Bytes that would not read back as the same cell: control bytes the XML parser
// refuses, and in the last row the white space at its end, which the reader trims
// off the layout text. The cells they stand for are empty (no block key is
// white space or a control byte), and so is ".".
bool writtenAsEmpty(unsigned char byte, bool trailingInLastRow)
{
    bool whiteSpace = byte == ' ' || byte == '\t' || byte == '\r';
    bool control = byte < 0x20 && byte != '\t' && byte != '\r';
    return byte == 0 || control || (trailingInLastRow && whiteSpace);
}

// One row of the saved layout. Byte 0 (a cell the layout text did not fill) has
// no character of its own: "." keeps the row at its full width and is an empty
// cell on reading. Markup characters are escaped so that the layout reads back
// byte for byte. A byte above 127 is kept only inside a whole UTF-8 character
// that lies within the row; a lone one (a character the row end or an edit cut
// apart) would make the saved file unreadable, so it is written as ".", the
// empty cell it is: no block has a key above 127.
void appendRow(std::string& text, const std::vector<unsigned char>& row, bool lastRow)
{
    size_t trailingFrom = row.size();
    while (lastRow && trailingFrom > 0 &&
           (row[trailingFrom - 1] == ' ' || row[trailingFrom - 1] == '\t' ||
            row[trailingFrom - 1] == '\r'))
        --trailingFrom;
    for (size_t at = 0; at < row.size();) {
        unsigned char byte = row[at];
        if (writtenAsEmpty(byte, at >= trailingFrom)) {
            text += '.';
            ++at;
        } else if (byte < 0x80) {
            text += xmlEscape(std::string(1, static_cast<char>(byte)));
            ++at;
        } else if (size_t length = xmlCharacterLength(row, at)) {
            text.append(reinterpret_cast<const char*>(&row[at]), length);
            at += length;
        } else {
            text += '.';
            ++at;
        }
    }
}

}  // namespace

void TileMap::init(std::vector<unsigned char> cells, const char* backgroundName, int32_t width,
                   int32_t height, int32_t blockSize, int32_t tileSize)
{
    cells_ = std::move(cells);
    width_ = width;
    height_ = height;
    blockSize_ = blockSize;
    tileSize_ = tileSize;
    // A tile size of 0 has no pixels to divide by; such a map draws no tiles.
    scale_ = tileSize != 0 ? blockSize * (1.0 / tileSize) : 0.0;
    background_ = backgroundName != nullptr ? imageCache.load(backgroundName, true) : nullptr;
    clearTileProxies();
}

void TileMap::addBlockPrototype(const BlockObject& blockTemplate)
{
    auto prototype = std::make_unique<BlockObject>();
    prototype->copyFrom(blockTemplate);
    prototype->animations().select("default");
    unsigned char key = static_cast<unsigned char>(prototype->blockKey());
    prototypeByByte_[key] = prototype.get();
    blockPrototypes_[key] = std::move(prototype);
    // The proxies of that key copied the old block.
    clearTileProxies();
}

std::optional<size_t> TileMap::indexOf(int64_t column, int64_t row) const
{
    // 64-bit: a row and width near the 32-bit limits must not wrap into the grid.
    int64_t index = row * static_cast<int64_t>(width_) + column;
    int64_t cellCount = static_cast<int64_t>(width_) * static_cast<int64_t>(height_);
    if (index < 0 || index >= cellCount || static_cast<uint64_t>(index) >= cells_.size())
        return std::nullopt;
    return static_cast<size_t>(index);
}

void TileMap::setCell(int64_t column, int64_t row, unsigned char byte)
{
    std::optional<size_t> index = indexOf(column, row);
    if (!index || cells_[*index] == byte)
        return;
    cells_[*index] = byte;
    // The cell's old proxies stay in the list (a contact of this sub-step may
    // still name one), no longer found: the next probe makes them anew.
    if (*index < proxySlots_.size())
        proxySlots_[*index] = 0;
    const int64_t width = width_;
    for (auto entry = outlyingProxies_.begin(); entry != outlyingProxies_.end();) {
        if (entry->first.second * width + entry->first.first == static_cast<int64_t>(*index))
            entry = outlyingProxies_.erase(entry);
        else
            ++entry;
    }
}

std::optional<unsigned char> TileMap::cellAt(int64_t column, int64_t row) const
{
    std::optional<size_t> index = indexOf(column, row);
    if (!index)
        return std::nullopt;
    return cells_[*index];
}

CellWindow TileMap::visibleCells(int cameraX, int cameraY) const
{
    CellWindow window;
    if (blockSize_ <= 0 || tileSize_ <= 0)
        return window;
    window.firstColumn = cameraX / blockSize_;
    window.firstRow = cameraY / blockSize_;
    window.endColumn = window.firstColumn + Screen::width / tileSize_ + 2;
    window.endRow = window.firstRow + Screen::height / tileSize_ + 2;
    return window;
}

void TileMap::drawBackground(Screen& screen, int cameraX)
{
    int imageWidth = background_->w;
    if (imageWidth <= 0)
        return;
    // Half the camera's speed, repeated every image width, always at screen y 0.
    int offset = (cameraX / (2 * imageWidth)) * imageWidth;
    int half = cameraX / 2;
    for (int s = 0; s <= Screen::width; s += imageWidth)
        screen.blit(&background_, offset + s - half, 0);
}

void TileMap::draw(Screen& screen, int cameraX, int cameraY, int layer)
{
    if (blockSize_ <= 0)
        return;
    if (layer == 0 && background_ != nullptr)
        drawBackground(screen, cameraX);
    // The menu backdrop has no cells: no need to walk its window every frame.
    if (cells_.empty())
        return;
    CellWindow window = visibleCells(cameraX, cameraY);
    for (int64_t row = window.firstRow; row < window.endRow; ++row) {
        for (int64_t column = window.firstColumn; column < window.endColumn; ++column) {
            std::optional<unsigned char> byte = cellAt(column, row);
            if (!byte)
                continue;
            BlockObject* prototype = prototypeFor(*byte);
            if (prototype == nullptr || prototype->layer() != layer)
                continue;
            // One prototype serves every cell of its byte: it is moved to each.
            prototype->setPosition(static_cast<double>(column * blockSize_),
                                   static_cast<double>(row * blockSize_));
            prototype->draw(screen, cameraX, cameraY);
        }
    }
}

void TileMap::animateBlocks()
{
    for (auto& entry : blockPrototypes_)
        entry.second->update();
}

void TileMap::clearTileProxies()
{
    tileProxies_.clear();
    proxySlots_.clear();
    outlyingProxies_.clear();
}

BlockObject& TileMap::proxyFor(int64_t column, int64_t row, const BlockObject& prototype)
{
    uint32_t* slot = nullptr;
    std::optional<size_t> index = indexOf(column, row);
    if (index && column >= 0 && column < width_) {
        if (proxySlots_.size() != cells_.size())
            proxySlots_.assign(cells_.size(), 0);
        slot = &proxySlots_[*index];
        if (*slot != 0)
            return *tileProxies_[*slot - 1];
    } else {
        auto found = outlyingProxies_.find({column, row});
        if (found != outlyingProxies_.end())
            return *tileProxies_[found->second];
    }
    auto proxy = std::make_unique<BlockObject>();
    proxy->setBoundary(prototype.x0(), prototype.y0(), prototype.x1(), prototype.y1());
    proxy->setPosition(static_cast<double>(column) * blockSize_,
                       static_cast<double>(row) * blockSize_);
    proxy->setCell(static_cast<int32_t>(column), static_cast<int32_t>(row));
    for (const std::string& word : prototype.properties())
        proxy->addProperty(word);
    if (slot != nullptr)
        *slot = static_cast<uint32_t>(tileProxies_.size() + 1);
    else
        outlyingProxies_[{column, row}] = tileProxies_.size();
    tileProxies_.push_back(std::move(proxy));
    return *tileProxies_.back();
}

std::string TileMap::toXml() const
{
    std::string text;
    if (std::optional<std::string> name = imageCache.nameOf(background_)) {
        text += xmlTag("background", nullptr, TagKind::Open, false);
        text += xmlEscape(*name);
        text += xmlTag("background", nullptr, TagKind::Close, false);
    }
    text += xmlTag("layout", nullptr, TagKind::Open, false);
    // A grid without cells (a width or height of 0) has no bytes to write, and
    // an empty layout does not load; one "." stands for it, and the width and
    // height written beside it keep the grid empty.
    if (width_ <= 0 || height_ <= 0)
        text += '.';
    std::vector<unsigned char> row;
    for (int64_t j = 0; j < height_; ++j) {
        row.clear();
        for (int64_t column = 0; column < width_; ++column)
            row.push_back(cellAt(column, j).value_or(0));
        appendRow(text, row, j == height_ - 1);
        text += '\n';
    }
    text += xmlTag("layout", nullptr, TagKind::Close, false);
    return text;
}

std::string TileMap::backgroundName() const
{
    return imageCache.nameOf(background_).value_or("");
}

bool TileMap::setBackground(const std::string& name)
{
    if (name.empty()) {
        background_ = nullptr;
        return true;
    }
    SDL_Surface* image = imageCache.load(name.c_str(), true);
    if (image == nullptr)
        return false;
    background_ = image;
    return true;
}

void TileMap::resize(int32_t width, int32_t height, unsigned char fill)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<unsigned char> cells(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    // Only the columns the old grid had: a column past its width would read a
    // cell of the next row.
    int64_t keptColumns = std::min(width, width_);
    int64_t keptRows = std::min(height, height_);
    for (int64_t row = 0; row < keptRows; ++row) {
        for (int64_t column = 0; column < keptColumns; ++column) {
            if (std::optional<unsigned char> byte = cellAt(column, row))
                cells[static_cast<size_t>(row * width + column)] = *byte;
        }
    }
    setCells(std::move(cells), width, height);
}

void TileMap::setCells(std::vector<unsigned char> cells, int32_t width, int32_t height)
{
    cells_ = std::move(cells);
    width_ = width;
    height_ = height;
    // The proxies name cells of the old grid.
    clearTileProxies();
}
