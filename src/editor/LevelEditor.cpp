#include "editor/LevelEditor.h"

#include "core/platform/Screen.h"
#include "core/platform/Units.h"
#include "objects/BaseObject.h"
#include "objects/BlockObject.h"
#include "resources/SafeFile.h"
#include "resources/TextNumbers.h"
#include "resources/XmlTag.h"
#include "text/Fonts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The integer part (toward zero), held within 32 bits; NaN gives 0.
int32_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(value, lowest, highest)));
}

// Screen pixels for the Screen's 16-bit drawing calls.
int16_t pixel(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Screen pixels per world unit; 0 without a configured block size.
double configuredDisplayFactor()
{
    return units::blockSize() != 0 ? units::tileSize() * (1.0 / units::blockSize()) : 0.0;
}

// "<name>", line feed, then the value directly before "</name>" and a line feed:
// the value begins the closing tag's line.
std::string valueElement(const std::string& name, const std::string& value)
{
    return xmlTag(name, nullptr, TagKind::Open, true) + value +
           xmlTag(name, nullptr, TagKind::Close, true);
}

}  // namespace

bool LevelEditor::open(const TemplateMap* globalTemplates)
{
    globalTemplates_ = globalTemplates;
    displayFactor_ = configuredDisplayFactor();
    history_.clear();
    savedState_ = history_.state();
    noticeShown_ = false;
    return load(fileName_, globalTemplates);
}

void LevelEditor::buildMenu(double panelFraction)
{
    menu_.build(panelFraction, templates_);
    panelFraction_ = panelFraction;
}

uint32_t LevelEditor::panelLeft() const
{
    double left = (1.0 - panelFraction_) * Screen::width;
    return left <= 0.0 ? 0u : static_cast<uint32_t>(left);
}

void LevelEditor::setCursor(int x, int y)
{
    cursorX_ = static_cast<uint32_t>(x);
    cursorY_ = static_cast<uint32_t>(y);
    if (displayFactor_ <= 0.0) {
        // Without cell sizes every pixel is the camera's corner.
        worldX_ = cameraX_;
        worldY_ = cameraY_;
        return;
    }
    worldX_ = truncated(x / displayFactor_ + cameraX_);
    worldY_ = truncated(y / displayFactor_ + cameraY_);
}

void LevelEditor::click()
{
    if (cursorX_ >= panelLeft()) {
        // The menu acts on the item last under the pointer at its next update.
        if (MenuPage* page = menu_.currentPage())
            page->setActivated(true);
        return;
    }
    currentTemplate_ = menu_.chosen();
    int32_t blockSize = units::blockSize();
    // Left of or above the level's origin lies no cell; nothing is placed there.
    if (blockSize <= 0 || worldX_ < 0 || worldY_ < 0)
        return;
    int64_t column = worldX_ / blockSize;
    int64_t row = worldY_ / blockSize;
    // A column beyond the width would address a cell of the next row.
    bool inGrid = column < width_ && row < height_;
    if (currentTemplate_ == nullptr) {
        if (inGrid)
            paintCell(column, row, '.');
        return;
    }
    if (currentTemplate_->className() == "BlockObject") {
        auto* block = dynamic_cast<const BlockObject*>(currentTemplate_);
        // A block without a key has nothing to write into a cell.
        if (inGrid && block != nullptr && block->blockKey() != 0)
            paintCell(column, row, static_cast<unsigned char>(block->blockKey()));
        return;
    }
    if (spawn(currentTemplate_->name().c_str(), worldX_ - worldX_ % blockSize,
              worldY_ - worldY_ % blockSize, 0.0, 0.0))
        history_.record(EditStep::placed(*objects_.back()));
}

void LevelEditor::paintCell(int64_t column, int64_t row, unsigned char byte)
{
    std::optional<unsigned char> before = tiles_.cellAt(column, row);
    // A click that changes nothing is no step to undo.
    if (!before || *before == byte)
        return;
    tiles_.setCell(column, row, byte);
    history_.record(EditStep::cell(column, row, *before, byte));
}

std::unique_ptr<BaseObject> LevelEditor::removeObject(const BaseObject* object)
{
    // Found by identity, not taken from the end: objects that went out of play
    // since the step moved to the end of the list, and they keep their order.
    auto owned = std::find_if(objects_.begin(), objects_.end(),
                              [object](const auto& candidate) { return candidate.get() == object; });
    if (owned == objects_.end())
        return nullptr;
    if ((*owned)->inPlay()) {
        (*owned)->setInPlay(false);
        auto active = std::find(activeObjects_.begin(), activeObjects_.end(), object);
        if (active != activeObjects_.end())
            activeObjects_.erase(active);
    }
    std::unique_ptr<BaseObject> taken = std::move(*owned);
    objects_.erase(owned);
    return taken;
}

bool LevelEditor::undo()
{
    EditStep* step = history_.nextUndo();
    if (step == nullptr)
        return false;
    if (step->kind == EditStep::Kind::Cell)
        tiles_.setCell(step->column, step->row, step->before);
    else
        step->removed = removeObject(step->object);
    history_.stepUndone();
    return true;
}

bool LevelEditor::redo()
{
    EditStep* step = history_.nextRedo();
    if (step == nullptr)
        return false;
    if (step->kind == EditStep::Kind::Cell) {
        tiles_.setCell(step->column, step->row, step->after);
    } else if (step->removed) {
        // Back at the end of the list, where placing put it; it comes into play
        // at the next update like a new object.
        objects_.push_back(std::move(step->removed));
    }
    history_.stepRedone();
    return true;
}

void LevelEditor::update()
{
    displayFactor_ = configuredDisplayFactor();
    tiles_.clearTileProxies();
    // Objects near the camera come into play exactly as in play.
    activate();
    menu_.update();
    currentTemplate_ = menu_.chosen();
    if (MenuPage* page = menu_.currentPage())
        page->setActivated(false);
    keepCameraInLevel();
}

void LevelEditor::keepCameraInLevel()
{
    int32_t blockSize = units::blockSize();
    double scale = units::scale();
    // The lower limit first: a level narrower than the view ends up against the
    // view's right edge with a negative camera value. The view ends where the
    // panel begins, so that the level's last columns can be reached too.
    cameraX_ = std::max(cameraX_, 0);
    cameraY_ = std::max(cameraY_, 0);
    double right = static_cast<double>(width_) * blockSize - panelLeft() * scale;
    double bottom = static_cast<double>(height_) * blockSize - Screen::height * scale;
    if (cameraX_ > right)
        cameraX_ = truncated(right);
    if (cameraY_ > bottom)
        cameraY_ = truncated(bottom);
}

void LevelEditor::draw(Screen& screen)
{
    tiles_.draw(screen, cameraX_, cameraY_, 0);
    // The objects animate but never move: nothing calls their move.
    for (auto object = activeObjects_.rbegin(); object != activeObjects_.rend(); ++object) {
        (*object)->update();
        (*object)->draw(screen, cameraX_, cameraY_);
    }
    tiles_.draw(screen, cameraX_, cameraY_, 1);
    drawGrid(screen);
    drawCursor(screen);
    if (MenuPage* page = menu_.currentPage())
        page->hoverAt(static_cast<int>(cursorX_), static_cast<int>(cursorY_));
    menu_.draw(screen);
    if (quitNoticeShown())
        drawQuitNotice(screen);
}

bool LevelEditor::confirmQuit()
{
    if (!unsaved() || quitNoticeShown())
        return true;
    noticeShown_ = true;
    noticeState_ = history_.state();
    return false;
}

void LevelEditor::drawQuitNotice(Screen& screen) const
{
    // On a black band across the view, so that it reads over any tiles.
    constexpr int16_t top = 6;
    constexpr int16_t left = 10;
    screen.fillBox(0, top, pixel(panelLeft() - 1), top + glyph::height + 8, 0, 0, 0);
    queueText("white", "Not saved: escape again quits, p saves", left, top + 4);
    drawQueuedText(screen);
}

void LevelEditor::drawGrid(Screen& screen) const
{
    int32_t blockSize = units::blockSize();
    int32_t tileSize = units::tileSize();
    if (blockSize <= 0 || tileSize <= 0)
        return;
    // The modulo keeps the camera's sign, so the lines follow the cell borders
    // also left of the level's origin.
    double shiftX = (cameraX_ % blockSize) * displayFactor_;
    double shiftY = (cameraY_ % blockSize) * displayFactor_;
    for (int32_t s = 0; s < tileSize + Screen::width; s += tileSize) {
        int16_t x = pixel(truncated(s - shiftX));
        screen.fillBox(x, 0, x, Screen::height, 255, 255, 255);
    }
    for (int32_t s = 0; s < tileSize + Screen::height; s += tileSize) {
        int16_t y = pixel(truncated(s - shiftY));
        screen.fillBox(0, y, Screen::width, y, 255, 255, 255);
    }
}

void LevelEditor::drawCursor(Screen& screen) const
{
    int32_t blockSize = units::blockSize();
    if (blockSize <= 0 || cursorX_ >= panelLeft())
        return;
    int64_t cellX = static_cast<int64_t>(worldX_) - worldX_ % blockSize - cameraX_;
    int64_t cellY = static_cast<int64_t>(worldY_) - worldY_ % blockSize - cameraY_;
    if (cellX < 0 || cellY < 0)
        return;
    int64_t sx = truncated(displayFactor_ * static_cast<double>(cellX));
    int64_t sy = truncated(displayFactor_ * static_cast<double>(cellY));
    int64_t tileSize = units::tileSize();
    screen.frameRect(pixel(sx), pixel(sy), pixel(sx + tileSize), pixel(sy + tileSize));
}

std::string LevelEditor::levelText() const
{
    std::string text = "<?xml version=\"1.0\"?>\n";
    text += xmlTag("level", nullptr, TagKind::Open, true);
    for (int name = 0; name < 2; ++name) {
        text += xmlTag("name", nullptr, TagKind::Open, true);
        text += xmlTag("name", nullptr, TagKind::Close, true);
    }
    text += valueElement("width", formatInteger(width_));
    text += valueElement("height", formatInteger(height_));
    text += valueElement("blocksize", formatInteger(units::blockSize()));
    text += valueElement("tilesize", formatInteger(units::tileSize()));
    text += valueElement("music", xmlEscape(music_));
    text += tiles_.toXml();
    // Every template the level owns is written, those that replace a global one
    // of the same name included: leaving such a one out would turn the level's
    // objects into the global kind on the next load. The global templates
    // themselves stay in game.xml.
    for (const auto& [name, object] : templates_) {
        auto global = globalTemplates_ != nullptr ? globalTemplates_->find(name)
                                                  : TemplateMap::const_iterator();
        if (globalTemplates_ == nullptr || global == globalTemplates_->end() ||
            global->second != object)
            text += object->toXml(false);
    }
    for (const auto& object : objects_)
        text += object->toXml(true);
    text += xmlTag("level", nullptr, TagKind::Close, true);
    return text;
}

bool LevelEditor::save(const char* fileName)
{
    std::string text = levelText();
    std::string::size_type declarationEnd = text.find('\n');
    SafeFile file(fileCalls_);
    // The declaration is a line of its own, the rest one piece.
    std::string target = fileName != nullptr ? fileName : fileName_;
    bool saved = file.open(target) &&
                 file.writeLine(text.substr(0, declarationEnd)) &&
                 file.write(text.substr(declarationEnd + 1)) && file.commit();
    // A copy written elsewhere leaves the level's own file as it was.
    if (saved && target == fileName_)
        savedState_ = history_.state();
    return saved;
}
