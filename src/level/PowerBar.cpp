#include "level/PowerBar.h"

#include "core/platform/Screen.h"
#include "text/Fonts.h"

void PowerBar::draw(Screen& screen, int x, int y)
{
    SDL_Surface* image = animations_.currentImage();
    if (image == nullptr)
        return;
    // A share below 0, above 1 or not a number must not turn into a negative or
    // wrapped 16-bit width: the cut stays within 0 .. the image width.
    double share = image->w * fraction_;
    int width = 0;
    if (share >= image->w)
        width = image->w;
    else if (share > 0.0)
        width = static_cast<int>(share);
    SDL_Rect source;
    source.x = 0;
    source.y = 0;
    source.w = static_cast<Uint16>(width);
    source.h = static_cast<Uint16>(image->h);
    screen.blit(animations_.currentImageSlot(), x, y, &source);
}

bool PowerBar::setTemplate(const BaseObject* source)
{
    if (source == nullptr)
        return false;
    copyFrom(*source);
    animations_.select("default");
    return true;
}

void PowerBar::drawHud(Screen& screen)
{
    drawQueuedText(screen);
    draw(screen, hudX, hudY);
}
