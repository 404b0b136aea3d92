#include "objects/RuneObject.h"

#include "core/Screen.h"

#include <cstdlib>

void RuneObject::draw(Screen& screen, int cameraX, int cameraY)
{
    // Half the box in whole world units, so the image is centred on the position.
    int halfWidth = std::abs(static_cast<int>((x0_ - x1_) * 0.5));
    int halfHeight = std::abs(static_cast<int>((y0_ - y1_) * 0.5));
    screen.blit(animations_.currentImageSlot(), toScreen(x_ - halfWidth, cameraX),
                toScreen(y_ - halfHeight, cameraY));
}
