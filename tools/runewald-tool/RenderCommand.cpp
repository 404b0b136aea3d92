/*
 * Implements the "render" command. It loads a level with a headless game and walks a grid of
 * screen-sized views over the whole level. Each view is drawn into the game's screen surface in
 * the order play uses: background, lower cell layer, objects, then upper cell layer. Its pixels
 * are folded into a Picture that averages them down by the --scale factor. The routes of moving
 * objects are then plotted through a Canvas onto the averaged RGBA pixels, and the result is
 * written as a PNG.
 */
#include "RenderCommand.h"

#include "ExitStatus.h"
#include "SdlSetup.h"
#include "ToolOptions.h"

#include "core/Game.h"
#include "core/platform/PngWriter.h"
#include "core/platform/Screen.h"
#include "level/Level.h"
#include "objects/BaseObject.h"
#include "objects/MovingObject.h"
#include "objects/RouteLine.h"

#include <cmath>
#include <cstdio>

namespace {

const char* const commandName = "runewald-tool render";

// Larger pictures are refused: a whole level at one pixel per screen pixel can
// be far bigger than any image file a viewer opens.
constexpr uint64_t maximumPixels = 8ull * 1024 * 1024;
// --scale accepts 1 up to this; the error message prints the same bounds.
constexpr uint32_t maximumShrink = 64;

// Packs the route colour in the same red-high RGBA order that Picture::rgba produces and
// writeRgbaPng receives.
constexpr uint32_t routeColour = (uint32_t{routeLine::red} << 24) |
                                  (uint32_t{routeLine::green} << 16) |
                                  (uint32_t{routeLine::blue} << 8) | 0xffu;  // RGBA

std::vector<ToolOption> renderOptionTable(RenderOptions& options)
{
    return {
        {"--out", "FILE.png", "write the picture to FILE.png (required)",
         [&options](const std::string& value) {
             options.output = value;
             return true;
         }},
        {"--scale", "N", "divide both sides of the picture by N (default 1)",
         [&options](const std::string& value) {
             uint64_t shrink = 0;
             if (!parseUnsigned(value, maximumShrink, shrink) || shrink == 0) {
                 fprintf(stderr, "%s: --scale wants a whole number from 1 to %u, not '%s'\n",
                         commandName, maximumShrink, value.c_str());
                 return false;
             }
             options.shrink = static_cast<uint32_t>(shrink);
             return true;
         }},
        {"--help", "", "show this help",
         [&options](const std::string&) {
             options.help = true;
             return true;
         }},
    };
}

// The picture in screen pixels of the whole level, shrunk: every output pixel
// is the mean of the shrink x shrink level pixels it covers.
class Picture {
public:
    // Sides round up, so a partial block of level pixels still gets an output pixel: a 1000-pixel
    // side with shrink 3 gives 334. Each output pixel keeps three colour sums and a count.
    Picture(uint64_t levelWidth, uint64_t levelHeight, uint32_t shrink)
        : levelWidth_(levelWidth),
          levelHeight_(levelHeight),
          shrink_(shrink),
          width_((levelWidth + shrink - 1) / shrink),
          height_((levelHeight + shrink - 1) / shrink),
          sums_(width_ * height_ * 3, 0),
          counts_(width_ * height_, 0)
    {
    }

    // Adds a 640x480 view whose top-left corner is at (left, top) in level pixels.
    void addView(SDL_Surface* surface, int64_t left, int64_t top)
    {
        // Locks only when SDL requires it before the pixels may be read, and unlocks after the
        // loop.
        if (SDL_MUSTLOCK(surface)) {
            SDL_LockSurface(surface);
        }
        for (int y = 0; y < surface->h; ++y) {
            int64_t levelY = top + y;
            // Views at the right and bottom edges reach past the level; those pixels are dropped
            // so they do not darken the edge pixels.
            if (levelY < 0 || static_cast<uint64_t>(levelY) >= levelHeight_) {
                continue;
            }
            for (int x = 0; x < surface->w; ++x) {
                int64_t levelX = left + x;
                if (levelX < 0 || static_cast<uint64_t>(levelX) >= levelWidth_) {
                    continue;
                }
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(pixel(surface, x, y), surface->format, &r, &g, &b);
                // Maps a level pixel to the output pixel that covers it: with shrink 4, level
                // pixel (10, 5) goes to row 1, column 2.
                size_t at = (static_cast<uint64_t>(levelY) / shrink_) * width_ +
                            static_cast<uint64_t>(levelX) / shrink_;
                sums_[at * 3] += r;
                sums_[at * 3 + 1] += g;
                sums_[at * 3 + 2] += b;
                ++counts_[at];
            }
        }
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
    }

    std::vector<uint32_t> rgba() const
    {
        std::vector<uint32_t> result(width_ * height_, 0x000000ffu);
        for (size_t i = 0; i < result.size(); ++i) {
            // Output pixels that received nothing stay black instead of causing a division by
            // zero.
            uint32_t n = counts_[i] ? counts_[i] : 1;
            // Adding n/2 rounds to nearest: sums of 33 and 34 over 3 pixels give 11, and 35 gives
            // 12.
            uint32_t r = (sums_[i * 3] + n / 2) / n;
            uint32_t g = (sums_[i * 3 + 1] + n / 2) / n;
            uint32_t b = (sums_[i * 3 + 2] + n / 2) / n;
            result[i] = (r << 24) | (g << 16) | (b << 8) | 0xffu;
        }
        return result;
    }

    uint64_t width() const { return width_; }
    uint64_t height() const { return height_; }

private:
    static Uint32 pixel(SDL_Surface* surface, int x, int y)
    {
        // Rows are pitch bytes apart, which can be more than the width times the bytes per pixel.
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        switch (surface->format->BytesPerPixel) {
        case 2:
            return reinterpret_cast<const Uint16*>(row)[x];
        case 4:
            return reinterpret_cast<const Uint32*>(row)[x];
        default:
            return 0;
        }
    }

    uint64_t levelWidth_;
    uint64_t levelHeight_;
    uint32_t shrink_;
    uint64_t width_;
    uint64_t height_;
    std::vector<uint32_t> sums_;
    std::vector<uint32_t> counts_;
};

// Output pixels, clipped to the picture.
class Canvas {
public:
    // Keeps a reference to the pixel vector, which must outlive the canvas.
    Canvas(std::vector<uint32_t>& pixels, int64_t width, int64_t height)
        : pixels_(pixels), width_(width), height_(height)
    {
    }

    void plot(int64_t x, int64_t y, uint32_t colour)
    {
        // Points off the picture are dropped, so route tracing needs no bounds of its own.
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            pixels_[y * width_ + x] = colour;
        }
    }

private:
    std::vector<uint32_t>& pixels_;
    int64_t width_;
    int64_t height_;
};

// The cells of one layer that fall in the view, each drawn through its prototype
// as the tile map does.
void drawCells(TileMap& tiles, Screen& screen, int cameraX, int cameraY, int layer)
{
    // visibleCells limits the loops to the cells the camera can see.
    CellWindow window = tiles.visibleCells(cameraX, cameraY);
    for (int64_t row = window.firstRow; row < window.endRow; ++row) {
        for (int64_t column = window.firstColumn; column < window.endColumn; ++column) {
            std::optional<unsigned char> byte = tiles.cellAt(column, row);
            BlockObject* prototype = byte ? tiles.prototypeFor(*byte) : nullptr;
            // Skips cells outside the layout, keys without a prototype, cells of the other layer,
            // and columns past the level width.
            if (!prototype || prototype->layer() != layer || column >= tiles.width()) {
                continue;
            }
            // One prototype serves every cell with its key and is moved to each in turn, so the
            // position must be set right before every draw.
            prototype->setPosition(static_cast<double>(column) * tiles.blockSize(),
                                   static_cast<double>(row) * tiles.blockSize());
            prototype->draw(screen, cameraX, cameraY);
        }
    }
}

// The background as a camera at (0, 0) shows it: side by side from the level's
// left edge, at the top, never repeated downwards.
void drawBackground(Screen& screen, SDL_Surface* background, int64_t left, int64_t top)
{
    if (!background || background->w <= 0) {
        return;
    }
    // Starts at the multiple of the image width at or left of the view. With left 1280 and a
    // 500-pixel background, the first copy is at 1000 and is blitted at -280, then again every 500
    // pixels until it passes the view's right edge.
    for (int64_t x = (left / background->w) * background->w; x < left + Screen::width;
         x += background->w) {
        // -top shifts the image up as views move down, so only the top views show it.
        screen.blit(&background, static_cast<int>(x - left), static_cast<int>(-top));
    }
}

// Every route as the editor shows the selected one.
void drawRoutes(const Level& level, Canvas& canvas, double pixelsPerUnit)
{
    for (const auto& object : level.objects()) {
        const MovingObject* mover = dynamic_cast<const MovingObject*>(object.get());
        if (!mover) {
            continue;
        }
        // Traces with offset (0, 0), because the level's origin is the picture's origin.
        routeLine::trace(*mover, 0.0, 0.0, pixelsPerUnit, [&canvas](int64_t x, int64_t y) {
            canvas.plot(x, y, routeColour);
        });
    }
}

bool render(Game& game, const RenderOptions& options)
{
    Level level;
    if (!level.load(options.level, &game.templates().map())) {
        fprintf(stderr, "%s: %s did not load\n", commandName, options.level.c_str());
        return false;
    }
    TileMap& tiles = level.tiles();
    // A zero size leaves nothing to divide into views or pixels.
    if (tiles.blockSize() <= 0 || tiles.tileSize() <= 0 || level.width() <= 0 ||
        level.height() <= 0) {
        fprintf(stderr, "%s: %s has no cells to draw\n", commandName, options.level.c_str());
        return false;
    }
    uint64_t levelWidth = static_cast<uint64_t>(level.width()) * tiles.tileSize();
    uint64_t levelHeight = static_cast<uint64_t>(level.height()) * tiles.tileSize();
    uint64_t outWidth = (levelWidth + options.shrink - 1) / options.shrink;
    uint64_t outHeight = (levelHeight + options.shrink - 1) / options.shrink;
    // 200 x 15 cells of 32 pixels make 6400 x 480 = 3,072,000 pixels, under the 8,388,608 limit.
    // 400 x 30 cells make 12800 x 960 = 12,288,000 pixels and need --scale 2.
    if (outWidth * outHeight > maximumPixels) {
        fprintf(stderr, "%s: the picture would be %llu x %llu pixels; shrink it with --scale\n",
                commandName, static_cast<unsigned long long>(outWidth),
                static_cast<unsigned long long>(outHeight));
        return false;
    }

    Screen& screen = game.screen();
    SDL_Surface* surface = screen.surface();
    Picture picture(levelWidth, levelHeight, options.shrink);
    // Screen pixels to world units; views are whole screens apart.
    double unitsPerPixel = tiles.scale();
    // The views tile the level without overlap, so each level pixel is counted once. The camera is
    // in world units: level pixels times tiles.scale().
    for (uint64_t top = 0; top < levelHeight; top += Screen::height) {
        for (uint64_t left = 0; left < levelWidth; left += Screen::width) {
            int cameraX = static_cast<int>(std::lround(static_cast<double>(left) * unitsPerPixel));
            int cameraY = static_cast<int>(std::lround(static_cast<double>(top) * unitsPerPixel));
            // Clears to black, so parts the background does not cover do not keep the previous
            // view's pixels.
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
            drawBackground(screen, tiles.background(), static_cast<int64_t>(left),
                           static_cast<int64_t>(top));
            drawCells(tiles, screen, cameraX, cameraY, 0);
            // The first object of the level is drawn last, on top, as in play.
            for (auto object = level.objects().rbegin(); object != level.objects().rend();
                 ++object) {
                (*object)->draw(screen, cameraX, cameraY);
            }
            // Cells of layer 1 are drawn over the objects.
            drawCells(tiles, screen, cameraX, cameraY, 1);
            picture.addView(surface, static_cast<int64_t>(left), static_cast<int64_t>(top));
        }
    }

    std::vector<uint32_t> pixels = picture.rgba();
    Canvas canvas(pixels, static_cast<int64_t>(picture.width()),
                  static_cast<int64_t>(picture.height()));
    // Routes are drawn after the averaging so they stay sharp instead of being blended into the
    // means; pixelsPerUnit is divided by the shrink to match the smaller picture.
    drawRoutes(level, canvas, BaseObject::displayFactor() / options.shrink);
    // The int casts keep the sides exact, since neither side can exceed maximumPixels.
    if (!writeRgbaPng(options.output, static_cast<int>(picture.width()),
                      static_cast<int>(picture.height()), pixels)) {
        return false;
    }
    return true;
}

}  // namespace

bool parseRenderOptions(const std::vector<std::string>& arguments, RenderOptions& options)
{
    std::vector<std::string> operands;
    if (!parseOptions(commandName, arguments, renderOptionTable(options), &operands)) {
        return false;
    }
    if (options.help) {
        return true;
    }
    // --help is checked first, so it needs neither LEVEL nor --out.
    if (operands.size() != 1) {
        fprintf(stderr, "%s: wants exactly one LEVEL, not %zu\n", commandName, operands.size());
        return false;
    }
    if (options.output.empty()) {
        fprintf(stderr, "%s: --out FILE.png is required\n", commandName);
        return false;
    }
    options.level = operands.front();
    return true;
}

std::string renderUsage()
{
    RenderOptions unused;
    return "usage: runewald-tool render LEVEL --out FILE.png [options]\n"
           "Draws the level (below data/levels in the working directory) as one picture:\n"
           "background, tiles, every object at its start and each route as a line.\n" +
           optionUsage(renderOptionTable(unused));
}

// Returns exitUsage for bad arguments, and exitRunFailed when the game does not start or the
// render fails.
int renderCommand(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    if (!parseRenderOptions(arguments, options)) {
        return exitUsage;
    }
    if (options.help) {
        fputs(renderUsage().c_str(), stdout);
        return exitSuccess;
    }
    Game game;
    if (!initHeadless(game)) {
        fprintf(stderr, "%s: the game did not start\n", commandName);
        return exitRunFailed;
    }
    return render(game, options) ? exitSuccess : exitRunFailed;
}
