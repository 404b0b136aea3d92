#include "editor/LevelEditor.h"

#include "core/platform/Screen.h"
#include "core/platform/Units.h"
#include "editor/RouteEditing.h"
#include "level/ObjectFactory.h"
#include "objects/BaseObject.h"
#include "objects/BlockObject.h"
#include "objects/PlayerObject.h"
#include "objects/RouteLine.h"
#include "resources/ImageCache.h"
#include "resources/SafeFile.h"
#include "resources/TextNumbers.h"
#include "resources/XmlTag.h"
#include "text/Fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
    if (routed() != nullptr) {
        addRoutePoint();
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

std::unique_ptr<BaseObject> LevelEditor::removeObject(const BaseObject* object, size_t* index)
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
    if (index != nullptr)
        *index = static_cast<size_t>(owned - objects_.begin());
    if (selected_ == object)
        selected_ = nullptr;
    if (dragged_ == object)
        dragged_ = nullptr;
    std::unique_ptr<BaseObject> taken = std::move(*owned);
    objects_.erase(owned);
    return taken;
}

void LevelEditor::insertObject(std::unique_ptr<BaseObject> object, size_t index)
{
    // Out of play, like a new object: the next update brings it in.
    object->setInPlay(false);
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(std::min(index, objects_.size())),
                    std::move(object));
}

bool LevelEditor::cursorCell(int64_t& column, int64_t& row) const
{
    int32_t blockSize = units::blockSize();
    if (cursorX_ >= panelLeft() || blockSize <= 0 || worldX_ < 0 || worldY_ < 0)
        return false;
    column = worldX_ / blockSize;
    row = worldY_ / blockSize;
    return column < width_ && row < height_;
}

BaseObject* LevelEditor::objectAtCursor() const
{
    if (cursorX_ >= panelLeft())
        return nullptr;
    int32_t blockSize = units::blockSize();
    for (const auto& object : objects_) {
        double left = object->x() + object->x0();
        double top = object->y() + object->y0();
        double right = object->x() + object->x1();
        double bottom = object->y() + object->y1();
        // An object without a box is found in its cell.
        if (right <= left || bottom <= top) {
            left = object->x();
            top = object->y();
            right = left + blockSize;
            bottom = top + blockSize;
        }
        if (worldX_ >= left && worldX_ < right && worldY_ >= top && worldY_ < bottom)
            return object.get();
    }
    return nullptr;
}

bool LevelEditor::removeAtCursor()
{
    BaseObject* object = objectAtCursor();
    if (object == nullptr)
        return false;
    if (object == static_cast<BaseObject*>(player_)) {
        // A level without its player does not load.
        fprintf(stderr, "The player cannot be removed; move it instead\n");
        showNotice("The player cannot be removed");
        return false;
    }
    size_t index = 0;
    std::unique_ptr<BaseObject> taken = removeObject(object, &index);
    history_.record(EditStep::removedObject(std::move(taken), index));
    return true;
}

bool LevelEditor::beginDrag()
{
    selected_ = objectAtCursor();
    dragged_ = selected_;
    if (dragged_ == nullptr)
        return false;
    dragFromX_ = dragged_->startX();
    dragFromY_ = dragged_->startY();
    dragPressX_ = worldX_;
    dragPressY_ = worldY_;
    return true;
}

void LevelEditor::continueDrag(bool held)
{
    if (dragged_ == nullptr)
        return;
    int32_t blockSize = units::blockSize();
    int64_t column = 0;
    int64_t row = 0;
    bool inLevel = blockSize > 0 && cursorCell(column, row);
    double toX = dragFromX_;
    double toY = dragFromY_;
    if (inLevel) {
        // Whole cells between the press and the pointer, floored on both sides.
        auto cellOf = [blockSize](int64_t world) {
            return world >= 0 ? world / blockSize : -((-world + blockSize - 1) / blockSize);
        };
        toX += static_cast<double>((cellOf(worldX_) - cellOf(dragPressX_)) * blockSize);
        toY += static_cast<double>((cellOf(worldY_) - cellOf(dragPressY_)) * blockSize);
    }
    if (held) {
        dragged_->setPosition(toX, toY);
        return;
    }
    BaseObject* object = dragged_;
    dragged_ = nullptr;
    if (toX == dragFromX_ && toY == dragFromY_) {
        object->setStartPosition(dragFromX_, dragFromY_);
        return;
    }
    object->setStartPosition(toX, toY);
    history_.record(EditStep::moved(*object, dragFromX_, dragFromY_, toX, toY));
}

std::optional<size_t> LevelEditor::selectedIndex() const
{
    for (size_t index = 0; index < objects_.size(); ++index) {
        if (objects_[index].get() == selected_)
            return index;
    }
    return std::nullopt;
}

void LevelEditor::showNotice(const std::string& text)
{
    notice_ = text;
    // About two seconds at 40 frames a second.
    noticeFrames_ = 80;
}

bool LevelEditor::undo()
{
    EditStep* step = history_.nextUndo();
    if (step == nullptr)
        return false;
    // A drag under way ends where it began before the history moves.
    cancelDrag();
    revert(*step);
    history_.stepUndone();
    return true;
}

bool LevelEditor::redo()
{
    EditStep* step = history_.nextRedo();
    if (step == nullptr)
        return false;
    cancelDrag();
    apply(*step);
    history_.stepRedone();
    return true;
}

void LevelEditor::cancelDrag()
{
    if (dragged_ != nullptr)
        dragged_->setStartPosition(dragFromX_, dragFromY_);
    dragged_ = nullptr;
}

void LevelEditor::revert(EditStep& step)
{
    switch (step.kind) {
    case EditStep::Kind::Cell:
        tiles_.setCell(step.column, step.row, step.before);
        break;
    case EditStep::Kind::Object:
        step.removed = removeObject(step.object);
        break;
    case EditStep::Kind::Removed:
        if (step.removed)
            insertObject(std::move(step.removed), step.index);
        break;
    case EditStep::Kind::Moved:
        step.object->setStartPosition(step.fromX, step.fromY);
        break;
    case EditStep::Kind::Size:
        setSize(step, false);
        break;
    case EditStep::Kind::Background:
    case EditStep::Kind::Music:
        setName(step, false);
        break;
    case EditStep::Kind::Route:
        step.mover->setRoute(step.routeBefore);
        break;
    }
}

void LevelEditor::apply(EditStep& step)
{
    switch (step.kind) {
    case EditStep::Kind::Cell:
        tiles_.setCell(step.column, step.row, step.after);
        break;
    case EditStep::Kind::Object:
        // Back at the end of the list, where placing put it; it comes into play
        // at the next update like a new object.
        if (step.removed)
            objects_.push_back(std::move(step.removed));
        break;
    case EditStep::Kind::Removed:
        step.removed = removeObject(step.object, &step.index);
        break;
    case EditStep::Kind::Moved:
        step.object->setStartPosition(step.toX, step.toY);
        break;
    case EditStep::Kind::Size:
        setSize(step, true);
        break;
    case EditStep::Kind::Background:
    case EditStep::Kind::Music:
        setName(step, true);
        break;
    case EditStep::Kind::Route:
        step.mover->setRoute(step.routeAfter);
        break;
    }
}

void LevelEditor::setSize(const EditStep& step, bool forward)
{
    width_ = forward ? step.widthAfter : step.widthBefore;
    height_ = forward ? step.heightAfter : step.heightBefore;
    tiles_.setCells(forward ? step.cellsAfter : step.cellsBefore, width_, height_);
}

void LevelEditor::setName(const EditStep& step, bool forward)
{
    const std::string& name = forward ? step.nameAfter : step.nameBefore;
    if (step.kind == EditStep::Kind::Music)
        music_ = name;
    else
        tiles_.setBackground(name);
}

bool LevelEditor::resizeLevel(int32_t columns, int32_t rows)
{
    // Beyond this a level is no longer something to edit by hand.
    constexpr int64_t largest = 10000;
    int64_t width = int64_t{width_} + columns;
    int64_t height = int64_t{height_} + rows;
    if (width < 1 || height < 1 || width > largest || height > largest) {
        fprintf(stderr, "The level cannot be %lix%li cells\n", static_cast<long>(width),
                static_cast<long>(height));
        showNotice("The level cannot be that size");
        return false;
    }
    int32_t blockSize = units::blockSize();
    for (const auto& object : objects_) {
        if (object->startX() >= static_cast<double>(width * blockSize) ||
            object->startY() >= static_cast<double>(height * blockSize)) {
            fprintf(stderr, "Not resized: %s stands in the cells that would go\n",
                    object->name().c_str());
            showNotice("Not resized: " + object->name() + " stands there");
            return false;
        }
    }
    cancelDrag();
    EditStep step;
    step.kind = EditStep::Kind::Size;
    step.cellsBefore = tiles_.cells();
    step.widthBefore = width_;
    step.heightBefore = height_;
    tiles_.resize(static_cast<int32_t>(width), static_cast<int32_t>(height), '.');
    step.cellsAfter = tiles_.cells();
    step.widthAfter = static_cast<int32_t>(width);
    step.heightAfter = static_cast<int32_t>(height);
    setSize(step, true);
    history_.record(std::move(step));
    return true;
}

namespace {

// The regular files of a directory, sorted by name; empty when it cannot be read.
std::vector<std::string> sortedFiles(const char* directory)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error))
            names.push_back(entry->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool endsWith(const std::string& text, const char* end)
{
    std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool LevelEditor::stepBackground(int direction)
{
    return stepName(EditStep::Kind::Background, direction);
}

bool LevelEditor::stepMusic(int direction)
{
    return stepName(EditStep::Kind::Music, direction);
}

bool LevelEditor::stepName(EditStep::Kind kind, int direction)
{
    bool music = kind == EditStep::Kind::Music;
    std::string current = music ? music_ : tiles_.backgroundName();
    // "" (none) first, then the files in name order; the current name always
    // counts, so that stepping can come back to it.
    std::vector<std::string> names = sortedFiles(music ? "data/sounds" : "data/images");
    names.insert(names.begin(), std::string());
    if (std::find(names.begin(), names.end(), current) == names.end()) {
        names.push_back(current);
        std::sort(names.begin(), names.end());
    }
    size_t at = static_cast<size_t>(std::find(names.begin(), names.end(), current) - names.begin());
    for (size_t tried = 1; tried < names.size(); ++tried) {
        size_t count = names.size();
        const std::string& name = names[(at + count + (direction < 0 ? count - tried : tried)) % count];
        if (music) {
            // Effects are WAV files; music is what is left.
            if (endsWith(name, ".wav"))
                continue;
        } else if (!name.empty()) {
            // A background fills the screen: narrower images are sprites.
            SDL_Surface* image = imageCache.load(name.c_str(), true);
            if (image == nullptr || image->w < Screen::width)
                continue;
        }
        EditStep step = EditStep::renamed(kind, current, name);
        setName(step, true);
        history_.record(std::move(step));
        return true;
    }
    return false;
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
    // Another selection (or none) ends the mode instead of carrying it over.
    if (routed() == nullptr)
        routeMode_ = false;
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
    drawRoute(screen);
    drawCursor(screen);
    if (MenuPage* page = menu_.currentPage())
        page->hoverAt(static_cast<int>(cursorX_), static_cast<int>(cursorY_));
    menu_.draw(screen);
    if (statusLine_)
        drawStatusLine(screen);
    if (quitNoticeShown()) {
        drawNotice(screen, "Not saved: escape again quits, p saves");
    } else if (noticeFrames_ > 0) {
        --noticeFrames_;
        drawNotice(screen, notice_.c_str());
    }
}

bool LevelEditor::confirmQuit()
{
    if (!unsaved() || quitNoticeShown())
        return true;
    noticeShown_ = true;
    noticeState_ = history_.state();
    return false;
}

const MovingObject* LevelEditor::routeHolder() const
{
    if (selected_ == nullptr || !readsRoute(selected_->className()))
        return nullptr;
    return dynamic_cast<const MovingObject*>(selected_);
}

MovingObject* LevelEditor::routed() const
{
    if (!routeMode_ || routeHolder() == nullptr)
        return nullptr;
    return dynamic_cast<MovingObject*>(selected_);
}

bool LevelEditor::toggleRouteMode()
{
    if (routeMode_) {
        routeMode_ = false;
        return true;
    }
    if (routeHolder() == nullptr) {
        fprintf(stderr, "Routes are for moving platforms and walking enemies: Shift+click one first\n");
        showNotice("Shift+click a moving platform or enemy first");
        return false;
    }
    routeMode_ = true;
    return true;
}

void LevelEditor::reroute(MovingObject& object, std::vector<RoutePoint> route)
{
    std::vector<RoutePoint> before = object.route();
    object.setRoute(route);
    history_.record(EditStep::rerouted(object, std::move(before), std::move(route)));
}

bool LevelEditor::routeEnd(const MovingObject& object, double& dx, double& dy)
{
    if (routeEditing::lapEnd(object.route(), dx, dy))
        return true;
    fprintf(stderr, "The route of %s stops for ever at a point of 0 ticks\n", object.name().c_str());
    showNotice("The route stops for ever at a point: remove it first");
    return false;
}

bool LevelEditor::addRoutePoint()
{
    MovingObject* object = routed();
    int64_t column = 0;
    int64_t row = 0;
    // A click outside the level adds nothing, as it paints nothing.
    if (object == nullptr || !cursorCell(column, row))
        return false;
    double endX = 0.0;
    double endY = 0.0;
    if (!routeEnd(*object, endX, endY))
        return false;
    // The object's offset inside its start cell, kept in the target cell.
    double blockSize = units::blockSize();
    double targetX = static_cast<double>(column) * blockSize +
                     (object->startX() - std::floor(object->startX() / blockSize) * blockSize);
    double targetY = static_cast<double>(row) * blockSize +
                     (object->startY() - std::floor(object->startY() / blockSize) * blockSize);
    std::optional<RoutePoint> point = routeEditing::pointTo(
        targetX - (object->startX() + endX), targetY - (object->startY() + endY),
        routeEditing::nextSpeed(object->route()));
    if (!point) {
        fprintf(stderr, "The route already ends in cell %li,%li\n", static_cast<long>(column),
                static_cast<long>(row));
        showNotice("The route already ends in this cell");
        return false;
    }
    std::vector<RoutePoint> route = object->route();
    route.push_back(*point);
    reroute(*object, std::move(route));
    return true;
}

bool LevelEditor::changeRouteSpeed(int direction)
{
    MovingObject* object = routed();
    if (object == nullptr)
        return false;
    std::optional<RoutePoint> changed;
    if (!object->route().empty())
        changed = routeEditing::withOtherSpeed(object->route().back(), direction);
    if (!changed) {
        fprintf(stderr, "The last route point cannot go %s\n", direction > 0 ? "faster" : "slower");
        showNotice(direction > 0 ? "The last point cannot go faster" : "The last point cannot go slower");
        return false;
    }
    std::vector<RoutePoint> route = object->route();
    route.back() = *changed;
    reroute(*object, std::move(route));
    return true;
}

bool LevelEditor::removeRoutePoint()
{
    MovingObject* object = routed();
    if (object == nullptr || object->route().empty())
        return false;
    std::vector<RoutePoint> route = object->route();
    route.pop_back();
    reroute(*object, std::move(route));
    return true;
}

bool LevelEditor::closeRoute()
{
    MovingObject* object = routed();
    if (object == nullptr)
        return false;
    double endX = 0.0;
    double endY = 0.0;
    if (!routeEnd(*object, endX, endY))
        return false;
    std::optional<RoutePoint> point =
        routeEditing::pointTo(-endX, -endY, routeEditing::nextSpeed(object->route()));
    if (!point) {
        fprintf(stderr, "The route already ends at its start\n");
        showNotice("The route already ends at its start");
        return false;
    }
    std::vector<RoutePoint> route = object->route();
    route.push_back(*point);
    reroute(*object, std::move(route));
    return true;
}

std::string LevelEditor::statusText() const
{
    int64_t column = 0;
    int64_t row = 0;
    std::string cell = cursorCell(column, row)
                           ? std::to_string(column) + "," + std::to_string(row)
                           : std::string("-");
    std::string background = tiles_.backgroundName();
    return (currentTemplate_ != nullptr ? currentTemplate_->name() : std::string("None")) + " " +
           cell + " " + std::to_string(width_) + "x" + std::to_string(height_) + " " +
           (background.empty() ? std::string("-") : background) + " " +
           (music_.empty() ? std::string("-") : music_) + " " + modeName() +
           (unsaved() ? " unsaved" : " saved");
}

void LevelEditor::drawStatusLine(Screen& screen) const
{
    // Across the whole width at the bottom: the names can be long.
    constexpr int16_t top = Screen::height - glyph::height - 8;
    screen.fillBox(0, top, Screen::width - 1, Screen::height - 1, 0, 0, 0);
    queueText("white", statusText(), 4, top + 4);
    drawQueuedText(screen);
}

void LevelEditor::drawRoute(Screen& screen) const
{
    const MovingObject* object = routeHolder();
    if (object == nullptr || displayFactor_ <= 0.0)
        return;
    int64_t right = panelLeft();
    routeLine::trace(*object, cameraX_, cameraY_, displayFactor_, [&screen, right](int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < right && y < Screen::height)
            screen.fillBox(pixel(x), pixel(y), pixel(x), pixel(y), routeLine::red, routeLine::green,
                           routeLine::blue);
    });
}

void LevelEditor::drawNotice(Screen& screen, const char* text) const
{
    // On a black band across the view, so that it reads over any tiles.
    constexpr int16_t top = 6;
    constexpr int16_t left = 10;
    screen.fillBox(0, top, pixel(panelLeft() - 1), top + glyph::height + 8, 0, 0, 0);
    queueText("white", text, left, top + 4);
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
