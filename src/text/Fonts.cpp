#include "text/Fonts.h"

#include "core/platform/FastBlit.h"
#include "core/platform/Screen.h"
#include "resources/ImageCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// One glyph cut out of its sheet: the part of the glyph's rectangle that lies
// on the sheet, and where that part stands within the rectangle (pixels).
struct Glyph {
    SDL_Surface* image = nullptr;  // null: the rectangle lies wholly outside the sheet
    int dx = 0;
    int dy = 0;
};

// A font sheet and, with the image cache's fast paths, its glyphs as images of
// their own: SDL then draws each glyph in its fast form, where a part of a
// run-length encoded sheet would first have to be found by walking the runs.
struct Font {
    SDL_Surface* sheet = nullptr;
    bool ownsSheet = false;  // loaded for the font alone, not an image of the cache
    std::vector<Glyph> glyphs;  // one per character code, or empty: draw from the sheet
};

// A copy of the part of the sheet, in the sheet's format, or null when nothing
// of it lies on the sheet or the copy fails.
SDL_Surface* cutPart(SDL_Surface* sheet, const SDL_Rect& part)
{
    const SDL_PixelFormat* format = sheet->format;
    SDL_Surface* image =
        SDL_CreateRGBSurface(SDL_SWSURFACE, part.w, part.h, format->BitsPerPixel, format->Rmask,
                             format->Gmask, format->Bmask, format->Amask);
    if (!image) {
        return nullptr;
    }
    bool locked = SDL_MUSTLOCK(sheet) && SDL_LockSurface(sheet) == 0;
    // Where SDL keeps the pixels elsewhere (a browser's canvas), writes reach
    // them only between a lock and its unlock.
    bool imageLocked = SDL_MUSTLOCK(image) && SDL_LockSurface(image) == 0;
    if (sheet->pixels && image->pixels) {
        size_t rowBytes = size_t(part.w) * format->BytesPerPixel;
        for (int y = 0; y < part.h; ++y) {
            const Uint8* from = static_cast<const Uint8*>(sheet->pixels) +
                                (part.y + y) * sheet->pitch + part.x * format->BytesPerPixel;
            std::memcpy(static_cast<Uint8*>(image->pixels) + y * image->pitch, from, rowBytes);
        }
        if (imageLocked) {
            SDL_UnlockSurface(image);
        }
    } else {
        if (imageLocked) {
            SDL_UnlockSurface(image);
        }
        SDL_FreeSurface(image);
        image = nullptr;
    }
    if (locked) {
        SDL_UnlockSurface(sheet);
    }
    return image;
}

// The glyphs of a sheet, placed as SDL clips a glyph rectangle to the sheet; empty
// when the sheet is drawn in a way a plain copy of its pixels would not repeat.
std::vector<Glyph> cutGlyphs(SDL_Surface* sheet)
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    bool alphaFromChannel = (sheet->flags & SDL_SRCALPHA) == 0 || sheet->format->Amask != 0;
    if (!screen || (sheet->flags & SDL_SRCCOLORKEY) || !alphaFromChannel) {
        return {};
    }
    std::vector<Glyph> glyphs(256);
    for (int code = 0; code < 256; ++code) {
        SDL_Rect rect = glyphSource(static_cast<unsigned char>(code));
        int left = std::max<int>(rect.x, 0);
        int top = std::max<int>(rect.y, 0);
        int right = std::min<int>(rect.x + rect.w, sheet->w);
        int bottom = std::min<int>(rect.y + rect.h, sheet->h);
        if (right <= left || bottom <= top) {
            continue;
        }
        SDL_Rect part = {static_cast<Sint16>(left), static_cast<Sint16>(top),
                         static_cast<Uint16>(right - left), static_cast<Uint16>(bottom - top)};
        SDL_Surface* image = cutPart(sheet, part);
        if (!image) {
            // A glyph that could not be cut: the whole font is drawn from its sheet.
            for (Glyph& glyph : glyphs) {
                SDL_FreeSurface(glyph.image);
            }
            return {};
        }
        glyphs[code] = Glyph{toFastBlitForm(image, *screen->format), left - rect.x, top - rect.y};
    }
    return glyphs;
}

// The font images. Loaded without remembering they belong to us, unless the
// cache already held that name and handed out its own image; the glyphs are
// always ours. A font replaced by a later one of the same name is freed then
// (texts name their font, none holds its images), the others at exit.
class FontTable {
public:
    FontTable() = default;
    ~FontTable() { clear(); }
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    void set(const std::string& name, SDL_Surface* image)
    {
        Font font;
        font.sheet = image;
        font.ownsSheet = !imageCache.nameOf(image);
        if (imageCache.fastPaths()) {
            font.glyphs = cutGlyphs(image);
        }
        auto [entry, added] = byName_.try_emplace(name);
        if (!added) {
            release(entry->second);
        }
        entry->second = std::move(font);
    }

    // Null when no font of that name is registered.
    const Font* find(const std::string& name) const
    {
        auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : &found->second;
    }

    void clear()
    {
        for (auto& entry : byName_) {
            release(entry.second);
        }
        byName_.clear();
    }

private:
    static void release(Font& font)
    {
        if (font.ownsSheet) {
            SDL_FreeSurface(font.sheet);
        }
        for (const Glyph& glyph : font.glyphs) {
            SDL_FreeSurface(glyph.image);
        }
        font = Font{};
    }

    std::map<std::string, Font> byName_;
};

FontTable fontTable;
std::vector<TextRequest> textQueue;

// One escape, given its argument. The argument is never null here.
void appendEscape(std::string& result, char escape, const TextArgument& argument)
{
    const int32_t* integer = argument.integer;
    const char* string = argument.string;
    switch (escape) {
    case 'i':
        if (integer) {
            char digits[16];
            snprintf(digits, sizeof digits, "%i", static_cast<int>(*integer));
            result += digits;
        }
        break;
    case 'e':
        if (integer) {
            result += keyName(*integer);
        }
        break;
    case 'c': {
        // The first byte of the value, as stored in memory.
        char first = '\0';
        if (integer) {
            std::memcpy(&first, integer, 1);
        } else {
            first = string[0];
        }
        if (first != '\0') {
            result += first;
        }
        break;
    }
    case 's':
        if (string) {
            result += string;
        } else {
            // An integer read as a string: its bytes up to the first zero, never
            // past the value itself.
            char bytes[sizeof(int32_t)];
            std::memcpy(bytes, integer, sizeof bytes);
            result.append(bytes, strnlen(bytes, sizeof bytes));
        }
        break;
    default:
        break;
    }
}

}  // namespace

bool Fonts::addFont(const char* name, const char* imageFile)
{
    SDL_Surface* image = imageCache.load(imageFile, false);
    if (!image) {
        return false;
    }
    if (!name) {
        if (!imageCache.nameOf(image)) {
            SDL_FreeSurface(image);
        }
        return false;
    }
    fontTable.set(name, image);
    return true;
}

void clearFonts()
{
    fontTable.clear();
}

void glyphSize(const std::string& fontName, uint32_t& width, uint32_t& height)
{
    if (!fontTable.find(fontName)) {
        fprintf(stderr, "Warning: font %s not found\n", fontName.c_str());
        return;
    }
    width = glyph::width;
    height = glyph::height;
}

std::string formatText(const std::string& text, const TextArguments* arguments)
{
    if (!arguments || arguments->empty()) {
        return text;
    }
    std::string result;
    size_t pending = 0;
    size_t next = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '%' || next >= arguments->size() || (*arguments)[next].isNull()) {
            ++at;
            continue;
        }
        result.append(text, pending, at - pending);
        if (at + 1 < text.size()) {
            appendEscape(result, text[at + 1], (*arguments)[next]);
            at += 2;
        } else {
            // A trailing "%" uses its argument up and shows nothing.
            at += 1;
        }
        ++next;
        pending = at;
    }
    result.append(text, pending, std::string::npos);
    return result;
}

std::string keyName(int32_t keyCode)
{
    switch (keyCode) {
    case 32:
        return "Space";
    case 273:
        return "Up";
    case 274:
        return "Down";
    case 275:
        return "Right";
    case 276:
        return "Left";
    default:
        break;
    }
    char low = static_cast<char>(keyCode & 0xff);
    return low == '\0' ? std::string() : std::string(1, low);
}

SDL_Rect glyphSource(unsigned char character)
{
    // Truncating division: codes below 32 land on negative rows or columns,
    // wholly outside the sheet.
    int offset = int(character) - glyph::firstCode;
    int column = offset % glyph::perRow;
    int row = (offset - column) / glyph::perRow;
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(static_cast<int>(column * glyph::cellWidth));
    rect.y = static_cast<Sint16>(static_cast<int>(row * glyph::cellHeight));
    rect.w = glyph::width;
    rect.h = glyph::height;
    return rect;
}

void queueText(const std::string& fontName, const std::string& text, double x, double y,
               const TextArguments* arguments)
{
    TextRequest request;
    request.text = formatText(text, arguments);
    request.font = fontName;
    request.x = x;
    request.y = y;
    textQueue.push_back(std::move(request));
}

void drawQueuedText(Screen& screen)
{
    for (const TextRequest& request : textQueue) {
        if (request.text.empty()) {
            continue;
        }
        const Font* font = fontTable.find(request.font);
        if (!font) {
            fprintf(stderr, "Warning: font %s not found\n", request.font.c_str());
            break;
        }
        // A text with no place (NaN) is not drawn; one far outside the screen is
        // moved to a whole-pixel position that is still outside it, so that the
        // conversion below stays defined.
        if (std::isnan(request.x) || std::isnan(request.y)) {
            continue;
        }
        constexpr double farAway = 1 << 20;  // pixels
        int64_t left = static_cast<int64_t>(std::clamp(request.x, -farAway, farAway));
        int top = static_cast<int>(std::clamp(request.y, -farAway, farAway));
        for (size_t j = 0; j < request.text.size(); ++j) {
            int64_t x = left + glyph::width * static_cast<int64_t>(j);
            if (x >= Screen::width) {
                break;  // this glyph and the rest lie right of the screen
            }
            unsigned char character = static_cast<unsigned char>(request.text[j]);
            if (font->glyphs.empty()) {
                SDL_Rect source = glyphSource(character);
                screen.blit(&font->sheet, static_cast<int>(x), top, &source);
                continue;
            }
            // What SDL would clip away draws nothing, so a glyph off the sheet is left out.
            const Glyph& glyph = font->glyphs[character];
            if (glyph.image) {
                screen.blit(&glyph.image, static_cast<int>(x) + glyph.dx, top + glyph.dy);
            }
        }
    }
    textQueue.clear();
}

const std::vector<TextRequest>& queuedTexts()
{
    return textQueue;
}
