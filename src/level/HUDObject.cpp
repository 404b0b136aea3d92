/*
 * Blits the current animation image at the given screen pixels, or draws nothing without one.
 */
#include "level/HUDObject.h"

#include "core/platform/Screen.h"

void HUDObject::draw(Screen& screen, int x, int y)
{
    if (animations_.currentImage() == nullptr)
        return;
    screen.blit(animations_.currentImageSlot(), x, y);
}
