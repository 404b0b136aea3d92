#include "text/Fonts.h"

#include "core/Screen.h"
#include "resources/ImageCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// The font images. Loaded without remembering they belong to us, unless the
// cache already held that name and handed out its own image. A font replaced by
// a later one of the same name keeps its image until exit; ours are freed then.
class FontTable {
public:
    FontTable() = default;
    ~FontTable()
    {
        for (SDL_Surface* image : owned_) {
            SDL_FreeSurface(image);
        }
    }
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    void set(const std::string& name, SDL_Surface* image)
    {
        if (!imageCache.nameOf(image)) {
            owned_.push_back(image);
        }
        byName_[name] = image;
    }

    // Null when no font of that name is registered.
    SDL_Surface* const* find(const std::string& name) const
    {
        auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, SDL_Surface*> byName_;
    std::vector<SDL_Surface*> owned_;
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
        SDL_Surface* const* image = fontTable.find(request.font);
        if (!image) {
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
            SDL_Rect source = glyphSource(static_cast<unsigned char>(request.text[j]));
            screen.blit(image, static_cast<int>(x), top, &source);
        }
    }
    textQueue.clear();
}

const std::vector<TextRequest>& queuedTexts()
{
    return textQueue;
}
