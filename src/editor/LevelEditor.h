#pragma once

#include "editor/EditHistory.h"
#include "level/Level.h"
#include "menu/EditorMenu.h"

#include <cstdint>
#include <optional>
#include <string>

class FileCalls;

// A level that is loaded like any other but never played: its objects stand
// still, the view moves with the keys, the pointer chooses a cell, and a click
// paints or erases a cell or places an object of the template chosen in the
// panel on the right. save writes the whole level as a level file.
class LevelEditor : public Level {
public:
    // Share of the 640-pixel screen width the panel takes.
    static constexpr double defaultPanelFraction = 0.25;

    LevelEditor() = default;

    void setFileName(const std::string& name) { fileName_ = name; }
    const std::string& fileName() const { return fileName_; }

    // Reads ./data/levels/<fileName> with the game's templates, which save
    // leaves out of the saved file.
    bool open(const TemplateMap* globalTemplates);
    // The panel lists the level's templates; panelFraction of the screen width.
    void buildMenu(double panelFraction);

    // The pointer at (x, y) screen pixels; the world position follows from the
    // camera.
    void setCursor(int x, int y);
    // A press of the pointer: on the panel it activates the item under the
    // pointer (taken at the next update); on the view it paints, erases or
    // places in the cell under the pointer.
    void click();
    // The right button: removes the object drawn on top under the pointer (the
    // first of the level's list whose box covers it). The level's player is
    // refused with a notice. False when nothing was removed.
    bool removeAtCursor();
    // A press with the modifier: selects the object under the pointer and starts
    // dragging it; false (and nothing selected) when there is none.
    bool beginDrag();
    // Every frame: while the button is held the dragged object follows the
    // pointer by whole cells, keeping its offset inside its cell; once let go it
    // stays in the cell under the pointer, or goes back when that is outside
    // the level.
    void continueDrag(bool held);
    bool dragging() const { return dragged_ != nullptr; }
    // The selected object's place in the level's list.
    std::optional<size_t> selectedIndex() const;
    const BaseObject* selected() const { return selected_; }
    // A one-line notice over the view for a while (frames drawn).
    void showNotice(const std::string& text);
    const std::string& notice() const { return notice_; }

    // Adds (positive) or removes (negative) columns at the right edge and rows at
    // the bottom; new cells are empty. Refused with a notice when the level
    // would have no cells or an object's start would fall outside.
    bool resizeLevel(int32_t columns, int32_t rows);
    // The next (direction 1) or previous (-1) background among the images in
    // data/images at least as wide as the screen, and none; likewise the music
    // among the files in data/sounds other than WAV effects.
    bool stepBackground(int direction);
    bool stepMusic(int direction);
    std::string backgroundName() const { return tiles_.backgroundName(); }
    const std::string& music() const { return music_; }

    // The status line at the bottom of the screen, off at the start.
    void toggleStatusLine() { statusLine_ = !statusLine_; }
    bool statusLineShown() const { return statusLine_; }
    // What the pointer does in the view: "paint" (paint, erase, place) or
    // "route" (add points to the selected object's route).
    const char* modeName() const { return routed() != nullptr ? "route" : "paint"; }

    // Route mode on or off; on only for a selected object whose class reads a
    // route, else refused with a notice. It ends by itself when that object
    // is no longer selected.
    bool toggleRouteMode();
    bool routeMode() const { return routed() != nullptr; }
    // In route mode, each an undo step and refused with a notice when it
    // cannot be done: a point from the end of the route to the cell under the
    // pointer (the object keeps its offset inside the cell); the last point
    // faster (direction 1) or slower (-1); the last point removed; a point back
    // to the start.
    bool addRoutePoint();
    bool changeRouteSpeed(int direction);
    bool removeRoutePoint();
    bool closeRoute();
    // The selected object when its class reads a route, else null.
    const MovingObject* routeHolder() const;
    // The status line's text.
    std::string statusText() const;

    // Takes back the last change a click made (a painted or erased cell, a
    // placed object); false when there is none. The file is never touched.
    bool undo();
    // Makes the last undone change again; false when there is none. A new
    // change drops what could be redone.
    bool redo();
    size_t undoCount() const { return history_.undoCount(); }
    size_t redoCount() const { return history_.redoCount(); }

    // Writes the level to fileName (or, when null, the name given with
    // setFileName) relative to the working directory, replacing the old file
    // only by a complete new one.
    bool save(const char* fileName = nullptr);
    // Whether the level differs from what was opened or last saved; undoing
    // back to that state makes it saved again.
    bool unsaved() const { return history_.state() != savedState_; }
    // Asked when the user wants to leave: true when nothing would be lost, or
    // when the notice about unsaved changes is already shown for exactly this
    // state. Otherwise the notice is shown from now on and the answer is false.
    bool confirmQuit();
    bool quitNoticeShown() const { return noticeShown_ && noticeState_ == history_.state(); }
    // The saved text: the XML declaration line and the level element.
    std::string levelText() const;

    void update() override;
    void draw(Screen& screen) override;

    // Where save writes; not owned, null for the real file system.
    void setFileCalls(FileCalls* calls) { fileCalls_ = calls; }

    EditorMenu& menu() { return menu_; }
    const EditorMenu& menu() const { return menu_; }
    uint32_t cursorX() const { return cursorX_; }
    uint32_t cursorY() const { return cursorY_; }
    int32_t worldX() const { return worldX_; }
    int32_t worldY() const { return worldY_; }
    const BaseObject* currentTemplate() const { return currentTemplate_; }
    double displayFactor() const { return displayFactor_; }
    double panelFraction() const { return panelFraction_; }
    // The first screen column of the panel: 480 for the default fraction.
    uint32_t panelLeft() const;

private:
    // Writes byte into the cell, as a step, when the cell is in the grid and
    // holds another byte.
    void paintCell(int64_t column, int64_t row, unsigned char byte);
    // Takes the object out of the level (out of play too) and hands it over;
    // index (when given) receives its place in the list.
    std::unique_ptr<BaseObject> removeObject(const BaseObject* object, size_t* index = nullptr);
    void insertObject(std::unique_ptr<BaseObject> object, size_t index);
    BaseObject* objectAtCursor() const;
    // The cell under the pointer, when the pointer is on the view and the cell
    // in the level.
    bool cursorCell(int64_t& column, int64_t& row) const;
    void revert(EditStep& step);
    // Ends a drag under way with the object back where it stood.
    void cancelDrag();
    void apply(EditStep& step);
    void keepCameraInLevel();
    void drawGrid(Screen& screen) const;
    void drawCursor(Screen& screen) const;
    void drawNotice(Screen& screen, const char* text) const;
    void drawStatusLine(Screen& screen) const;
    void drawRoute(Screen& screen) const;
    // The object route mode edits, null when the mode is off.
    MovingObject* routed() const;
    // Gives the route object a new route as one step.
    void reroute(MovingObject& object, std::vector<RoutePoint> route);
    // Where the route's last point ends, relative to the object's start; false
    // (with a notice) when a point holds the object there for ever.
    bool routeEnd(const MovingObject& object, double& dx, double& dy);
    // Applies a step that sets the level's names or size to those after
    // (forward) or before it.
    void setSize(const EditStep& step, bool forward);
    void setName(const EditStep& step, bool forward);
    bool stepName(EditStep::Kind kind, int direction);

    EditorMenu menu_;
    uint32_t cursorX_ = 0;  // screen pixels
    uint32_t cursorY_ = 0;
    int32_t worldX_ = 0;  // world units
    int32_t worldY_ = 0;
    const TemplateMap* globalTemplates_ = nullptr;
    const BaseObject* currentTemplate_ = nullptr;
    double displayFactor_ = 0.0;  // screen pixels per world unit
    double panelFraction_ = defaultPanelFraction;
    std::string fileName_;
    FileCalls* fileCalls_ = nullptr;
    EditHistory history_;
    uint64_t savedState_ = 0;  // history state of the file on disk
    bool noticeShown_ = false;
    uint64_t noticeState_ = 0;  // the state the quit notice was shown for
    std::string notice_;
    int32_t noticeFrames_ = 0;  // frames the notice is still drawn
    bool statusLine_ = false;
    bool routeMode_ = false;
    BaseObject* selected_ = nullptr;
    BaseObject* dragged_ = nullptr;
    double dragFromX_ = 0.0;  // world units: where the dragged object stood
    double dragFromY_ = 0.0;
    int32_t dragPressX_ = 0;  // world units: where the drag began
    int32_t dragPressY_ = 0;
};
