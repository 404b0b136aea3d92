#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class Screen;

// One value for a text escape: a 32-bit integer or a character string, both
// owned by the caller. An argument with neither counts as null.
struct TextArgument {
    const int32_t* integer = nullptr;
    const char* string = nullptr;

    static TextArgument of(const int32_t& value) { return TextArgument{&value, nullptr}; }
    // The argument keeps a pointer: a temporary would be gone before it is read.
    static TextArgument of(const int32_t&& value) = delete;
    static TextArgument of(const char* value) { return TextArgument{nullptr, value}; }
    bool isNull() const { return integer == nullptr && string == nullptr; }
};

using TextArguments = std::vector<TextArgument>;

struct TextRequest {
    std::string text;  // already formatted
    std::string font;
    double x = 0.0;    // screen pixels
    double y = 0.0;
};

// Glyph metrics shared by every font sheet, in pixels.
namespace glyph {
constexpr int width = 12;
constexpr int height = 17;
constexpr double cellWidth = 12.55;
constexpr double cellHeight = 27.0;
constexpr int firstCode = 32;
constexpr int perRow = 16;
}  // namespace glyph

// Registers fonts; the font table and the text queue themselves are program-wide.
class Fonts {
public:
    // name and imageFile may be null; false when either is missing or the image
    // cannot be loaded.
    bool addFont(const char* name, const char* imageFile);
};

// Forgets every registered font and frees its images: for long-lived processes
// that read many configurations one after another.
void clearFonts();
// 12 x 17 for a registered font; otherwise a warning and the outputs stay as they were.
void glyphSize(const std::string& fontName, uint32_t& width, uint32_t& height);
// Formats the text with the escapes %i %c %s %e and queues it.
void queueText(const std::string& fontName, const std::string& text, double x, double y,
               const TextArguments* arguments = nullptr);
// Draws every queued text in order and empties the queue.
void drawQueuedText(Screen& screen);

// The formatting of queueText, on its own.
std::string formatText(const std::string& text, const TextArguments* arguments);
// The name "%e" shows for a key code.
std::string keyName(int32_t keyCode);
// The glyph's rectangle on a font sheet.
SDL_Rect glyphSource(unsigned char character);
// The queued requests, oldest first (for tests and traces).
const std::vector<TextRequest>& queuedTexts();
