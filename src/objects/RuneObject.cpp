#include "objects/RuneObject.h"

#include "core/platform/Screen.h"
#include "objects/WholeNumbers.h"

#include <cmath>

void RuneObject::draw(Screen& screen, int cameraX, int cameraY)
{
    // Half the box in whole world units, so the image is centred on the position;
    // kept in doubles so that no box size can overflow.
    double halfWidth = std::fabs(wholePart((x0_ - x1_) * 0.5));
    double halfHeight = std::fabs(wholePart((y0_ - y1_) * 0.5));
    screen.blit(animations_.currentImageSlot(), toScreen(x_ - halfWidth, cameraX),
                toScreen(y_ - halfHeight, cameraY));
}
